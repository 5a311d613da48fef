// The consent platform stand-in: the geography decides, a test device takes the request's
// debug geography, the form is a real one in the UI (or answered from the settings when no
// one sits at a window), and the state outlives the launch.
#include <gtest/gtest.h>

#include <optional>

#include "platform/outside/ConsentFormView.h"
#include "platform/outside/ConsentStandIn.h"
#include "platform/outside/Device.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "support/OutsideTest.h"

namespace {

using platform::ConsentPlatform;
using platform::ConsentStatus;
using platform::FormError;
using platform::ServiceSettings;

// Catches one answer of the platform. The flag is separate from the error because an empty error
// means success, not that nothing came. The callback captures this, so the Answer must stay in
// place until it has been called.
struct Answer {
    bool came = false;
    std::optional<FormError> error;
    platform::ConsentErrorCallback Callback() {
        return [this](const std::optional<FormError>& e) {
            came = true;
            error = e;
        };
    }
};

class ConsentTest : public ::testing::Test {
protected:
    test::TestWorld w;
    test::FreshServices fresh;
    // Fetched anew on each use: Relaunch drops the instance, and a reference kept across it would
    // dangle.
    ConsentPlatform& cmp() { return ConsentPlatform::Instance(); }

    // Runs one update to its end and returns its error, empty on success. It also checks on every
    // use that the answer never comes inside the call, so callers may finish their own setup after
    // asking.
    std::optional<FormError> Update(platform::ConsentRequestParameters p = {}) {
        Answer a;
        cmp().RequestConsentInfoUpdate(p, a.Callback());
        EXPECT_FALSE(a.came);
        EXPECT_TRUE(test::StepUntil(w, [&] { return a.came; }));
        return a.error;
    }
    // A new launch: the platform reads what it stored.
    void Relaunch() { ConsentPlatform::SetInstanceForTests(nullptr); }
};

TEST_F(ConsentTest, TheGeographyDecidesWhetherConsentIsRequired) {
    struct Case {
        const char* geography;
        ConsentStatus status;
        bool canRequestAds;
        bool formAvailable;
    } cases[] = {
        {"EEA", ConsentStatus::Required, false, true},
        {"US-California", ConsentStatus::NotRequired, true, false},
        {"US-Virginia", ConsentStatus::NotRequired, true, false},
        {"US-Texas", ConsentStatus::NotRequired, true, false},
        {"other", ConsentStatus::NotRequired, true, false},
        {"Atlantis", ConsentStatus::NotRequired, true, false},
    };
    // Both resets are needed: Relaunch drops the state in memory and DeleteAll the stored one.
    // With either left out, the Required of the EEA case could reach the next one, which expects
    // to start from Unknown.
    for (const auto& c : cases) {
        Relaunch();
        platform::PrefsStore::DeleteAll();
        ServiceSettings::Override("consent.geography", c.geography);
        EXPECT_EQ(cmp().GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(Update()) << c.geography;
        EXPECT_EQ(cmp().GetConsentStatus(), c.status) << c.geography;
        EXPECT_EQ(cmp().CanRequestAds(), c.canRequestAds) << c.geography;
        EXPECT_EQ(cmp().IsConsentFormAvailable(), c.formAvailable) << c.geography;
    }
    // A name the platform does not know is treated like a place without consent rules, but leaves
    // a line in the log.
    EXPECT_TRUE(w.Logged("unknown geography 'Atlantis'"));
}

TEST_F(ConsentTest, AListedTestDeviceTakesTheDebugGeography) {
    ServiceSettings::Override("consent.geography", "EEA");
    ServiceSettings::Override("consent.deviceHashedId", "8FA728CB0D0BE7FFED6E9EE09AA407C4");
    platform::ConsentRequestParameters p;
    p.consentDebugSettings.debugGeography = platform::DebugGeography::NotEEA;
    // This id belongs to another device, so the debug geography is ignored and the EEA setting
    // decides.
    p.consentDebugSettings.testDeviceHashedIds = {"0000000000000000000000000000000A"};
    Update(p);
    EXPECT_EQ(cmp().GetConsentStatus(), ConsentStatus::Required) << "not a listed device";
    // One match anywhere in the list is enough. The second update then replaces Required with
    // NotRequired without a relaunch.
    p.consentDebugSettings.testDeviceHashedIds.push_back("8FA728CB0D0BE7FFED6E9EE09AA407C4");
    Update(p);
    EXPECT_EQ(cmp().GetConsentStatus(), ConsentStatus::NotRequired);
}

TEST_F(ConsentTest, HeadlessTheFormIsAnsweredFromTheSettingAndTheAnswerOutlivesTheLaunch) {
    struct Case {
        const char* answer;
        bool personalised;
    } cases[] = {{"accept", true}, {"manage", false}, {"", true}};
    for (const auto& c : cases) {
        Relaunch();
        platform::PrefsStore::DeleteAll();
        ServiceSettings::Override("consent.geography", "EEA");
        // The empty case leaves the setting alone, which tests the default: it answers like
        // "accept", with personalised ads on.
        if (*c.answer) ServiceSettings::Override("consent.headlessAnswer", c.answer);
        Update();
        Answer a;
        cmp().LoadAndShowConsentFormIfRequired(a.Callback());
        ASSERT_TRUE(test::StepUntil(w, [&] { return a.came; })) << c.answer;
        EXPECT_FALSE(a.error);
        EXPECT_EQ(cmp().GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_TRUE(cmp().CanRequestAds());
        // Read straight from the preferences, not through the platform, so this proves that the
        // answer was saved and not just remembered.
        platform::ConsentState stored;
        ASSERT_TRUE(platform::ParseConsentState(
            platform::PrefsStore::GetString(platform::ConsentStandIn::kStateKey), &stored,
            nullptr));
        EXPECT_EQ(stored.personalisedAds, c.personalised) << c.answer;
        // The next launch knows, before and after its update, and asks nothing.
        Relaunch();
        EXPECT_EQ(cmp().GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_TRUE(cmp().CanRequestAds());
        Update();
        EXPECT_EQ(cmp().GetConsentStatus(), ConsentStatus::Obtained);
        Answer again;
        // With consent already given the callback still comes, but no form is built; callers can
        // wait for it either way.
        cmp().LoadAndShowConsentFormIfRequired(again.Callback());
        ASSERT_TRUE(test::StepUntil(w, [&] { return again.came; }));
        EXPECT_EQ(w.world.FindObjectOfType<platform::ConsentFormView>(), nullptr);
        // Clears the answer before the next case. Otherwise "manage" would still be set in the
        // last case, which expects the default and personalised ads on.
        ServiceSettings::Reset();
    }
}

TEST_F(ConsentTest, AtAWindowTheFormWaitsForThePlayersPress) {
    // Without this the device counts as headless and the form would be answered from the settings.
    platform::Device::SetInteractive(true);
    ServiceSettings::Override("consent.geography", "EEA");
    Update();
    Answer a;
    cmp().LoadAndShowConsentFormIfRequired(a.Callback());
    auto* form = w.world.FindObjectOfType<platform::ConsentFormView>();
    ASSERT_NE(form, nullptr);
    w.Step(30);
    EXPECT_FALSE(a.came) << "nothing answers for the player";
    // Manage, switch personalised ads off (they start off), confirm: pressed as a finger would.
    platform::vec2 c;
    w.Step();
    // The press goes in at the button's place on the screen instead of through onClick, so the
    // button has to be visible and reachable for the test to pass.
    ASSERT_TRUE(platform::UiScreenCenter(form->manageButton->GetObject(), &c));
    w.Tap(c.x, c.y);
    EXPECT_FALSE(form->MainPageShown());
    ASSERT_TRUE(platform::UiScreenCenter(form->confirmButton->GetObject(), &c));
    w.Step();
    w.Tap(c.x, c.y);
    // Asserted with no further stepping: the answer is in once the tap is done, while the form
    // itself needs one more step to disappear.
    ASSERT_TRUE(a.came);
    EXPECT_FALSE(a.error);
    EXPECT_EQ(cmp().GetConsentStatus(), ConsentStatus::Obtained);
    w.Step();
    EXPECT_EQ(w.world.FindObjectOfType<platform::ConsentFormView>(), nullptr);

    // The privacy options show the same form again; Accept changes the answer.
    Answer options;
    cmp().ShowPrivacyOptionsForm(options.Callback());
    form = w.world.FindObjectOfType<platform::ConsentFormView>();
    ASSERT_NE(form, nullptr);
    Answer second;
    // Asking while a form is open fails through the second callback and leaves the first request
    // waiting. The form found above stays valid and can still be answered.
    cmp().ShowPrivacyOptionsForm(second.Callback());
    ASSERT_TRUE(test::StepUntil(w, [&] { return second.came; }));
    ASSERT_TRUE(second.error) << "one form at a time";
    ASSERT_TRUE(platform::UiScreenCenter(form->acceptButton->GetObject(), &c));
    w.Tap(c.x, c.y);
    ASSERT_TRUE(options.came);
    platform::ConsentState stored;
    ASSERT_TRUE(platform::ParseConsentState(
        platform::PrefsStore::GetString(platform::ConsentStandIn::kStateKey), &stored, nullptr));
    // The first round confirmed with personalised ads off, so a true here shows that the new
    // answer has overwritten the stored one.
    EXPECT_TRUE(stored.personalisedAds);
}

TEST_F(ConsentTest, OutsideTheEeaThereIsNoFormAndAFailingUpdateSaysSo) {
    ServiceSettings::Override("consent.geography", "US-Texas");
    Update();
    Answer options;
    cmp().ShowPrivacyOptionsForm(options.Callback());
    ASSERT_TRUE(test::StepUntil(w, [&] { return options.came; }));
    ASSERT_TRUE(options.error);
    std::optional<FormError> loadError;
    bool loaded = false;
    // A failed load hands over a null form together with the error. The lambda writes to local
    // variables by reference, so the test waits for it before moving on.
    cmp().LoadConsentForm(
        [&](std::shared_ptr<platform::ConsentForm> f, const std::optional<FormError>& e) {
            loaded = true;
            loadError = e;
            EXPECT_EQ(f, nullptr);
        });
    ASSERT_TRUE(test::StepUntil(w, [&] { return loaded; }));
    EXPECT_TRUE(loadError);

    // The forced error comes back even where no consent is needed, so callers must check for it
    // regardless of geography.
    ServiceSettings::Override("consent.updateError", "true");
    EXPECT_TRUE(Update());
}

TEST_F(ConsentTest, ADamagedStoredStateIsReportedAndThePlayerAskedAgain) {
    // JSON cut off in the middle of a key, as a broken write might leave it. It is stored before
    // the first use of cmp(), because the platform reads its state when it starts.
    platform::PrefsStore::SetString(platform::ConsentStandIn::kStateKey, "{\"version\": 1, \"sta");
    ServiceSettings::Override("consent.geography", "EEA");
    // Unreadable state counts as no state, so the player is asked again instead of being taken to
    // have agreed.
    EXPECT_EQ(cmp().GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_TRUE(w.Logged("stored consent state is damaged"));
    Update();
    EXPECT_EQ(cmp().GetConsentStatus(), ConsentStatus::Required);
}

TEST(ConsentState, ReadsOnlyWhatItWrites) {
    // The two flags differ on purpose: if writing or reading swapped them, the checks below would
    // fail.
    platform::ConsentState s{ConsentStatus::Obtained, true, false};
    platform::ConsentState back;
    ASSERT_TRUE(platform::ParseConsentState(platform::WriteConsentState(s), &back, nullptr));
    EXPECT_EQ(back.status, ConsentStatus::Obtained);
    EXPECT_TRUE(back.answered);
    EXPECT_FALSE(back.personalisedAds);
    // In turn: no text, not an object, no version, another version, a status out of range, a
    // status given as text, and a flag given as a number. Values of the wrong type are rejected,
    // not converted.
    for (const char* bad : {"", "[]", R"({"status": 3})", R"({"version": 2, "status": 3})",
                            R"({"version": 1, "status": 9})", R"({"version": 1, "status": "3"})",
                            R"({"version": 1, "status": 3, "answered": 1})"}) {
        std::string why;
        // Every rejection gives a reason. The pointer for it is optional, and other calls here
        // pass null.
        EXPECT_FALSE(platform::ParseConsentState(bad, &back, &why)) << bad;
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
