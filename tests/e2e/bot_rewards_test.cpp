// Between levels the bot claims the daily gold and the season-pass rewards it has reached and
// buys the outfit with the most health it can pay for, all by taps, before it plays.
#include <gtest/gtest.h>

#include "app/GameHooks.h"
#include "app/bot/Bot.h"
#include "outfits/OutfitData.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "player/PlayerHealth.h"
#include "support/TestWorld.h"

namespace {

TEST(Bot, ClaimsTheDailyGoldAndThePassAndDressesForMoreHealth) {
    test::TestWorld w;
    platform::Screen::SetSize(1080, 1920);
    platform::PrefsStore::SetInt("PlayedCinematicLevel", 1);
    platform::PrefsStore::SetInt("TotalRank", 25);  // two tiers reached
    app::Bot bot(1);
    w.world.OnSceneLoaded.Listen([&](int index) { bot.OnSceneLoaded(index); });
    app::InstallBusObserver(nullptr, &bot);
    std::string err;
    ASSERT_TRUE(w.world.LoadBuildList(&err)) << err;
    ASSERT_TRUE(w.world.LoadScene(2, &err)) << err;
    bot.OnSceneLoaded(2);
    int healthAtStart = 0;
    while (bot.Results().empty() && platform::Time::RealTime() < 200.0) {
        bot.BeforeFrame(w.world, w.dt);
        platform::Input::BeginFrame();
        w.world.Step(w.dt);
        if (!healthAtStart && w.world.Find("UI/InGameUI")->ActiveInHierarchy())
            healthAtStart = w.world.FindObjectOfType<PlayerHealth>()->playerHealth;
    }
    app::InstallBusObserver(nullptr, nullptr);
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_EQ(bot.Results()[0].rfind("result: win level=2 ", 0), 0u) << bot.Results()[0];
    EXPECT_TRUE(platform::PrefsStore::HasKey("DailyFreeGoldTime"));
    for (const char* claim : {"Gold1False", "Diamonds1True", "Gold2False", "Diamonds2True"})
        EXPECT_EQ(platform::PrefsStore::GetInt(claim), 1) << claim;
    // 1000 daily gold and 150 + 200 from the pass: the 1200-gold Infantry (140 health).
    EXPECT_EQ(OutfitData::Load()->SelectedOutfit(), static_cast<int>(OutfitType::INFHand));
    EXPECT_EQ(healthAtStart, 140);
}

}  // namespace
