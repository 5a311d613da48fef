// The rewarded-ad contract (AdControl, AdMediationControl, AdMediationInit) on a scripted ad
// service: one request, one answer; readiness; the start, its retry and revenue reports.
#include <gtest/gtest.h>

#include "core/LevelData.h"
#include "platform/outside/AnalyticsLog.h"
#include "platform/scene/Time.h"
#include "platform/storage/Prefs.h"
#include "services/AdMediationInit.h"
#include "services/AdsFixture.h"
#include "services/AttributionTracker.h"

namespace {

// Each row gets its own fixture and Requester, so the counts start at zero and no request is
// carried over from the row before.
TEST(RewardedContract, EveryRequestGetsExactlyOneAnswer) {
    // What the service does after the ad is shown, and what the requester must hear.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing: they drive the
        // service through ScriptedAds' own functions.
        void (*service)();
        // The two add up to 1 in every row. In the last two rows a second callback follows the
        // first and must not add another answer.
        int successes, failures;
    };
    const Case cases[] = {
        {"watched, then closed", [] { ScriptedAds::Rewarded(), ScriptedAds::Hidden(); }, 1, 0},
        {"closed early", [] { ScriptedAds::Hidden(); }, 0, 1},
        {"failed to display", [] { ScriptedAds::DisplayFailed(); }, 0, 1},
        {"failed, then hidden", [] { ScriptedAds::DisplayFailed(), ScriptedAds::Hidden(); }, 0, 1},
        {"reward twice", [] { ScriptedAds::Rewarded(), ScriptedAds::Rewarded(); }, 1, 0},
    };
    for (const Case& c : cases) {
        AdsFixture f;
        // Set before the request, since a request without a ready ad fails at once and shows
        // nothing.
        f.ads.ready = true;
        Requester r;
        AdControl::RequestRewarded(r.Success(), r.Failure());
        EXPECT_EQ(f.ads.shows, 1) << c.what;
        EXPECT_EQ(f.ads.shownPlacement, "Rewarded");
        // Checked before the service acts, because the counts at the end cannot tell an answer
        // given too early from one given in time.
        EXPECT_EQ(r.successes + r.failures, 0) << c.what << ": nothing before the ad ends";
        c.service();
        EXPECT_EQ(r.successes, c.successes) << c.what;
        EXPECT_EQ(r.failures, c.failures) << c.what;
        // The request is over after each ending, also in the last row, where the reward comes and
        // the ad is never reported hidden.
        EXPECT_FALSE(f.control->RequestShown());
    }
}

TEST(RewardedContract, NoAdReadyFailsAtOnceAndAsksForOne) {
    AdsFixture f;
    Requester r;
    // Taken after the fixture is built, so that loads asked for during start-up are not counted as
    // the request's own.
    const int loads = f.ads.loads;
    AdControl::RequestRewarded(r.Success(), r.Failure());
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(f.ads.shows, 0);
    EXPECT_EQ(f.loadNotices, std::vector<bool>{false});
    EXPECT_EQ(f.ads.loads, loads + 1);

    // Without a failure action only the listeners hear of it.
    AdControl::RequestRewarded(r.Success(), nullptr);
    // The Requester keeps its counts across both requests, so this is still the one failure of the
    // first; the second adds none.
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(r.successes, 0);
    // The notices add up too: one false for each refused request, with or without a failure
    // action.
    EXPECT_EQ(f.loadNotices, (std::vector<bool>{false, false}));
}

TEST(RewardedContract, ARequestWhileAnAdIsUpFailsAndTheShownOneKeepsItsActions) {
    AdsFixture f;
    f.ads.ready = true;
    Requester first, second;
    AdControl::RequestRewarded(first.Success(), first.Failure());
    // With an ad ready again, the second refusal can only come from the ad already on screen, not
    // from a missing one.
    f.ads.ready = true;  // a service that already has the next ad
    AdControl::RequestRewarded(second.Success(), second.Failure());
    EXPECT_EQ(second.failures, 1);
    EXPECT_EQ(f.ads.shows, 1);
    // The reward and the close belong to the first request. Had the second replaced the stored
    // actions, second.successes would become 1 here.
    ScriptedAds::Rewarded();
    ScriptedAds::Hidden();
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(first.failures, 0);
    EXPECT_EQ(second.successes, 0);
}

