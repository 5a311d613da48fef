// The throwables' templates build, and their parts are wired to each other.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ContentCheck.h"
#include "support/TestWorld.h"
#include "weapons/Dynamite.h"
#include "weapons/Explosive.h"
#include "weapons/ExplosiveDynamite.h"
#include "weapons/Molotof.h"
#include "weapons/ProjectileThrow.h"
#include "weapons/TrajectoryManager.h"
#include "weapons/TrajectoryPredictor.h"

namespace {

using namespace platform;

// ASSERT_* ends the test at once, so it guards each pointer that later lines dereference; EXPECT_*
// covers the rest, so one run can report several broken links.
TEST(ThrowTemplates, BuildAndAreWired) {
    test::TestWorld w;
    // Uses EXPECT_TRUE because ASSERT_* can't be used in a lambda that returns a value. A failed
    // build therefore comes back as null, and callers assert the result before using it.
    auto make = [&](const char* name) {
        Object* o =
            w.world.Instantiate(std::string("throwables/") + name, vec3(0), quat(1, 0, 0, 0));
        EXPECT_TRUE(o) << name;
        return o;
    };
    for (const char* effect : {"Explosion", "Fire", "LandingMarker", "ArcLine"}) make(effect);

    Object* stick = make("DynamiteStick");
    ASSERT_TRUE(stick);
    EXPECT_TRUE(stick->GetComponent<Rigidbody>());
    EXPECT_TRUE(stick->GetComponent<Collider>());
    ASSERT_TRUE(stick->GetComponent<ExplosiveDynamite>());
    EXPECT_TRUE(stick->GetComponent<ExplosiveDynamite>()->explosionTemplate);

    Object* rig = make("ThrowRig");
    ASSERT_TRUE(rig);
    auto* predictor = rig->GetComponent<TrajectoryPredictor>();
    ASSERT_TRUE(predictor);
    EXPECT_TRUE(predictor->trajectoryLine);
    EXPECT_TRUE(predictor->hitMarker);
    EXPECT_TRUE(rig->GetComponent<ProjectileThrow>()->objectToThrow);

    Object* bottle = make("MolotovBottle");
    ASSERT_TRUE(bottle);
    auto* molotof = bottle->GetComponent<Molotof>();
    ASSERT_TRUE(molotof);
    EXPECT_TRUE(molotof->molotof);
    ASSERT_TRUE(molotof->molotofBreak);
    // The fire has to start hidden; it is shown only when the bottle bursts.
    EXPECT_FALSE(molotof->molotofBreak->ActiveSelf());
    auto* explosive = bottle->GetComponent<Explosive>();
    ASSERT_TRUE(explosive);
    // The link must lead back to the Molotof on this same bottle, not merely be set.
    EXPECT_EQ(explosive->molotof.Get(), molotof);
    EXPECT_EQ(explosive->rendererMat.size(), 2u);
    EXPECT_FALSE(bottle->GetComponent<Collider>()->isTrigger);  // shots must be able to hit it

    Object* hand = make("DynamiteInHand");
    ASSERT_TRUE(hand);
    hand->SetActive(true);
    auto* dynamite = hand->GetComponent<Dynamite>();
    ASSERT_TRUE(dynamite);
    ASSERT_TRUE(dynamite->animator);
    EXPECT_TRUE(dynamite->animator->HasParameter("Prepare"));
    EXPECT_TRUE(dynamite->animator->HasParameter("Shoot"));
    EXPECT_TRUE(dynamite->sound);
    // Everything built above shares this world, so a warning or error logged by any of the
    // templates during these steps fails the test.
    w.Step(3);
    EXPECT_FALSE(w.Logged("warning")) << (w.logs.empty() ? "" : w.logs.front());
    EXPECT_FALSE(w.Logged("error")) << (w.logs.empty() ? "" : w.logs.front());
}

// The effects go away by themselves.
TEST(ThrowTemplates, EffectsRemoveThemselves) {
    test::TestWorld w;
    for (const char* effect : {"throwables/Explosion", "throwables/Fire"}) {
        SCOPED_TRACE(effect);
        // The Ref reads as null once its object is destroyed, which is how the end of the effect
        // is seen below.
        Ref<Object> o = w.world.Instantiate(effect, vec3(0), quat(1, 0, 0, 0));
        ASSERT_TRUE(o);
        // An effect made to last longer than these 6 seconds fails here.
        w.Advance(6);
        EXPECT_FALSE(o);
    }
}

// Runs only the "Throwables" scene check and returns each problem as "object path: message". If no
// check had that name the list would be empty, so an empty result means something only beside the
// cases that expect a problem.
std::vector<std::string> Problems(World& world) {
    ContentReport report("test");
    for (const auto& c : ContentChecks::All())
        if (c.scene && c.name == "Throwables") c.scene(world, 0, report);
    std::vector<std::string> out;
    for (const auto& p : report.Problems()) out.push_back(p.objectPath + ": " + p.message);
    return out;
}

// The validator finds a hand with nothing to throw with and a rig without its thrower; the
// templates wired together pass.
TEST(ThrowTemplates, ValidatorChecksTheWiring) {
    {
        // The block destroys this world before the next one is built.
        test::TestWorld alone;
        alone.world.Instantiate("throwables/DynamiteInHand", vec3(0), quat(1, 0, 0, 0));
        EXPECT_EQ(Problems(alone.world).size(), 1u);  // no TrajectoryManager
    }
    test::TestWorld w;
    w.world.Instantiate("throwables/DynamiteInHand", vec3(0), quat(1, 0, 0, 0));
    auto* manager = w.Make<TrajectoryManager>("TrajectoryManager");
    // An object without the component, not null: the reference is set, so the complaint is about
    // what it carries.
    manager->_projectileThrow = w.Create("EmptyRig");
    EXPECT_EQ(Problems(w.world),
              std::vector<std::string>{"TrajectoryManager: TrajectoryManager._projectileThrow "
                                       "carries no ProjectileThrow"});
    // EmptyRig stays in the world but nothing refers to it now, so the list must come back empty.
    manager->_projectileThrow =
        w.world.Instantiate("throwables/ThrowRig", vec3(0), quat(1, 0, 0, 0));
    EXPECT_TRUE(Problems(w.world).empty());
}

}  // namespace
