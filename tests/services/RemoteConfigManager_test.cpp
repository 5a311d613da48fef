// RemoteConfigManager: the defaults, fresh values from a loopback server replacing every
// entry, the frame-rate rule, a dead or hanging server leaving the defaults, and the
// rewarded allowance driven by real time and finished levels.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "services/RemoteConfigManager.h"
#include "support/BusRecorder.h"
#include "support/OutsideTest.h"

namespace {

using platform::PrefsStore;
using platform::ServiceSettings;

class RemoteConfigTest : public ::testing::Test {
protected:
    test::TestWorld w;
    test::FreshServices fresh;
    test::LoopbackHttpServer server;

    // 50 differs from the 60 restored afterwards and from the rates the tests expect the service
    // or the store to set, so an untouched target can be told from a changed one.
    RemoteConfigTest() {
        ServiceSettings::Override("remoteConfig.platformName", "_t");
        ServiceSettings::Override("http.timeoutSeconds", "0.3");
        platform::Time::SetTargetFrameRate(50);
    }
    // The target frame rate is global and would otherwise carry over into other tests.
    ~RemoteConfigTest() override { platform::Time::SetTargetFrameRate(60); }

    // A launch with the service at `url` (empty: no service); waits for fresh values when
    // the address serves a document.
    RemoteConfigManager* Launch(const std::string& url, bool waitForValues = false) {
        // The address must be set before the manager is made, since that is when the fetch begins.
        ServiceSettings::Override("remoteConfig.url", url);
        auto* m = w.Make<RemoteConfigManager>("RemoteConfigManager");
        if (waitForValues) {
            // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns
            // a value.
            EXPECT_TRUE(test::StepUntil(w, [&] { return m->isInitCloud; }));
        }
        return m;
    }
    RemoteConfigManager* LaunchWith(const std::string& document) {
        server.Serve("/remote.json", {200, document});
        return Launch(server.Url("/remote.json"), true);
    }
};

TEST_F(RemoteConfigTest, StartsWithTheBuiltInDefaultsUnderSuffixedKeys) {
    ServiceSettings::Override("links.storePageUrl", "https://store.example/railshot");
    RemoteConfigManager* m = Launch("");
    EXPECT_EQ(m->remoteConfigData.size(), 18u);
    // std::get throws when the entry holds another type, so these checks fix each default's type
    // as well as its value.
    EXPECT_EQ(std::get<bool>(m->remoteConfigData.at("RW_ACTIVE_t")), true);
    EXPECT_EQ(std::get<std::string>(m->remoteConfigData.at("RW_TIME_FREQUENCY_LOGIC_t")), "AND");
    EXPECT_EQ(std::get<int32_t>(m->remoteConfigData.at("RW_RESET_TIME_t")), 240);
    // The two store addresses carry no suffix.
    EXPECT_EQ(std::get<std::string>(m->remoteConfigData.at("ANDROID_URL")),
              "https://store.example/railshot");
    EXPECT_EQ(std::get<std::string>(m->remoteConfigData.at("IOS_URL")), "");
    EXPECT_EQ(m->GetRateURL(), "https://store.example/railshot");
    EXPECT_EQ(m->GetDailyAmount(), 3000);
    EXPECT_EQ(m->GetDailyTime(), 300);
    EXPECT_FALSE(m->IsDailyAmountRW());
    EXPECT_FALSE(m->IsChangeWeaponOpen());
    EXPECT_EQ(m->GetMoveWaitingDelay(), 1);
    EXPECT_EQ(m->GetExtraWeaponCount(), 3);
    EXPECT_TRUE(m->GetNetworkControl());
    w.Step(10);
    EXPECT_FALSE(m->isInitCloud) << "no service, no fresh values";
    EXPECT_EQ(platform::Time::TargetFrameRate(), 50) << "the engine's own target stays";
}

TEST_F(RemoteConfigTest, FreshValuesReplaceEveryEntryOnceAndAnnounceIt) {
    // The recorder has to exist before the launch, or the announcement would be missed.
    test::BusRecorder bus;
    RemoteConfigManager* m = LaunchWith(R"({
        "RW_COUNT_PER_FREQUENCY_t": 9, "TARGET_FRAME_RATE_t": 20, "RATE_US_SHOW_t": "often",
        "RW_ACTIVE_t": "true", "EXTRA_WEAPON_t": 4294967299, "OPEN_CHANGE_WEAPON_t": true,
        "RW_FIRST_TIME_t": 30.0, "IOS_URL": "https://ios.example"})");
    EXPECT_EQ(bus.Count("OnUpdateRemoteConfig"), 1);
    // The getters take the key without its suffix and find the entry stored under the name ending
    // in _t.
    EXPECT_EQ(m->GetInt("RW_COUNT_PER_FREQUENCY"), 9);
    // 30.0 is accepted as a whole number because it has no fractional part.
    EXPECT_EQ(m->GetInt("RW_FIRST_TIME"), 30);
    EXPECT_TRUE(m->IsChangeWeaponOpen());
    EXPECT_EQ(m->GetText("IOS_URL"), "https://ios.example");
    // 64 bits read, 32 kept.
    EXPECT_EQ(m->GetExtraWeaponCount(), 3);
    // What the service does not hold reads as its empty answer...
    EXPECT_EQ(m->GetDailyAmount(), 0);
    EXPECT_FALSE(m->GetNetworkControl());
    EXPECT_EQ(m->GetText("RW_TIME_FREQUENCY_LOGIC"), "");
    EXPECT_EQ(m->GetRateURL(), "");
    // ...and what cannot be read as its kind keeps the built-in value, with a warning.
    EXPECT_EQ(m->GetInt("RATE_US_SHOW"), 3);
    EXPECT_TRUE(w.Logged("RATE_US_SHOW_t = 'often' is not a whole number"));
    // 20 frames a second is below the floor of 30.
    EXPECT_EQ(platform::Time::TargetFrameRate(), 30);
    // Thirty more frames must not bring a second announcement.
    w.Step(30);
    EXPECT_EQ(bus.Count("OnUpdateRemoteConfig"), 1);
}

