// Analytics and attribution: the cloud sender and its gate, caught errors as Crash_ events,
// the watched-ads milestones and the start-up components, read back from the analytics log
// the stand-ins write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/outside/AdsStandIn.h"
#include "platform/outside/AnalyticsLog.h"
#include "platform/outside/AnalyticsStandIns.h"
#include "platform/outside/DeviceStatus.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "services/AnalyticsStart.h"
#include "services/AttributionTracker.h"
#include "services/CloudServicesManager.h"
#include "services/CrashControl.h"
#include "services/RemoteConfigManager.h"
#include "services/SocialInitControl.h"
#include "services/SocialSdkInit.h"
#include "support/OutsideTest.h"
#include "support/TestWorld.h"

namespace {

using platform::AnalyticsLog;
using platform::ServiceSettings;

// The member order matters: fresh is built before the world and destroyed after it. With
// remoteReady false no manager is made, remote stays null and the gate stays shut.
struct AnalyticsFixture {
    test::FreshServices fresh;
    test::TestWorld w;
    RemoteConfigManager* remote = nullptr;
    // With the remote settings manager's fresh values applied, the gate is open.
    explicit AnalyticsFixture(bool remoteReady = true) {
        if (!remoteReady) return;
        remote = w.Make<RemoteConfigManager>("RemoteConfigManager");
        EXPECT_TRUE(test::StepUntil(w, [&] { return remote->isInitCloud; }));
    }
    // The lines written since the log was made, names only ("service/name").
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& line : AnalyticsLog::Of()->Recent()) {
            // Finds "key":" and takes the text up to the next quote, so a line with "name":"init"
            // gives init. Both keys must be in the line, and the first match counts, so the
            // event's name has to come before any parameter called name.
            auto field = [&](const char* key) {
                const std::string k = std::string("\"") + key + "\":\"";
                const size_t at = line.find(k) + k.size();
                return line.substr(at, line.find('"', at) - at);
            };
            out.push_back(field("service") + "/" + field("name"));
        }
        return out;
    }
};

// A cloud service that refuses what the test says.
struct RefusingCloud : platform::CloudAnalytics {
    // While false, events whose name starts with Crash_ get through and all others are refused.
    // When true, everything is refused.
    bool refuseCrashReports = false;
    std::vector<std::string> logged;
    bool LogEvent(std::string_view name, const platform::AnalyticsParameters&,
                  std::string* error) override {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        const bool crash = name.rfind("Crash_", 0) == 0;
        if (!crash || refuseCrashReports) {
            *error = "Quota exceeded for project railshot-analytics-prod today";
            return false;
        }
        // Only accepted events are kept, so a refused one leaves no trace in the list.
        logged.emplace_back(name);
        return true;
    }
};

TEST(CloudServicesManager, SendsTheSuffixedEventWithItsOneParameter) {
    AnalyticsFixture f;
    CloudServicesManager::SendEvent("Daily_Free_Money", "dailyFreeMoney");
    // The suffix _001 is added to the event name only; the parameter's key below stays as it was
    // passed. The ASSERT makes sure there is a line before back() reads it.
    ASSERT_EQ(f.Names(), std::vector<std::string>{"cloudAnalytics/Daily_Free_Money_001"});
    EXPECT_NE(AnalyticsLog::Of()->Recent().back().find(
                  R"("parameters":{"Daily_Free_Money":"dailyFreeMoney"})"),
              std::string::npos);
}

TEST(CloudServicesManager, NothingIsSentBeforeFreshRemoteValuesAreApplied) {
    AnalyticsFixture f(false);
    EXPECT_TRUE(CloudServicesManager::ControlWarning()) << "no remote settings manager";
    auto* remote = f.w.Make<RemoteConfigManager>("RemoteConfigManager");
    // Having the manager is not enough: the gate waits for isInitCloud, which the next steps bring
    // about.
    EXPECT_TRUE(CloudServicesManager::ControlWarning()) << "its defaults only";
    CloudServicesManager::SendEvent("Daily_Free_Money", "dailyFreeMoney");
    ASSERT_TRUE(test::StepUntil(f.w, [&] { return remote->isInitCloud; }));
    EXPECT_FALSE(CloudServicesManager::ControlWarning());
    // The event was sent while the gate was shut. A queue would have delivered it by now, so an
    // empty log means it was dropped.
    EXPECT_TRUE(f.Names().empty());
}

TEST(CloudServicesManager, OfflineEverythingIsDroppedAndNothingIsSentLater) {
    AnalyticsFixture f;
    ServiceSettings::Override("device.reachability", "none");
    EXPECT_TRUE(CloudServicesManager::ControlWarning());
    CloudServicesManager::SendEvent("Daily_Free_Money", "dailyFreeMoney");
    CloudServicesManager::SendImpressionEvent({"u", "REWARDED", "House", "Rewarded", 0.1}, {}, 3);
    ServiceSettings::Override("device.reachability", "reachable");
    EXPECT_FALSE(CloudServicesManager::ControlWarning());
    // Gives anything held back ten frames to go out after the connection returns.
    f.w.Step(10);
    EXPECT_TRUE(f.Names().empty());
}

TEST(CrashControl, ACaughtErrorBecomesACrashEventOfThirtyCharacters) {
    AnalyticsFixture f;
    RefusingCloud cloud;
    platform::CloudAnalytics::SetInstanceForTests(&cloud);
    CloudServicesManager::SendEvent("Paid_Pass_3_True", "Take_Pass");
    // The original event is refused, and its error text becomes the event's name. The first 30
    // characters of the message end inside the project name, at "rai"; Crash_ goes in front and
    // _001 behind.
    EXPECT_EQ(cloud.logged, std::vector<std::string>{"Crash_Quota exceeded for project rai_001"});

    // A report that fails as well is not reported again (it would never end).
    cloud.refuseCrashReports = true;
    // Forgets the first report, so that the check below covers the second send alone.
    cloud.logged.clear();
    CloudServicesManager::SendEvent("Paid_Pass_3_True", "Take_Pass");
    EXPECT_TRUE(cloud.logged.empty());
}

