// The consent flow against a scripted consent platform: when the ad start is released (once,
// on the main thread, through the dispatcher), what its subscribers hear, and what the
// request asks for.
#include <gtest/gtest.h>

#include <thread>

#include "platform/outside/Consent.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/outside/ThreadDispatcher.h"
#include "platform/storage/Prefs.h"
#include "services/GdprManager.h"
#include "support/OutsideTest.h"

namespace {

using platform::ConsentStatus;
using platform::FormError;

// A consent platform that answers as told, later (through the dispatcher), like a real one.
class ScriptedConsent : public platform::ConsentPlatform {
public:
    // An empty optional reports success; a filled one is the failure passed to the callback.
    std::optional<FormError> updateError, formError;
    ConsentStatus status = ConsentStatus::Required;
    bool canRequestAds = false;
    // What the player's answer to the form leaves.
    bool canRequestAdsAfterForm = true;
    int updates = 0, formShows = 0;
    platform::ConsentRequestParameters lastRequest;

    // The request is recorded during the call and only the answer waits for the dispatcher. Tests
    // can therefore read lastRequest right after Init, without stepping a frame.
    void RequestConsentInfoUpdate(const platform::ConsentRequestParameters& p,
                                  platform::ConsentErrorCallback done) override {
        ++updates;
        lastRequest = p;
        Later(std::move(done), updateError);
    }
    // The player's answer takes effect inside the queued action, just before the callback. Code
    // that asks CanRequestAds() from the callback sees the new answer, and code that asks earlier
    // still sees the old one.
    void LoadAndShowConsentFormIfRequired(platform::ConsentErrorCallback done) override {
        ++formShows;
        // The action reads formError and canRequestAdsAfterForm when it runs, not when it is
        // queued, so this object must still exist by then.
        platform::ThreadDispatcher::AddAction([this, done = std::move(done)] {
            canRequestAds = canRequestAdsAfterForm;
            done(formError);
        });
    }
    bool CanRequestAds() const override { return canRequestAds; }
    ConsentStatus GetConsentStatus() const override { return status; }
    bool IsConsentFormAvailable() const override { return false; }
    void LoadConsentForm(std::function<void(std::shared_ptr<platform::ConsentForm>,
                                            const std::optional<FormError>&)>) override {}
    void ShowPrivacyOptionsForm(platform::ConsentErrorCallback) override {}
    void Reset() override {}

private:
    // The error is copied here, so changing updateError after the request does not alter an answer
    // already queued.
    void Later(platform::ConsentErrorCallback done, std::optional<FormError> e) {
        platform::ThreadDispatcher::Ensure();
        platform::ThreadDispatcher::AddAction([done = std::move(done), e] { done(e); });
    }
};

class GdprFlowTest : public ::testing::Test {
protected:
    test::TestWorld w;
    test::FreshServices fresh;
    ScriptedConsent cmp;
    int released = 0;
    bool releasedOnMain = true;

    GdprFlowTest() { platform::ConsentPlatform::SetInstanceForTests(&cmp); }
    // The destructor body runs before the members are destroyed, so the shared pointer is cleared
    // while cmp still exists.
    ~GdprFlowTest() override { platform::ConsentPlatform::SetInstanceForTests(nullptr); }