TEST_F(RemoteConfigTest, AStoredFrameRateWinsOverTheService) {
    PrefsStore::SetInt("FrameRate", 45);
    LaunchWith(R"({"TARGET_FRAME_RATE_t": 120})");
    EXPECT_EQ(platform::Time::TargetFrameRate(), 45);
}

TEST_F(RemoteConfigTest, ADeadOrHangingServerLeavesTheDefaultsForTheRun) {
    server.Serve("/hang", {200, "", true});
    for (const std::string& url : {test::DeadUrl("/remote.json"), server.Url("/hang")}) {
        test::BusRecorder bus;
        RemoteConfigManager* m = Launch(url);
        // Long enough for the timeout; the frames never wait for it.
        w.Advance(1.f);
        // The condition never holds, so this steps for the whole half second, longer than the 0.3
        // s timeout. Its result is ignored on purpose.
        test::StepUntil(
            w, [] { return false; }, 0.5);
        EXPECT_FALSE(m->isInitCloud) << url;
        EXPECT_EQ(bus.Count("OnUpdateRemoteConfig"), 0) << url;
        EXPECT_EQ(m->GetInt("RW_COUNT_PER_FREQUENCY"), 5) << url;
        EXPECT_EQ(platform::Time::TargetFrameRate(), 50) << url;
        platform::Destroy(m->GetObject());
        w.Step();
    }
}

TEST_F(RemoteConfigTest, OfflineFirstLaunchGivesTheAllowanceAfterTwoLevelsAndAMinute) {
    w.dt = 0.25f;
    RemoteConfigManager* m = Launch("");
    EventManager::OnFinishLevel.Raise();
    EXPECT_EQ(m->levelFlagRW(), 1) << "a finished level counts once";
    // 90 s is past the required minute, but the default logic is "AND", so the second level is
    // still missing.
    w.Advance(90.f);
    EXPECT_EQ(m->GetRWRemainingCount(), 0) << "one level is not enough";
    EventManager::OnFinishLevel.Raise();
    w.Advance(3.f);
    // The refill is not instant: it comes within the 3 s stepped after the second level.
    EXPECT_EQ(m->GetRWRemainingCount(), 5);
    EXPECT_EQ(PrefsStore::GetInt("FirstPlayRW"), 1);
    EXPECT_EQ(m->levelFlagRW(), 0);
    // The count had passed 90 s, so a value this small shows that the refill restarted it, just as
    // it cleared the level count.
    EXPECT_LT(m->timeFlagRW, 3.5f);
    // Later refills: every 240 s, used or not, and the count has no floor.
    for (int i = 0; i < 7; ++i) platform::AdEvents::OnRewardedAdDisplayedEvent.Raise("unit", {});
    // Seven ads shown from an allowance of 5 leave 5 - 7 = -2.
    EXPECT_EQ(m->GetRWRemainingCount(), -2);
    w.Advance(230.f);
    EXPECT_EQ(m->GetRWRemainingCount(), -2);
    // At most 3 s had passed since the refill, so 230 s more stays below 240 and these 12 s go
    // beyond it. The refill sets the count to 5; adding 5 to -2 would give 3.
    w.Advance(12.f);
    EXPECT_EQ(m->GetRWRemainingCount(), 5);
}

