// Rewarded ads in a real level, headless: a script taps the dynamite refill's ad offer and
// sits through the ad; the bot takes the offer when it runs out of sticks and still wins.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/Bot.h"
#include "app/GameHooks.h"
#include "app/Script.h"
#include "economy/RewardedReady.h"
#include "hud/DynamiteCanvas.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "services/RemoteConfigManager.h"
#include "support/OutsideTest.h"
#include "support/SeasonedPlayer.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"

namespace {

using platform::ServiceSettings;

struct AdLevel {
    test::FreshServices fresh;
    std::string dir;
    test::TestWorld w;
    explicit AdLevel(const std::string& name, int scene = 2) : dir(test::ScratchDir(name)) {
        ServiceSettings::Override("device.dataFolder", dir);
        ServiceSettings::Override("ads.standIn.adSeconds", "1");
        platform::Screen::SetSize(1080, 1920);
        DynamiteCanvas::SetCompletedDynamite(100);       // the refill offer is on the HUD
        platform::PrefsStore::SetInt("FirstPlayRW", 1);  // played before: ads are allowed
        test::SeasonedPlayer();
        std::string err;
        EXPECT_TRUE(w.world.LoadBuildList(&err)) << err;
        EXPECT_TRUE(w.world.LoadScene(scene, &err)) << err;
    }

    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST(RewardedAdInALevel, AScriptWatchesTheRefillAdAndGetsTheSticksAndTheEvents) {
    AdLevel level("e2e-refill-ad");
    std::vector<app::ScriptCommand> commands;
    std::string err;
    ASSERT_TRUE(
        app::ParseScript("wait 2\n"
                         "tap 540 800\n"  // start the level
                         "wait 2\n"
                         "click UI/InGameUI/DynamiteCount/AdBuy\n",
                         "refill.txt", &commands, &err))
        << err;
    // The remote settings and the first ad arrive through worker threads: on a busy machine
    // that takes more frames than the script's waits, so the menu waits for them first.
    ASSERT_TRUE(test::StepUntil(level.w, [] { return RewardedAdReady(); }, 60.0));
    app::ScriptPlayer script(std::move(commands), "refill.txt", &app::LocateUi);
    while (!script.Finished()) {
        ASSERT_TRUE(script.BeforeFrame(level.w.dt, &err)) << err;
        platform::Input::BeginFrame();
        level.w.world.Step(level.w.dt);
    }
    level.w.Advance(2.5f);  // the ad plays and closes itself
    WeaponController* gun = WeaponController::instance.Get();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->DynamiteCount, 1 + 5);
    EXPECT_LT(platform::Time::GameTime(), platform::Time::RealTime() - 0.9)
        << "the game stood still while the ad played";
    ASSERT_NE(RemoteConfigManager::Instance(), nullptr);
    EXPECT_EQ(RemoteConfigManager::Instance()->GetRWRemainingCount(), 5 - 1)
        << "the displayed ad counts against the allowance";

    std::vector<std::string> names;
    nlohmann::json impression, revenue;
    for (const auto& e : level.Analytics()) {
        names.push_back(e["service"].get<std::string>() + "/" + e["name"].get<std::string>());
        if (e["name"] == "ad_impression") impression = e;
        if (e["name"] == "trackAdRevenue") revenue = e;
    }
    for (const char* want :
         {"cloudAnalytics/ad_impression", "cloudAnalytics/ad_impression_Rewarded_001",
          "cloudAnalytics/ad_impression_Rewarded_0__001", "attribution/trackAdRevenue"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
    EXPECT_EQ(impression["parameters"]["ad_unit_name"],
              ServiceSettings::GetString("ads.rewardedAdUnitId"));
    EXPECT_EQ(impression["parameters"]["currency"], "USD");
    EXPECT_GT(impression["parameters"]["value"].get<double>(), 0.0);
    EXPECT_EQ(revenue["parameters"]["placement"], "Rewarded");
    EXPECT_FALSE(impression["time"].get<std::string>().empty());
}

TEST(RewardedAdInALevel, TheBotTakesTheAdOfferWhenOutOfSticksAndStillWins) {
    AdLevel level("e2e-bot-ad", 3);  // its stick goes before the last stop: an offer comes
    app::Bot bot(1);
    level.w.world.OnSceneLoaded.Listen([&](int index) { bot.OnSceneLoaded(index); });
    app::InstallBusObserver(nullptr, &bot);
    bot.OnSceneLoaded(3);
    while (bot.Results().empty() && platform::Time::RealTime() < 120.0) {
        bot.BeforeFrame(level.w.world, level.w.dt);
        platform::Input::BeginFrame();
        level.w.world.Step(level.w.dt);
    }
    app::InstallBusObserver(nullptr, nullptr);
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_EQ(bot.Results()[0].rfind("result: win level=3 ", 0), 0u) << bot.Results()[0];
    EXPECT_GE(bot.AdsWatched(), 1);
    ASSERT_NE(WeaponController::instance.Get(), nullptr);
    EXPECT_GE(WeaponController::instance->DynamiteCount, 5);
}

}  // namespace