    // Call this on the test's own thread: the id taken here is what each release is compared with.
    // One release on another thread leaves releasedOnMain false for the rest of the test.
    std::function<void()> Continuation() {
        const auto main = std::this_thread::get_id();
        return [this, main] {
            ++released;
            releasedOnMain &= std::this_thread::get_id() == main;
        };
    }
};

TEST_F(GdprFlowTest, TheAdStartIsReleasedOnceWhenAdsMayBeRequestedOrThePlatformFailed) {
    // The expected count is 0 or 1 and serves three checks: the continuation, the subscriber and
    // IsInitialized(). In "form answered" ads start as not allowed and the form's action allows
    // them, giving 1. In "form dismissed" there is neither an error nor a permission, giving 0.
    struct Case {
        const char* name;
        std::optional<FormError> updateError, formError;
        bool canRequestAtOnce, canRequestAfterForm;
        int released;
    } cases[] = {
        {"update failed", FormError{1, "offline"}, std::nullopt, false, false, 1},
        {"ads allowed at once", std::nullopt, std::nullopt, true, true, 1},
        {"form answered", std::nullopt, std::nullopt, false, true, 1},
        {"form failed", std::nullopt, FormError{2, "no form"}, false, false, 1},
        {"form dismissed, still no ads", std::nullopt, std::nullopt, false, false, 0},
    };
    for (const auto& c : cases) {
        // Each row needs a flow that has not ended, because after the end a subscriber runs at
        // once and another Init releases nothing.
        GdprManager::ResetForTests();
        released = 0;
        cmp.updateError = c.updateError;
        cmp.formError = c.formError;
        cmp.canRequestAds = c.canRequestAtOnce;
        cmp.canRequestAdsAfterForm = c.canRequestAfterForm;
        int subscribers = 0;
        GdprManager::SubscribeOnInitialize([&] { ++subscribers; });
        GdprManager* gdpr = GdprManager::Instance();
        ASSERT_NE(gdpr, nullptr);
        gdpr->Init(Continuation());
        // This holds even where the update fails or ads are already allowed, because the
        // platform's answer is still queued.
        EXPECT_EQ(released, 0) << c.name << ": never inside Init";
        // Up to two answers pass through the dispatcher in turn, first the update's and then the
        // form's, so several frames are stepped.
        w.Step(10);
        EXPECT_EQ(released, c.released) << c.name;
        EXPECT_EQ(subscribers, c.released) << c.name;
        EXPECT_EQ(GdprManager::IsInitialized(), c.released == 1) << c.name;
        EXPECT_TRUE(releasedOnMain);
        // The old manager is destroyed and a frame stepped before the next row asks for its own
        // instance.
        platform::Destroy(gdpr->GetObject());
        w.Step();
    }
}

TEST_F(GdprFlowTest, TheLastContinuationBeforeTheEndIsTheOneReleasedAndLateSubscribersRunAtOnce) {
    cmp.canRequestAds = true;
    int first = 0;
    GdprManager* gdpr = GdprManager::Instance();
    gdpr->Init([&] { ++first; });
    // No frame has run since the first Init, so the flow is still open and this continuation
    // replaces the first one.
    gdpr->Init(Continuation());
    w.Step(10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(released, 1);
    // After the end: a new Init releases nothing more; a subscriber runs at once.
    gdpr->Init(Continuation());
    w.Step(10);
    EXPECT_EQ(released, 1);
    bool ran = false;
    // No step follows, so the subscriber has to run inside the call itself.
    GdprManager::SubscribeOnInitialize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(GdprFlowTest, TheRequestIsForAnAdultWithTheTestDeviceOutsideTheEea) {
    platform::ServiceSettings::Override("consent.testDeviceHashedId",
                                        "0123456789ABCDEF0123456789ABCDEF");
    // The continuation is empty and no frame is stepped: the checks below, log lines included,
    // cover only what Init does before it returns.
    GdprManager::Instance()->Init({});
    EXPECT_FALSE(cmp.lastRequest.tagForUnderAgeOfConsent);
    EXPECT_EQ(cmp.lastRequest.consentDebugSettings.debugGeography,
              platform::DebugGeography::NotEEA);
    EXPECT_EQ(cmp.lastRequest.consentDebugSettings.testDeviceHashedIds,
              (std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_TRUE(w.Logged("CMPLOG : 2"));
    EXPECT_TRUE(w.Logged("CMPLOG : 3"));
    // An identifier of the wrong shape is left out, with a warning.
    platform::ServiceSettings::Override("consent.testDeviceHashedId", "0123456789abcdef");
    // The same manager must send a second request, or lastRequest would still hold the first
    // identifier. This one fails twice over, with 16 characters instead of 32 and lowercase
    // letters.
    GdprManager::Instance()->Init({});
    EXPECT_TRUE(cmp.lastRequest.consentDebugSettings.testDeviceHashedIds.empty());
    EXPECT_TRUE(w.Logged("is not 32 uppercase hexadecimal characters"));
}

TEST_F(GdprFlowTest, TheDoNotSellChoiceIsStoredAndReadBack) {
    EXPECT_FALSE(GdprManager::IsDoNotSell());
    GdprManager::SetIsDoNotSell(true);
    EXPECT_EQ(platform::PrefsStore::GetInt(GdprManager::kDoNotSellKey), 1);
    GdprManager::SetIsDoNotSell(false);
    EXPECT_EQ(platform::PrefsStore::GetInt(GdprManager::kDoNotSellKey), 0);
    // A new launch reads it.
    platform::PrefsStore::SetInt(GdprManager::kDoNotSellKey, 1);
    // The 1 was written straight to the store, behind the manager's back. After the reset it has
    // to win over the false set earlier.
    GdprManager::ResetForTests();
    EXPECT_TRUE(GdprManager::IsDoNotSell());
}

TEST_F(GdprFlowTest, TheManagerIsOneObjectKeptAcrossScenes) {
    GdprManager* a = GdprManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetObject()->Name(), "GdprManager");
    EXPECT_EQ(GdprManager::Instance(), a);
    std::string err;
    // Loading replaces the scene while the manager exists; the pointer comparison below shows that
    // it is neither destroyed nor made a second time.
    ASSERT_TRUE(w.world.LoadSceneFile(RAILSHOT_SOURCE_DIR "/tests/app/data/Smoke.json", &err));
    EXPECT_EQ(GdprManager::Instance(), a);
}

}  // namespace