TEST_F(RemoteConfigTest, AfterAQuitEveryLaunchStartsWithAFullAllowance) {
    RemoteConfigManager* first = Launch("");
    w.world.OnApplicationQuit.Raise();
    // Quitting stores the same mark as a first refill, so the next launch no longer waits for two
    // levels and a minute.
    EXPECT_EQ(PrefsStore::GetInt("FirstPlayRW"), 1);
    platform::Destroy(first->GetObject());
    w.Step();
    w.dt = 0.25f;
    RemoteConfigManager* m = Launch("");
    w.Advance(2.5f);
    EXPECT_EQ(m->GetRWRemainingCount(), 0);
    // The allowance arrives between 2.5 s and 3.5 s after the launch, not at once.
    w.Advance(1.f);
    EXPECT_EQ(m->GetRWRemainingCount(), 5) << "no level finished";
}

TEST_F(RemoteConfigTest, TheLogicTextAndTheActiveFlagDecideTheRefill) {
    // No level is finished in any row, so only time can count. "OR" refills once 6 s have passed;
    // "or" is not recognised and still needs both conditions. The last row has both thresholds at
    // 0, so the active flag alone holds the refill back.
    struct Case {
        const char* document;
        bool refilledByTimeAlone;
    } cases[] = {
        {R"({"RW_ACTIVE_t": true, "RW_TIME_FREQUENCY_LOGIC_t": "OR", "RW_FIRST_LEVEL_t": 2,
             "RW_FIRST_TIME_t": 6, "RW_COUNT_PER_FREQUENCY_t": 4})",
         true},
        {R"({"RW_ACTIVE_t": true, "RW_TIME_FREQUENCY_LOGIC_t": "or", "RW_FIRST_LEVEL_t": 2,
             "RW_FIRST_TIME_t": 6, "RW_COUNT_PER_FREQUENCY_t": 4})",
         false},
        {R"({"RW_ACTIVE_t": false, "RW_TIME_FREQUENCY_LOGIC_t": "OR", "RW_FIRST_LEVEL_t": 0,
             "RW_FIRST_TIME_t": 0, "RW_COUNT_PER_FREQUENCY_t": 4})",
         false},
    };
    w.dt = 0.25f;
    for (const auto& c : cases) {
        // The refill in the first row stores FirstPlayRW, which would put the next row under the
        // rule for later refills.
        PrefsStore::DeleteAll();
        RemoteConfigManager* m = LaunchWith(c.document);
        w.Advance(13.f);
        EXPECT_EQ(m->GetRWRemainingCount(), c.refilledByTimeAlone ? 4 : 0) << c.document;
        platform::Destroy(m->GetObject());
        w.Step();
    }
}

TEST_F(RemoteConfigTest, TheTimeCountStopsAt2000) {
    w.dt = 1.f;
    // With the allowance inactive no refill restarts the count, so it can run up to its limit:
    // 2100 s are stepped and 2000 remain.
    RemoteConfigManager* m = LaunchWith(R"({"RW_ACTIVE_t": false})");
    w.Advance(2100.f);
    EXPECT_FLOAT_EQ(m->timeFlagRW, 2000.f);
}

TEST_F(RemoteConfigTest, TheReviewRuleNeedsAPlayedLevelAndAMultipleOfThePeriod) {
    // With period 3, levels 3, 6, 9 and 0 are multiples and pass, but none does before a level has
    // been played. Period 0 must not divide by zero and lets only level 0 through; with -1 every
    // level listed passes.
    struct Case {
        int period;
        int played;
        std::vector<int> pass, fail;
    } cases[] = {
        {3, 1, {3, 6, 9, 0}, {4, 5, 7}},
        {3, 0, {}, {3, 6, 9}},
        {0, 1, {0}, {1, 3}},
        {-1, 1, {1, 2, 7}, {}},
    };
    for (const auto& c : cases) {
        PrefsStore::DeleteAll();
        // Written after the store is cleared and before the launch, so each row sees only its own
        // value.
        PrefsStore::SetInt("PlayedLevel", c.played);
        auto* m = LaunchWith("{\"RATE_US_SHOW_t\": " + std::to_string(c.period) + "}");
        for (int level : c.pass) EXPECT_TRUE(m->GetRateLevel(level)) << c.period << " " << level;
        for (int level : c.fail) EXPECT_FALSE(m->GetRateLevel(level)) << c.period << " " << level;
        platform::Destroy(m->GetObject());
        w.Step();
    }
}

TEST_F(RemoteConfigTest, ADisabledManagerHearsNeitherFinishedLevelsNorShownAds) {
    RemoteConfigManager* m = Launch("");
    m->SetEnabled(false);
    EventManager::OnFinishLevel.Raise();
    platform::AdEvents::OnRewardedAdDisplayedEvent.Raise("unit", {});
    EXPECT_EQ(m->levelFlagRW(), 0);
    // Had the shown ad been heard, the count would be -1.
    EXPECT_EQ(m->GetRWRemainingCount(), 0);
    m->SetEnabled(true);
    EventManager::OnFinishLevel.Raise();
    // The result is 1 and not 2, so the level finished while disabled is lost rather than
    // delivered late.
    EXPECT_EQ(m->levelFlagRW(), 1);
}

}  // namespace
