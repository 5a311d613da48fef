// The ad mediation stand-in: start, load, show, the house ad on screen and every callback,
// heard through the service's notifications the way the game hears them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/outside/AdsHouseAdView.h"
#include "platform/outside/AdsStandIn.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Time.h"
#include "support/OutsideTest.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

constexpr const char* kUnit = "d4df368af2f4f4f2";
const std::string kKey(AdsStandIn::kSdkKeyLength, 'k');

// Every callback of the service, in the order it came, with the frame it came in.
struct Heard {
    std::vector<std::string> calls;
    std::vector<int64_t> frames;
    // Holds copies of the revenue details, so a test can still read them after the callback has
    // returned and the ad is gone.
    std::vector<AdInfo> revenue;
    void Add(std::string s) {
        calls.push_back(std::move(s));
        frames.push_back(Time::FrameCount());
    }
    Heard() {
        AdEvents::OnSdkInitializedEvent.Listen(
            [this](const AdSdkConfiguration& c) {
                Add(c.isSuccessfullyInitialized ? "init ok" : "init failed");
            },
            kListenKey);
        AdEvents::OnRewardedAdLoadedEvent.Listen(
            [this](const std::string&, const AdInfo&) { Add("loaded"); }, kListenKey);
        AdEvents::OnRewardedAdLoadFailedEvent.Listen(
            [this](const std::string&, const AdErrorInfo& e) { Add("load failed " + e.message); },
            kListenKey);
        AdEvents::OnRewardedAdDisplayedEvent.Listen(
            [this](const std::string&, const AdInfo&) { Add("displayed"); }, kListenKey);
        AdEvents::OnRewardedAdRevenuePaidEvent.Listen(
            [this](const std::string&, const AdInfo* info) {
                // The call is recorded before the null check, so a payment without details still
                // shows up in calls while revenue stays one entry shorter.
                Add("revenue");
                if (info) revenue.push_back(*info);
            },
            kListenKey);
        AdEvents::OnRewardedAdReceivedRewardEvent.Listen(
            [this](const std::string&, const AdReward&, const AdInfo&) { Add("reward"); },
            kListenKey);
        AdEvents::OnRewardedAdHiddenEvent.Listen(
            [this](const std::string&, const AdInfo&) { Add("hidden"); }, kListenKey);
        AdEvents::OnRewardedAdFailedToDisplayEvent.Listen(
            [this](const std::string&, const AdErrorInfo&, const AdInfo&) {
                Add("display failed");
            },
            kListenKey);
        AdEvents::OnRewardedAdClickedEvent.Listen(
            [this](const std::string&, const AdInfo&) { Add("clicked"); }, kListenKey);
    }
    // The listeners capture this and the events outlive the object, so every Listen in the
    // constructor needs its Unlisten here. One left behind would call into a destroyed Heard
    // during the next test.
    ~Heard() {
        AdEvents::OnSdkInitializedEvent.Unlisten(kListenKey);
        AdEvents::OnRewardedAdLoadedEvent.Unlisten(kListenKey);
        AdEvents::OnRewardedAdLoadFailedEvent.Unlisten(kListenKey);
        AdEvents::OnRewardedAdDisplayedEvent.Unlisten(kListenKey);
        AdEvents::OnRewardedAdRevenuePaidEvent.Unlisten(kListenKey);
        AdEvents::OnRewardedAdReceivedRewardEvent.Unlisten(kListenKey);
        AdEvents::OnRewardedAdHiddenEvent.Unlisten(kListenKey);
        AdEvents::OnRewardedAdFailedToDisplayEvent.Unlisten(kListenKey);
        AdEvents::OnRewardedAdClickedEvent.Unlisten(kListenKey);
    }
    // One key serves all nine events, because each event keeps its own listeners; the same value
    // must be used to add and to remove.
    static constexpr uint64_t kListenKey = 0xad5;
};

struct StandInFixture {
    // The members are already built when this body runs, so the overrides land on the fresh
    // services. The times fit the steps used below: a load takes 0.5 s and LoadReady waits 0.6 s,
    // an ad runs 1 s and the watched-ad test waits 1.1 s. With "never", an ad stays up until a
    // button is pressed.
    StandInFixture() {
        ServiceSettings::Override("ads.standIn.initDelaySeconds", "0");
        ServiceSettings::Override("ads.standIn.loadDelaySeconds", "0.5");
        ServiceSettings::Override("ads.standIn.adSeconds", "1");
        ServiceSettings::Override("ads.standIn.autoClose", "never");
        ads = AdsStandIn::Of();
    }

