/*
 * Tests the singleton base and the small scene components against a real test world. The singleton
 * tests use a little component of their own, Wallet, which records whether its setup ran and how
 * often it was enabled. Most tests write a scene file into a scratch folder, load it, let frames
 * pass and then look at the objects by name, so the components are also covered on their way in
 * from scene data. Methods that scenes call by name are called here through the registry in the
 * same way.
 */
#include "core/Singleton.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/AutoDestroy.h"
#include "core/DeactivateObj.h"
#include "core/GameManager.h"
#include "core/MainMenuOpened.h"
#include "core/ParentNull.h"
#include "core/SetParent.h"
#include "core/TimelineEdit.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/scene/Registry.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
// A minimal singleton. Its two fields tell a winning instance from a losing one: the loser must
// neither run its own setup nor be enabled.
class Wallet : public Singleton<Wallet> {
public:
    int enables = 0;
    bool ownAwakeRan = false;
    void Awake() override {
        // AwakeSingleton answers false for an instance that lost to an earlier one. Returning at
        // once keeps the doomed copy from setting anything up.
        if (!AwakeSingleton()) return;
        ownAwakeRan = true;
    }
    void OnEnable() override { ++enables; }
};
}  // namespace
// Registration lets scene files name the type. Taking in SingletonBase as the base is what makes
// _keepAcrossScenes available to a Wallet in scene data.
RAILSHOT_COMPONENT(Wallet) {
    t.Base<SingletonBase>();
}

class CoreComponentsTest : public ::testing::Test {
protected:
    test::TestWorld tw;
    std::string dir = test::ScratchDir("core_components");
    // Wraps the given objects in a scene, writes it to the scratch folder and returns its path.
    // The objects are the inside of a JSON array, without the brackets.
    std::string Scene(const std::string& name, const std::string& objects) {
        const std::string path = dir + "/" + name + ".json";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is loaded.
        std::ofstream(path) << R"({"name": ")" << name << R"(", "objects": [)" << objects << "]}";
        return path;
    }
};

TEST_F(CoreComponentsTest, TheFirstInstanceWinsAndLaterOnesGoBeforeTheyAreEnabled) {
    auto* first = tw.Make<Wallet>("First");
    auto* second = tw.Make<Wallet>("Second");
    EXPECT_EQ(Wallet::Instance(), first);
    EXPECT_TRUE(first->ownAwakeRan);
    EXPECT_FALSE(second->ownAwakeRan);
    // The copy is switched off during its Awake, before OnEnable could run, but its object is only
    // gone after the next step.
    EXPECT_EQ(second->enables, 0);
    EXPECT_FALSE(second->GetObject()->ActiveSelf());
    tw.Step();
    EXPECT_EQ(tw.world.FindByName("Second"), nullptr);
    EXPECT_EQ(Wallet::Instance(), first);
    Destroy(first->GetObject());
    tw.Step();
    EXPECT_EQ(Wallet::Instance(), nullptr);  // never dangles
    // Once the first instance is destroyed, the place is free and a new one can take it.
    auto* third = tw.Make<Wallet>("Third");
    EXPECT_EQ(Wallet::Instance(), third);
}

TEST_F(CoreComponentsTest, KeptInstanceSurvivesSceneLoadsAndTheNextSceneCopyGivesWay) {
    const std::string scene = Scene("Level", R"(
        {"name": "Managers", "children": [
            {"name": "Wallet", "components": [{"type": "Wallet", "_keepAcrossScenes": true}]}]})");
    std::string error;
    ASSERT_TRUE(tw.world.LoadSceneFile(scene, &error)) << error;
    Wallet* kept = Wallet::Instance();
    ASSERT_NE(kept, nullptr);
    // Scene loads remove the objects of the old scene, so the kept one must not stay below a
    // parent that goes with it.
    EXPECT_EQ(kept->transform().Parent(), nullptr);  // detached to the root
    EXPECT_TRUE(kept->GetObject()->KeptAcrossScenes());

    // This load brings a second Wallet, which meets the kept one in its Awake and gives way.
    ASSERT_TRUE(tw.world.LoadSceneFile(scene, &error)) << error;  // the same level again
    tw.Step();
    EXPECT_EQ(Wallet::Instance(), kept);
    EXPECT_EQ(tw.world.FindObjectsOfType<Wallet>(true).size(), 1u);
    // The kept instance was neither disabled nor enabled again by the load.
    EXPECT_EQ(kept->enables, 1);
}

