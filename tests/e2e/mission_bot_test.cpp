// The bot plays side missions from the main menu's map, through taps and drags: it opens the
// map, plays the mission, and tells "result: win|fail mission=K ...". In the shell game it
// guesses as a player would, so some seeds win and some lose.
#include <gtest/gtest.h>

#include "app/GameHooks.h"
#include "app/bot/Bot.h"
#include "missions/MissionData.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

namespace {

// Plays mission `k` from the first level's menu with every mission open; the result line.
std::string PlayMission(int k, uint64_t seed) {
    test::TestWorld w;
    platform::Random::Seed(seed);
    platform::Screen::SetSize(1080, 1920);
    platform::PrefsStore::SetInt("PlayedCinematicLevel", 1);
    platform::PrefsStore::SetInt(MissionData::kPlayedKey, 7);
    app::Bot bot(1);
    bot.SetMission(k);
    w.world.OnSceneLoaded.Listen([&](int index) { bot.OnSceneLoaded(index); });
    app::InstallBusObserver(nullptr, &bot);
    std::string err;
    EXPECT_TRUE(w.world.LoadBuildList(&err)) << err;
    EXPECT_TRUE(w.world.LoadScene(2, &err)) << err;
    bot.OnSceneLoaded(2);
    const double end = platform::Time::RealTime() + 120.0;
    while (!bot.Done() && platform::Time::RealTime() < end) {
        bot.BeforeFrame(w.world, w.dt);
        platform::Input::BeginFrame();
        w.world.Step(w.dt);
    }
    app::InstallBusObserver(nullptr, nullptr);
    EXPECT_TRUE(bot.Done()) << "mission " << k << " seed " << seed;
    EXPECT_EQ(w.world.ActiveSceneName(), "Chapter1_Level1");  // home again
    return bot.Results().empty() ? "" : bot.Results().back();
}

TEST(MissionBot, GuessesInTheShellGameAndSometimesLoses) {
    bool won = false, lost = false;
    for (uint64_t seed = 1; seed <= 12 && !(won && lost); ++seed) {
        const std::string line = PlayMission(1, seed);
        ASSERT_EQ(line.rfind("result: ", 0), 0u) << line;
        EXPECT_NE(line.find(" mission=1 "), std::string::npos) << line;
        won = won || line.rfind("result: win mission=1 stars=", 0) == 0;
        lost = lost || line.rfind("result: fail mission=1 stars=0 ", 0) == 0;
    }
    EXPECT_TRUE(won);
    EXPECT_TRUE(lost);
}

TEST(MissionBot, TakesTheRedHatWithOneSniperShot) {
    const std::string line = PlayMission(2, 1);
    EXPECT_EQ(line.rfind("result: win mission=2 stars=3 ", 0), 0u) << line;
}

}  // namespace