    // Callbacks do not come inside the call that causes them. With a start delay of 0, the single
    // step at the end is enough to deliver the result, good or bad.
    void Start(const std::string& key = kKey) {
        ads->SetInvokeEventsOnMainThread(true);
        ads->SetSdkKey(key);
        ads->InitializeSdk();
        w.Step();
    }
    // The assertion leaves only this helper, not the test that called it, so a failed load also
    // shows as follow-on failures in the caller.
    void LoadReady() {
        ads->LoadRewardedAd(kUnit);
        w.Advance(0.6f);
        ASSERT_TRUE(ads->IsRewardedAdReady(kUnit));
    }
    // Returns null when no ad is up, so it also tells whether one is still on screen. Look the
    // view up again after anything that may close the ad.
    AdsHouseAdView* View() {
        Object* shown = ads->ShownAd();
        return shown ? shown->GetComponentInChildren<AdsHouseAdView>() : nullptr;
    }

    // Declaration order matters: the fresh services come before the world that uses them, and
    // heard is destroyed before both, so nothing is recorded while the world is torn down.
    test::FreshServices fresh;
    test::TestWorld w;
    Heard heard;
    AdsStandIn* ads = nullptr;
};

TEST(AdsStandIn, StartsWithAGoodKeyAndFailsTheConfiguredStartsFirst) {
    StandInFixture f;
    f.Start("short");
    EXPECT_EQ(f.heard.calls, (std::vector<std::string>{"init failed"}));
    EXPECT_FALSE(f.ads->IsInitialized());

    // The count covers every start so far, including the one with the short key. Attempt 1 failed
    // on its key, attempt 2 is still within the 2 failures, and attempt 3 succeeds.
    ServiceSettings::Override("ads.standIn.initFailures", "2");
    f.ads->SetSdkKey(kKey);
    f.ads->InitializeSdk();  // the second start: still one of the failing ones
    EXPECT_EQ(f.heard.calls.size(), 1u) << "never inside the call";
    f.w.Step();
    f.ads->InitializeSdk();
    f.w.Step();
    EXPECT_EQ(f.heard.calls, (std::vector<std::string>{"init failed", "init failed", "init ok"}));
    EXPECT_TRUE(f.ads->IsInitialized());
    EXPECT_EQ(f.ads->InitAttempts(), 3);
}

TEST(AdsStandIn, LoadsAfterItsDelayAndFillsByTheFillRate) {
    StandInFixture f;
    f.ads->LoadRewardedAd(kUnit);  // before the start
    f.w.Step();
    EXPECT_EQ(f.heard.calls.back(), "load failed the service has not started");
    f.Start();
    f.ads->LoadRewardedAd(kUnit);
    // The repeated request is absorbed by the load already running, which is why "loaded" is
    // counted once further down.
    f.ads->LoadRewardedAd(kUnit);  // one load at a time
    f.w.Advance(0.4f);
    EXPECT_FALSE(f.ads->IsRewardedAdReady(kUnit));
    f.w.Advance(0.2f);
    EXPECT_TRUE(f.ads->IsRewardedAdReady(kUnit));
    EXPECT_EQ(std::count(f.heard.calls.begin(), f.heard.calls.end(), "loaded"), 1);

    // kUnit already holds a ready ad at this point, so the empty fill is tried on another unit.
    ServiceSettings::Override("ads.standIn.fillRate", "0");
    f.ads->LoadRewardedAd("0123456789abcdef");
    f.w.Advance(0.6f);
    EXPECT_EQ(f.heard.calls.back(), "load failed No Fill");
    EXPECT_FALSE(f.ads->IsRewardedAdReady("0123456789abcdef"));
}

