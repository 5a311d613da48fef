// The engine demo scene played headless as the real program plays it: physics, tweens, a
// path, an animation event, a timeline signal and a button click, all from scene data.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Script.h"
#include "platform/input/Input.h"
#include "platform/scene/LogProbe.h"
#include "platform/storage/Assets.h"
#include "platform/ui/EventSystem.h"
#include "support/TestWorld.h"

namespace {

using platform::Object;

int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

TEST(DemoScene, EveryFacilityFiresFromSceneData) {
    test::TestWorld w;
    std::string err;
    ASSERT_TRUE(w.world.LoadSceneFile(platform::Assets::Path("scenes/Demo.json"), &err)) << err;
    auto* probe = w.world.Find("Probe")->GetComponent<platform::LogProbe>();
    auto* beacon = w.world.Find("Beacon")->GetComponent<platform::LogProbe>();
    Object* spinner = w.world.Find("Spinner");
    Object* rider = w.world.Find("Rider");
    Object* crate = w.world.Find("FallingCrate");
    Object* sign = w.world.Find("Show/Sign");
    const auto riderStart = rider->transform().Position();
    const float crateStartY = crate->transform().Position().y;

    w.Advance(0.5f);
    EXPECT_FALSE(sign->ActiveSelf());  // the timeline shows it from 1 s on
    glm::vec2 centre;
    ASSERT_TRUE(platform::UiScreenCenter(w.world.Find("Canvas/Button"), &centre));
    w.Tap(centre.x, centre.y);
    w.Advance(3.f);

    EXPECT_EQ(Count(probe->marks, "button clicked"), 1);
    EXPECT_EQ(Count(probe->marks, "crate landed"), 1);  // once, though it may bounce
    EXPECT_EQ(Count(probe->marks, "timeline signal"), 1);
    EXPECT_EQ(Count(probe->marks, "timeline ended"), 1);
    EXPECT_TRUE(sign->ActiveSelf());
    // An event at half of a one-second loop, over 3.5 s of play.
    EXPECT_EQ(Count(beacon->marks, "beacon top"), 4);
    EXPECT_LT(crate->transform().Position().y, crateStartY - 4.f);  // it fell onto the floor
    EXPECT_GT(crate->transform().Position().y, 0.f);
    EXPECT_GT(glm::length(rider->transform().Position() - riderStart), 1.f);
    EXPECT_NE(spinner->transform().EulerAngles().y, 0.f);
    EXPECT_FALSE(w.Logged("error"));
    EXPECT_FALSE(w.Logged("warning"));
}

}  // namespace
