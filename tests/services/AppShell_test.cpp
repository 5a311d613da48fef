// The app shell's services: the connectivity watch, the crash restart, the review prompt and the
// chat link.
#include <gtest/gtest.h>

#include "menu/BackKeyManager.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/AnalyticsLog.h"
#include "platform/outside/ReviewPrompt.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/outside/UrlOpener.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "services/CrashControl.h"
#include "services/DiscordJoin.h"
#include "services/NetworkController.h"
#include "services/RemoteConfigManager.h"
#include "services/ReviewControl.h"
#include "support/OutsideTest.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {

// Counts the recent analytics lines that hold both the event type and the id. The id is searched
// for with its quotes, so "No_Connection" does not match a longer id that merely begins with it.
int DesignEvents(const std::string& id) {
    int n = 0;
    for (const std::string& line : AnalyticsLog::Of()->Recent())
        if (line.find("\"designEvent\"") != std::string::npos &&
            line.find("\"" + id + "\"") != std::string::npos)
            ++n;
    return n;
}

struct ShellFixture : ::testing::Test {
    test::FreshServices fresh;
    test::TestWorld w;
    void SetUp() override { GameAnalytics::Instance()->Initialize(); }
    // The time scale is global and the panel test can end while it is 0, so it is put back here,
    // or the next test would start with the game standing still.
    void TearDown() override { Time::SetTimeScale(1.f); }
    void Offline(bool offline) {
        ServiceSettings::Override("device.reachability", offline ? "none" : "reachable");
    }
};

}  // namespace

TEST_F(ShellFixture, EachOfflineSpellIsReportedOnce) {
    Offline(false);
    w.Make<NetworkController>("Network");
    w.Advance(5.f);
    EXPECT_EQ(DesignEvents("No_Connection"), 0);
    Offline(true);
    w.Advance(60.f);  // a minute offline
    EXPECT_EQ(DesignEvents("No_Connection"), 1);
    Offline(false);
    // This online stretch must be long enough to contain a check. If the watch missed it, the two
    // offline spells would look like one and the count below would stay at 1.
    w.Advance(2.5f);  // back online for one check
    Offline(true);
    w.Advance(4.5f);
    EXPECT_EQ(DesignEvents("No_Connection"), 2);
}

TEST_F(ShellFixture, TheNoConnectionPanelHoldsTheGameOnlyWhereTheSceneAsksForIt) {
    auto* remote = w.Make<RemoteConfigManager>("RemoteConfigManager");
    // The config has to be in place first, because the test later overwrites one of its entries.
    ASSERT_TRUE(test::StepUntil(w, [&] { return remote->isInitCloud; }));
    auto* back = w.Make<BackKeyManager>("BackKey");
    Object* panel = w.Create("NoConnection");
    panel->SetActive(false);
    Offline(true);

    Object* quiet = w.Create("Quiet");
    // The object is inactive while it is put together, so the watch does not start before its
    // panel is assigned.
    quiet->SetActive(false);
    auto* watch = quiet->AddComponent<NetworkController>();
    watch->_noConnectionPanel = panel;
    quiet->SetActive(true);
    w.Advance(4.5f);
    EXPECT_FALSE(panel->ActiveSelf());  // the default: an offline player plays on

    // The panel routine by itself: offline shows it and pauses, online takes it away.
    EXPECT_TRUE(watch->CheckPanel());
    // A true result means the routine wants to go on. While offline it also puts the panel on top
    // of the back-key stack and stops game time.
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(back->Top(), panel);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    Offline(false);
    EXPECT_TRUE(watch->CheckPanel());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.f);
    // The remote switch off: the panel goes and the routine ends.
    Offline(true);
    // Brings the panel up again, so that the call after the switch-off has something to take away.
    // That call returns false, which ends the routine.
    watch->CheckPanel();
    remote->remoteConfigData[remote->Key("NETWORK_CONTROL")] = false;
    EXPECT_FALSE(watch->CheckPanel());
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(ShellFixture, ACrashErrorReportsAndStartsOverAtTheStartUpScene) {
    std::string error;
    // The build list gives the scene indexes their meaning; both the load of scene 3 and the
    // restart at 0 rely on it.
    ASSERT_TRUE(w.world.LoadBuildList(&error)) << error;
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    ASSERT_TRUE(w.world.LoadScene(3, &error)) << error;
    w.Step();
    std::vector<int> loads;
    // Listening begins once scene 3 is up, so the list holds just the loads that the crash causes.
    w.world.OnSceneLoaded.Listen([&](int i) { loads.push_back(i); });
    CrashControl::CrashError(std::string(50, 'x'));
    w.Step();
    EXPECT_EQ(loads, std::vector<int>{0});  // not the cinematic, which would complete a level
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_EQ(CrashControl::TruncateToString(std::string(50, 'x'), 30), std::string(30, 'x'));
}