TEST(RewardedContract, AnAdClosedWithoutAFailureActionEndsItsRequest) {
    AdsFixture f;
    f.ads.ready = true;
    Requester r;
    AdControl::RequestRewarded(r.Success(), nullptr);
    ScriptedAds::Hidden();
    // There is no action to call on closing, yet the request must still end, or the next one would
    // be refused as if an ad were up.
    EXPECT_FALSE(f.control->RequestShown());
    ScriptedAds::Rewarded();  // a late reward belongs to no request
    EXPECT_EQ(r.successes, 0);
    f.ads.ready = true;
    AdControl::RequestRewarded(r.Success(), nullptr);
    // The count covers both ads: the second request was accepted and not blocked by the first.
    EXPECT_EQ(f.ads.shows, 2);
    ScriptedAds::Rewarded();
    EXPECT_EQ(r.successes, 1);
}

TEST(RewardedContract, WithNoAdServiceInTheGameARequestFails) {
    test::TestWorld w;
    // The listener lists belong to the class and not to an object, so listeners left by an earlier
    // test could still take the request.
    AdControl::RemoveAllListeners();
    Requester r;
    AdControl::RequestRewarded(r.Success(), r.Failure());
    EXPECT_EQ(r.failures, 1);
}

TEST(AdMediationControl, OneRequestShowsOneAdAfterAStartAndAnInitReport) {
    AdsFixture f;                // the service was up at start: attached there
    ScriptedAds::Started(true);  // and told again that it is up
    f.ads.ready = true;
    Requester r;
    AdControl::RequestRewarded(r.Success(), r.Failure());
    EXPECT_EQ(f.ads.shows, 1);
    // Each listener here would show an ad of its own, so attaching at start and again on the
    // report must leave just one.
    EXPECT_EQ(AdControl::OnShowRewarded.Count(), 1u);
}

TEST(AdMediationControl, ReadinessIsAnnouncedEveryOneAndAHalfRealSeconds) {
    AdsFixture f(false);
    EXPECT_FALSE(f.control->ISReadyRewarded());
    f.ads.initialized = true;
    ScriptedAds::Started(true);
    // The number of loads at start is not fixed by this test, only that there is at least one; the
    // checks below compare with this value.
    const int loads = f.ads.loads;
    EXPECT_GE(loads, 1);
    platform::Time::SetTimeScale(0.f);  // the settings pause does not stop it
    f.w.Advance(1.6f);
    EXPECT_EQ(f.ads.loads, loads + 1) << "no ad: asked for one";
    // A periodic check that finds no ad asks for one but raises no notice, not even a false one.
    EXPECT_TRUE(f.loadNotices.empty());
    f.ads.ready = true;
    EXPECT_TRUE(f.control->ISReadyRewarded());
    // 1.6 + 3.1 = 4.7 seconds have now passed, which takes in the checks at 3.0 and 4.5 but not
    // the one at 6.0: two notices of true. With an ad ready neither asks for a load.
    f.w.Advance(3.1f);
    EXPECT_EQ(f.loadNotices, (std::vector<bool>{true, true}));
    EXPECT_EQ(f.ads.loads, loads + 1);
    ScriptedAds::Loaded();
    // A load reported by the service is announced at once, without waiting for the next check.
    EXPECT_EQ(f.loadNotices.size(), 3u);
    platform::Time::SetTimeScale(1.f);

    // Disabled, it stops: no more notices, requests go nowhere.
    f.control->SetEnabled(false);
    // Three seconds would hold two more checks, so an unchanged count shows that they have
    // stopped.
    f.w.Advance(3.f);
    EXPECT_EQ(f.loadNotices.size(), 3u);
    EXPECT_EQ(AdControl::OnShowRewarded.Count(), 0u);
}

TEST(AdMediationControl, AnUsedUpAllowanceMakesNoAdReadyThoughOneIsLoaded) {
    AdsFixture f;
    f.ads.ready = true;
    f.remote->_RWRemainingCount = 0;
    EXPECT_FALSE(f.control->ISReadyRewarded());
    f.w.Advance(1.6f);  // still announced: a button that follows the notice lets it through
    EXPECT_EQ(f.loadNotices, std::vector<bool>{true});
    Requester r;
    AdControl::RequestRewarded(r.Success(), r.Failure());
    // The request does not look at the allowance: with 0 left it still shows the loaded ad. Only
    // ISReadyRewarded says no.
    EXPECT_EQ(f.ads.shows, 1);
    f.remote->_RWRemainingCount = -1;  // driven below zero: counts as allowed again
    // Set again after the shown ad, so that the answer below depends on the allowance alone.
    f.ads.ready = true;
    EXPECT_TRUE(f.control->ISReadyRewarded());
}

