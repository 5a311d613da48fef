// The bot plays the first campaign level headless, through the same input a finger gives,
// and wins it.
#include <gtest/gtest.h>

#include "app/GameHooks.h"
#include "app/bot/Bot.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/outside/DeviceClock.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"
#include "weapons/WeaponData.h"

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

// Between levels the bot opens the gun shop and buys the best gun the wallet pays for, by
// taps, then plays on with it; its result line tells the balances once the panel has paid.
TEST(Bot, BuysTheBestGunItCanAffordBeforeTheLevel) {
    test::TestWorld w;
    platform::Screen::SetSize(1080, 1920);
    platform::PrefsStore::SetInt("PlayedCinematicLevel", 1);
    platform::PrefsStore::SetInt("LastLevel", 4);
    platform::PrefsStore::SetInt("CompletedDynamiteCanvas", 100);
    platform::PrefsStore::SetInt("Gold", 520);  // what the four levels before pay
    // Today's free gold is claimed already.
    platform::PrefsStore::SetString(
        "DailyFreeGoldTime",
        platform::DeviceClock::FormatIso8601(platform::DeviceClock::UtcNowSeconds()));
    app::Bot bot(1);
    w.world.OnSceneLoaded.Listen([&](int index) { bot.OnSceneLoaded(index); });
    app::InstallBusObserver(nullptr, &bot);
    std::string err;
    ASSERT_TRUE(w.world.LoadBuildList(&err)) << err;
    ASSERT_TRUE(w.world.LoadScene(6, &err)) << err;
    bot.OnSceneLoaded(6);
    const auto weapons = WeaponData::Load();
    bool boughtBeforeStart = false;
    while (bot.Results().empty() && platform::Time::RealTime() < 300.0) {
        bot.BeforeFrame(w.world, w.dt);
        platform::Input::BeginFrame();
        w.world.Step(w.dt);
        if (weapons->GetWeapon(WeaponType::HandGun).IsBoughtWeapon() && !boughtBeforeStart)
            boughtBeforeStart = w.world.Find("UI/MainMenu")->ActiveInHierarchy();
    }
    app::InstallBusObserver(nullptr, nullptr);
    EXPECT_TRUE(boughtBeforeStart);
    EXPECT_EQ(weapons->SelectedWeapon(), static_cast<int>(WeaponType::HandGun));
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_EQ(bot.Results()[0].rfind("result: win level=6 ", 0), 0u) << bot.Results()[0];
    // 520 - 500 for the gun, + 200 and 3 diamonds for the level.
    EXPECT_NE(bot.Results()[0].find(" gold=220 diamonds=3"), std::string::npos) << bot.Results()[0];
}

}  // namespace
