// The bot plays the first campaign level headless, through the same input a finger gives,
// and wins it.
#include <gtest/gtest.h>

#include "app/Bot.h"
#include "app/GameHooks.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Time.h"
#include "support/TestWorld.h"

namespace {

TEST(Bot, WinsTheFirstLevel) {
    test::TestWorld w;
    platform::Screen::SetSize(1080, 1920);
    app::Bot bot(1);
    w.world.OnSceneLoaded.Listen([&](int index) { bot.OnSceneLoaded(index); });
    app::InstallBusObserver(nullptr, &bot);
    std::string err;
    ASSERT_TRUE(w.world.LoadBuildList(&err)) << err;
    ASSERT_TRUE(w.world.LoadScene(2, &err)) << err;
    bot.OnSceneLoaded(2);
    while (bot.Results().empty() && platform::Time::RealTime() < 120.0) {
        bot.BeforeFrame(w.world, w.dt);
        platform::Input::BeginFrame();
        w.world.Step(w.dt);
    }
    app::InstallBusObserver(nullptr, nullptr);
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_EQ(bot.Results()[0].rfind("result: win level=2 ", 0), 0u) << bot.Results()[0];
}

}  // namespace