namespace {
// Both callbacks run inside the call itself, so a flow needs no waiting for an answer. Requests
// and launches are counted apart because a refused request must not lead to a launch.
struct CountingPrompt : ReviewPrompt {
    int requests = 0, launches = 0, error = 0;
    void RequestReviewFlow(std::function<void(int, ReviewInfo)> done) override {
        ++requests;
        done(error, ReviewInfo{error == 0});
    }
    void LaunchReviewFlow(const ReviewInfo&, std::function<void()> done) override {
        ++launches;
        done();
    }
};
}  // namespace

// The level index must divide evenly by the period: 3 and 0 fit a period of 3, 2 does not, and 4
// fits a period of 2. Index 0 with nothing played is turned down although it divides.
TEST_F(ShellFixture, TheReviewIsAskedForWhenTheRuleHoldsOnceForEachProgress) {
    CountingPrompt prompt;
    ReviewPrompt::SetInstanceForTests(&prompt);
    auto* remote = w.Make<RemoteConfigManager>("RemoteConfigManager");
    ASSERT_TRUE(test::StepUntil(w, [&] { return remote->isInitCloud; }));
    struct Case {
        int lastLevel, played, period;
        bool asked;
    };
    // "RATE_US_SHOW" 3: at level index 0 and 3 once a level has been completed.
    for (Case c :
         {Case{3, 3, 3, true}, Case{3, 3, 3, false},  // the same progress: once
          Case{0, 5, 3, true}, Case{2, 7, 3, false}, Case{0, 0, 3, false}, Case{4, 9, 2, true}}) {
        PrefsStore::SetInt("LastLevel", c.lastLevel);
        PrefsStore::SetInt("PlayedLevel", c.played);
        remote->remoteConfigData[remote->Key("RATE_US_SHOW")] = c.period;
        // The prompt lives through all the cases and its counter keeps growing, so each case looks
        // at the difference.
        const int before = prompt.launches;
        w.Make<ReviewControl>("Review");
        w.Advance(1.f);
        EXPECT_EQ(prompt.launches - before, c.asked ? 1 : 0)
            << "level " << c.lastLevel << " played " << c.played;
    }
    // The store refusing the request: no flow.
    prompt.error = 3;
    PrefsStore::SetInt("LastLevel", 0);
    // A progress not used above, at a level index that fits the rule. The refusal is then the one
    // reason left for no launch, not the once-for-each-progress rule.
    PrefsStore::SetInt("PlayedLevel", 11);
    const int before = prompt.launches;
    w.Make<ReviewControl>("Review");
    w.Advance(1.f);
    EXPECT_EQ(prompt.launches, before);
    // The prompt is a local variable, so it is taken out of the service before it goes out of
    // scope.
    ReviewPrompt::SetInstanceForTests(nullptr);
}

TEST_F(ShellFixture, TheChatLinkOpensOnlyAWebAddress) {
    std::vector<std::string> opened;
    // This opener records addresses instead of opening them. It holds a reference to the local
    // list, so it is removed again at the end of the test.
    UrlOpener::Install([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto* chat = w.Make<DiscordJoin>("Chat");
    ServiceSettings::Override("links.chatInviteUrl", "https://discord.gg/railshot");
    EXPECT_TRUE(chat->OpenDiscordLink());
    // An https start is not enough: the address with a line break inside is refused just like the
    // other schemes.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "steam://run/1",
                            "https://x.example/\nrm -rf", ""}) {
        ServiceSettings::Override("links.chatInviteUrl", bad);
        EXPECT_FALSE(chat->OpenDiscordLink()) << bad;
    }
    // The list still holds the first address alone, so the refused ones never reached the opener;
    // a false result by itself would not show that.
    EXPECT_EQ(opened, std::vector<std::string>{"https://discord.gg/railshot"});
    UrlOpener::Install(nullptr);
}