TEST_F(CoreComponentsTest, SmallComponentsFromSceneData) {
    const std::string scene = Scene("Small", R"(
        {"name": "Holder", "position": [5, 0, 0]},
        {"name": "Group", "position": [1, 0, 0], "children": [
            {"name": "Loose", "position": [1, 0, 0], "components": [{"type": "ParentNull"}]},
            {"name": "Moved", "components": [{"type": "SetParent", "parentPos": "Holder"}]},
            {"name": "Stays", "components": [{"type": "SetParent"}]}]},
        {"name": "Puff", "components": [{"type": "AutoDestroy", "destroyTime": 0.5}]},
        {"name": "Flash", "components": [{"type": "DeactivateObj"}]},
        {"name": "Menu", "components": [{"type": "MainMenuOpened"}]},
        {"name": "GM", "components": [{"type": "GameManager"}]},
        {"name": "Debug", "components": [{"type": "UIState", "logScroller": "Flash"},
                                         {"type": "InputSystemWarning"}]})");
    std::string error;
    ASSERT_TRUE(tw.world.LoadSceneFile(scene, &error)) << error;
    tw.Step();
    Object* loose = tw.world.Find("Loose");
    ASSERT_NE(loose, nullptr);
    // The group stands at x = 1 and the child at 1 within it, so the detached object must be at 1
    // + 1 = 2.
    EXPECT_FLOAT_EQ(loose->transform().Position().x, 2.f);  // keeps its place in the world
    ASSERT_NE(tw.world.Find("Holder/Moved"), nullptr);
    // Without a parentPos the component leaves the object where it is.
    EXPECT_NE(tw.world.Find("Group/Stays"), nullptr);

    // The lifetime is 0.5 s: still there after 0.4 s, gone after 0.6 s.
    tw.Advance(0.4f);
    EXPECT_NE(tw.world.Find("Puff"), nullptr);
    tw.Advance(0.2f);
    EXPECT_EQ(tw.world.Find("Puff"), nullptr);

    // The result is the number of components that took the call, so 1 shows that the name is
    // registered and was found once.
    EXPECT_EQ(Registry::Call(tw.world.Find("Flash"), "AnimatorCallback_Deactivate", {}), 1);
    EXPECT_FALSE(tw.world.Find("Flash")->ActiveSelf());
    EXPECT_FALSE(GameManager::instance->isMainMenuOpened);
    EXPECT_EQ(Registry::Call(tw.world.Find("Menu"), "MainMenuOpen", {}), 1);
    EXPECT_TRUE(GameManager::instance->isMainMenuOpened);
}

TEST_F(CoreComponentsTest, TimelineEditJumpsAndEvaluatesAtOnce) {
    const std::string scene = Scene("Edit", R"(
        {"name": "Cut", "components": [
            {"type": "PlayableDirector", "timeline": "cinematic/Opening", "playOnAwake": false}],
         "children": [{"name": "Title", "active": false}, {"name": "Train"},
                      {"name": "CinematicCamera"}]},
        {"name": "Editor", "components": [{"type": "TimelineEdit", "playableDirector": "Cut"}]},
        {"name": "Unset", "components": [{"type": "TimelineEdit"}]})");
    std::string error;
    ASSERT_TRUE(tw.world.LoadSceneFile(scene, &error)) << error;
    // The director does not play on its own here, so its time changes only through GoToTime.
    auto* director = tw.world.Find("Cut")->GetComponent<PlayableDirector>();
    EXPECT_EQ(Registry::Call(tw.world.Find("Editor"), "GoToTime", 2.f), 1);
    // No frame has run: the jump was applied inside the call.
    EXPECT_FLOAT_EQ(director->GetTime(), 2.f);
    // The title is authored switched off, so finding it active shows that the timeline was applied
    // to the objects and that not just the time was set.
    EXPECT_TRUE(tw.world.Find("Cut/Title")->ActiveSelf());
    EXPECT_GT(tw.world.Find("Cut/Train")->transform().LocalPosition().x, -60.f);

    // Drops the messages from loading, so the warning can only come from the call below.
    tw.logs.clear();
    // The call still reaches the component, which warns and does nothing more. The other director
    // keeps its time of 2 s.
    EXPECT_EQ(Registry::Call(tw.world.Find("Unset"), "GoToTime", 1.f), 1);
    EXPECT_TRUE(tw.Logged("warning: TimelineEdit: no timeline player set on Unset"));
    EXPECT_FLOAT_EQ(director->GetTime(), 2.f);
}