TEST(CrashControl, TruncatesByCharactersNeverInsideOne) {
    struct Case {
        const char* value;
        int length;
        const char* expected;
    };
    // The last two rows tell characters from bytes. In UTF-8 the six letters of the Russian word
    // take 12 bytes, so a cut at 6 bytes would leave three letters; the four characters of "naïv"
    // take 5 bytes. A limit of 0 and an empty text both give an empty result.
    const Case cases[] = {
        {"12345678901234567890123456789012345678901234567890", 30,
         "123456789012345678901234567890"},
        {"short", 30, "short"},
        {"", 30, ""},
        {"abc", 0, ""},
        {"Ошибка сети", 6, "Ошибка"},
        {"naïve café", 4, "naïv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrashControl::TruncateToString(c.value, c.length), c.expected) << c.value;
}

TEST(AttributionTracker, EveryFifthShownAdUpToFortySendsItsMilestone) {
    AnalyticsFixture f;
    platform::AdsStandIn::Of();  // the ads are not up: attribution waits for them
    auto* tracker = f.w.Make<AttributionTracker>("AttributionTracker");
    EXPECT_FALSE(platform::Attribution::Instance()->IsStarted());
    // A failed ad start does not count as an answer to go on with: attribution keeps waiting and
    // starts on the later success.
    platform::AdEvents::OnSdkInitializedEvent.Raise({false, "no answer"});
    EXPECT_FALSE(platform::Attribution::Instance()->IsStarted());
    platform::AdEvents::OnSdkInitializedEvent.Raise({true, ""});
    ASSERT_TRUE(platform::Attribution::Instance()->IsStarted());
    const auto& config =
        static_cast<platform::AttributionStandIn*>(platform::Attribution::Instance())->Config();
    EXPECT_EQ(config.appToken, ServiceSettings::GetString("attribution.appToken"));
    EXPECT_EQ(config.externalDeviceId, platform::DeviceStatus::UniqueIdentifier());
    EXPECT_EQ(config.attConsentWaitingInterval, 6);
    EXPECT_TRUE(config.sendInBackground);

    std::vector<std::string> tracked;
    // Runs five past the last milestone, so that 45, also a multiple of five, shows that nothing
    // is sent after 40.
    for (int shown = 1; shown <= 45; ++shown) {
        // The call returns nothing to check, so a longer log is the sign that this ad sent a
        // milestone.
        const size_t before = AnalyticsLog::Of()->Recent().size();
        tracker->SendImpresssionEvent();
        if (AnalyticsLog::Of()->Recent().size() > before) {
            tracked.push_back(std::to_string(shown));
            // Each milestone has a token of its own, looked up by count: the fifth ad uses
            // attribution.watchedAd5.
            const std::string token =
                ServiceSettings::GetString("attribution.watchedAd" + std::to_string(shown));
            EXPECT_NE(AnalyticsLog::Of()->Recent().back().find(R"("eventToken":")" + token),
                      std::string::npos);
        }
    }
    EXPECT_EQ(tracked, (std::vector<std::string>{"5", "10", "15", "20", "25", "30", "35", "40"}));
    // The stored counter goes on past the last milestone and counts every shown ad.
    EXPECT_EQ(platform::PrefsStore::GetInt("WatchedAd"), 45);
}

TEST(ServicesStart, GameAnalyticsAndTheSocialSdkStartOnceAcrossScenes) {
    AnalyticsFixture f;
    f.w.Make<AnalyticsStart>("AnalyticsStart");
    f.w.Make<SocialSdkInit>("SocialSdkInit");
    f.w.Make<SocialInitControl>("SocialInitControl");
    f.w.Step(2);
    // A later scene's copies.
    f.w.Make<AnalyticsStart>("AnalyticsStart");
    f.w.Make<SocialSdkInit>("SocialSdkInit");
    f.w.Step(2);
    EXPECT_EQ(f.Names(),
              (std::vector<std::string>{"gameAnalytics/initialize", "gameAnalytics/setCustomId",
                                        "social/init", "social/activateApp"}));
    EXPECT_NE(AnalyticsLog::Of()->Recent()[1].find(platform::DeviceStatus::UniqueIdentifier()),
              std::string::npos);
    // Two were made; the later copy must not stay beside the first.
    EXPECT_EQ(f.w.world.FindObjectsOfType<SocialSdkInit>().size(), 1u);
    EXPECT_FALSE(platform::Log::DebugEnabled());

    // The SDK's own screen over the game stops it; the game is back, so is time.
    auto* sdk = static_cast<platform::SocialSdkStandIn*>(platform::SocialSdk::Instance());
    sdk->ReportGameShown(false);
    EXPECT_EQ(platform::Time::TimeScale(), 0.f);
    sdk->ReportGameShown(true);
    EXPECT_EQ(platform::Time::TimeScale(), 1.f);
}

TEST(ServicesStart, ASocialSdkThatFailsToStartOnlyLogs) {
    AnalyticsFixture f;
    // Set before the component exists, because its start-up is what has to meet the failure.
    ServiceSettings::Override("analytics.standIn.socialInitFails", "true");
    f.w.Make<SocialSdkInit>("SocialSdkInit");
    f.w.Step(2);
    // The failed start writes no analytics line at all, neither for the start nor for the
    // activation that would follow it.
    EXPECT_TRUE(f.Names().empty());
    EXPECT_FALSE(platform::SocialSdk::Instance()->IsInitialized());
}

}  // namespace