TEST(AdMediationInit, StartsTheServiceAndRetriesAFailedStartEveryThreeSeconds) {
    AdsFixture f(false);
    // The override goes in before the component is made, so that its start already finds this key.
    platform::ServiceSettings::Override("ads.sdkKey", "key-from-settings");
    f.w.Make<AdMediationInit>("AdMediationInit");
    // The consent flow answers first (headless: accepted), then releases the start.
    ASSERT_TRUE(test::StepUntil(f.w, [&] { return f.ads.inits == 1; }));
    EXPECT_EQ(f.ads.sdkKey, "key-from-settings");
    EXPECT_FALSE(f.ads.doNotSell);
    // The wait starts anew with each failure. For the first, inits is still 1 after 2.9 seconds
    // and 2 after 3.1; for the second it goes from 2 to 3 in the same way.
    for (int failure = 1; failure <= 2; ++failure) {
        ScriptedAds::Started(false);
        f.w.Advance(2.9f);
        EXPECT_EQ(f.ads.inits, failure);
        f.w.Advance(0.2f);
        EXPECT_EQ(f.ads.inits, failure + 1);
    }
    EXPECT_FALSE(f.control->ISReadyRewarded());
    Requester r;
    AdControl::RequestRewarded(r.Success(), r.Failure());
    EXPECT_EQ(r.failures, 1) << "until it is up every request fails at once";
    f.ads.initialized = true;
    ScriptedAds::Started(true);
    // Longer than one retry wait: a start that succeeded must leave no retry pending, so inits
    // stays at 3.
    f.w.Advance(4.f);
    EXPECT_EQ(f.ads.inits, 3);
}

TEST(AdMediationInit, AScenesSecondCopyLeavesTheListenersAlone) {
    AdsFixture f;
    f.w.Make<AdMediationInit>("First");  // the first one clears what an old run left
    f.w.Step();
    EXPECT_EQ(AdControl::OnLoadRewarded.Count(), 0u);
    AdControl::OnLoadRewarded.Listen([](bool) {}, 1);  // a button of the new scene
    f.w.Make<AdMediationInit>("Second");
    f.w.Step();
    // Had the second copy cleared the lists as well, the new scene's button would be gone and the
    // count 0.
    EXPECT_EQ(AdControl::OnLoadRewarded.Count(), 1u);
}

TEST(AdMediationControl, PaidImpressionsGoToAnalyticsAndAttribution) {
    AdsFixture f;
    ASSERT_TRUE(test::StepUntil(f.w, [&] { return f.remote->isInitCloud; }));  // the gate opens
    f.w.Make<AttributionTracker>("AttributionTracker");
    ScriptedAds::Started(true);  // attribution starts with the ads
    LevelData::Load()->SetLastLevel(3);  // a level of the chapter: stored progress is kept in it
    platform::AnalyticsLog* log = platform::AnalyticsLog::Of();
    // Taken after all start-up steps, so the lines they logged are left out of the comparison.
    const size_t before = log->Recent().size();
    platform::AdEvents::OnRewardedAdRevenuePaidEvent.Raise("unit", nullptr);
    EXPECT_EQ(log->Recent().size(), before) << "no information, nothing sent";

    platform::AdInfo info{"d4df368af2f4f4f2", "REWARDED", "House", "Rewarded", 0.25};
    platform::AdEvents::OnRewardedAdRevenuePaidEvent.Raise("d4df368af2f4f4f2", &info);
    // Three analytics events and one attribution report. It is an ASSERT because the loop below
    // indexes these lines.
    ASSERT_EQ(log->Recent().size(), before + 4);
    const std::string params =
        R"("parameters":{"ad_platform":")" +
        platform::ServiceSettings::GetString("ads.mediationName") +
        R"(","ad_source":"House","ad_unit_name":"d4df368af2f4f4f2","level":3,"ad_format":"REWARDED","value":0.25,"currency":"USD"}})";
    // The same impression goes out under three names, in this order: plain, with the placement,
    // and with placement and level. Only the last two end in _001, and the 3 is the level set
    // above.
    const char* names[] = {"ad_impression", "ad_impression_Rewarded_001",
                           "ad_impression_Rewarded_3__001"};
    for (int i = 0; i < 3; ++i) {
        const std::string& line = log->Recent()[before + i];
        EXPECT_NE(
            line.find(std::string(R"("service":"cloudAnalytics","name":")") + names[i] + "\""),
            std::string::npos)
            << line;
        EXPECT_NE(line.find(params), std::string::npos) << line;
    }
    EXPECT_NE(
        log->Recent().back().find(
            R"("name":"trackAdRevenue","parameters":{"source":")" +
            platform::ServiceSettings::GetString("attribution.adRevenueSource") +
            R"(","revenue":0.25,"currency":"USD","network":"House","unit":"d4df368af2f4f4f2","placement":"Rewarded"})"),
        std::string::npos)
        << log->Recent().back();
}

}  // namespace
