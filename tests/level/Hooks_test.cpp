// Level scripting hooks: a trigger volume that runs an action list when the player walks in,
// and the marker mesh hidden when the level starts.
#include <gtest/gtest.h>

#include "level/EventStarter.h"
#include "level/HideRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/LogProbe.h"
#include "player/PlayerController.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

class EventStarterTest : public ::testing::Test {
protected:
    EventStarterTest() {
        tw.dt = 0.02f;
        Object* volume = tw.Create("Volume");
        volume->transform().SetPosition({0, 0, 5});
        volume->AddComponent<BoxCollider>()->isTrigger = true;
        starter = volume->AddComponent<EventStarter>();
        probe = tw.Make<LogProbe>("Probe");
        starter->StartEvent.actions.push_back({probe->GetObject(), "", "Mark", Value("in")});
    }
    // A kinematic body with a capsule on a child, the way the player's rig is built.
    Object* Walker(const std::string& name, bool player) {
        Object* o = tw.Create(name);
        auto* body = o->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        tw.Create("Capsule", o)->AddComponent<CapsuleCollider>();
        if (player) o->AddComponent<PlayerController>();
        return o;
    }
    void WalkThrough(Object* o) {
        for (float z : {0.f, 5.f, 10.f}) {
            o->transform().SetPosition({0, 0, z});
            tw.Step(2);
        }
    }
    test::TestWorld tw;
    EventStarter* starter = nullptr;
    LogProbe* probe = nullptr;
};

TEST_F(EventStarterTest, RunsOnEveryPlayerEntryOnly) {
    WalkThrough(Walker("Bandit", false));
    EXPECT_TRUE(probe->marks.empty());

    Object* player = Walker("Player", true);
    WalkThrough(player);
    EXPECT_EQ(probe->marks, std::vector<std::string>{"in"});
    WalkThrough(player);  // out at z 10, back in from z 0
    EXPECT_EQ(probe->marks.size(), 2u);
}

TEST_F(EventStarterTest, EmptyActionListIsHarmless) {
    starter->StartEvent.actions.clear();
    WalkThrough(Walker("Player", true));
    EXPECT_TRUE(probe->marks.empty());
}

TEST(HideRendererTest, HidesItsOwnMeshOnceCreated) {
    test::TestWorld tw;
    Object* parent = tw.Create("Markers");
    parent->SetActive(false);
    Object* marker = tw.Create("Marker", parent);
    auto* mesh = marker->AddComponent<MeshRenderer>();
    marker->AddComponent<HideRenderer>();
    auto* childMesh = tw.Create("Shown", marker)->AddComponent<MeshRenderer>();
    EXPECT_TRUE(mesh->Enabled());  // not created yet: its parent is inactive
    parent->SetActive(true);
    EXPECT_FALSE(mesh->Enabled());
    EXPECT_TRUE(childMesh->Enabled());  // only its own object's renderer

    // Shown again by the level later, it stays shown.
    mesh->SetEnabled(true);
    marker->SetActive(false);
    marker->SetActive(true);
    tw.Step();
    EXPECT_TRUE(mesh->Enabled());

    // An object with nothing to hide.
    tw.Make<HideRenderer>("Empty");
    tw.Step();
}

}  // namespace