TEST(AdsStandIn, AWatchedAdPausesAndMutesPaysAtTheEndAndGivesBothBack) {
    StandInFixture f;
    f.Start();
    f.LoadReady();
    Time::SetTimeScale(0.5f);  // whatever the game had is what it gets back
    // Drops "init ok" and "loaded", so the exact comparison below covers the show alone.
    f.heard.calls.clear();
    f.ads->ShowRewardedAd(kUnit, "Rewarded");
    AdsHouseAdView* view = f.View();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(f.ads->IsRewardedAdReady(kUnit)) << "a shown ad is used up";
    // Time and sound stop inside the show call itself, before any frame has run, while the
    // callbacks wait for the next step.
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(AudioMixer::Main()->Muted());
    EXPECT_EQ(AudioMixer::Main()->GroupGain(AudioGroup::Music), 0.f);
    f.w.Step();
    // Revenue is paid when the ad appears, not when it ends; only the reward waits for the end.
    EXPECT_EQ(f.heard.calls, (std::vector<std::string>{"displayed", "revenue"}));
    ASSERT_EQ(f.heard.revenue.size(), 1u);
    EXPECT_EQ(f.heard.revenue[0].placement, "Rewarded");
    EXPECT_EQ(f.heard.revenue[0].adUnitIdentifier, kUnit);
    EXPECT_GT(f.heard.revenue[0].revenue, 0.0);
    EXPECT_FALSE(view->closeButton->GetObject()->ActiveSelf());

    f.w.Advance(1.1f);  // the countdown runs on unscaled time while the game stands still
    EXPECT_EQ(f.heard.calls.back(), "reward");
    EXPECT_TRUE(view->closeButton->GetObject()->ActiveInHierarchy());
    EXPECT_EQ(Time::TimeScale(), 0.f) << "the ad stays up until it is closed";
    f.w.Advance(2.f);
    EXPECT_EQ(f.heard.calls.back(), "reward");

    view->closeButton->onClick.Invoke();
    f.w.Step();
    EXPECT_EQ(f.heard.calls.back(), "hidden");
    EXPECT_EQ(f.ads->ShownAd(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(AudioMixer::Main()->Muted());
    // The ad handed back the 0.5 this test had set, so the normal scale is restored by hand for
    // the tests that expect 1.
    Time::SetTimeScale(1.f);
}

TEST(AdsStandIn, ClosingBeforeTheEndEarnsNothing) {
    StandInFixture f;
    f.Start();
    f.LoadReady();
    f.heard.calls.clear();
    f.ads->ShowRewardedAd(kUnit, "Rewarded");
    f.w.Advance(0.5f);
    // A click neither closes the ad nor earns anything: the view must still be found on the next
    // line for the skip button to be pressed.
    f.View()->installButton->onClick.Invoke();
    f.View()->skipButton->onClick.Invoke();
    // Runs well past the 1 s end of the ad, so a reward arriving late would be caught.
    f.w.Advance(2.f);
    EXPECT_EQ(f.heard.calls,
              (std::vector<std::string>{"displayed", "revenue", "clicked", "hidden"}));
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST(AdsStandIn, HeadlessTheAdClosesItselfAtTheEndOrEarlyWhenAsked) {
    struct Case {
        const char* closeAfter;
        std::vector<std::string> expected;
    };
    // A negative time means no early close. 0.4 s falls before the 1 s end and loses the reward,
    // while 5 s is cut down to the end and keeps it.
    const Case cases[] = {
        {"-1", {"displayed", "revenue", "reward", "hidden"}},
        {"0.4", {"displayed", "revenue", "hidden"}},
        {"5", {"displayed", "revenue", "reward", "hidden"}},  // later than the end: at the end
    };
    for (const Case& c : cases) {
        StandInFixture f;
        // Replaces the "never" that the fixture's constructor has just set, so it has to come
        // after the fixture is built.
        ServiceSettings::Override("ads.standIn.autoClose", "headless");
        ServiceSettings::Override("ads.standIn.closeAfterSeconds", c.closeAfter);
        f.Start();
        f.LoadReady();
        f.heard.calls.clear();
        f.ads->ShowRewardedAd(kUnit, "Rewarded");
        f.w.Advance(1.5f);
        EXPECT_EQ(f.heard.calls, c.expected) << "close after " << c.closeAfter;
        EXPECT_EQ(f.ads->ShownAd(), nullptr);
        EXPECT_EQ(Time::TimeScale(), 1.f);
    }
}

TEST(AdsStandIn, AShowThatCannotHappenReportsADisplayFailure) {
    StandInFixture f;
    f.Start();
    f.ads->ShowRewardedAd(kUnit, "Rewarded");  // nothing loaded
    f.w.Step();
    EXPECT_EQ(f.heard.calls.back(), "display failed");

    ServiceSettings::Override("ads.standIn.displayFails", "true");
    // LoadReady leaves "loaded" as the last call, so the "display failed" checked below belongs to
    // this second show and not to the first one.
    f.LoadReady();
    f.ads->ShowRewardedAd(kUnit, "Rewarded");
    f.w.Step();
    EXPECT_EQ(f.heard.calls.back(), "display failed");
    EXPECT_EQ(f.ads->ShownAd(), nullptr);
    // A failed display uses up the loaded ad, so another load is needed before trying again.
    EXPECT_FALSE(f.ads->IsRewardedAdReady(kUnit));
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST(AdsStandIn, AnAdTakenAwayWithItsWorldGivesTimeAndSoundBack) {
    {
        StandInFixture f;
        f.Start();
        f.LoadReady();
        f.ads->ShowRewardedAd(kUnit, "Rewarded");
        EXPECT_EQ(Time::TimeScale(), 0.f);
    }
    // Checked after the fixture is gone: nobody closed the ad, so only the teardown can have put
    // the scale back to 1.
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

}  // namespace
