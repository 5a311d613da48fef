/*
 * Answers the game's consent questions locally. RequestConsentInfoUpdate settles the region and
 * the status from settings and the stored answer; the load and show calls then act on those two
 * values. An answer, from a form in the scene or from a setting when nobody is at a window, ends
 * in Answer, which saves the state and completes the waiting callback. Other results are queued on
 * ThreadDispatcher together with a shared alive flag, so a result that arrives after the platform
 * is destroyed is dropped.
 */
#include "platform/outside/ConsentStandIn.h"

#include <algorithm>
#include <cctype>

#include "platform/outside/ConsentFormView.h"
#include "platform/outside/Device.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/outside/ThreadDispatcher.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"

namespace platform {

namespace {

// toupper is undefined for negative values, so each char goes through unsigned char first.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The setting's geography is the EEA; anything that is not one of the five names is reported
// and counts as "other".
bool GeographyIsEea() {
    const std::string g = ServiceSettings::GetString("consent.geography", "other");
    if (g == "EEA") return true;
    if (g != "US-California" && g != "US-Virginia" && g != "US-Texas" && g != "other")
        Log::Warning("consent: unknown geography '" + g +
                     "' (EEA, US-California, US-Virginia, US-Texas, other): counted as other");
    return false;
}

// The game may keep this form longer than the platform that made it. It therefore shares the alive
// flag and does nothing, not even calling `dismissed`, once the owner is gone.
class StandInForm : public ConsentForm {
public:
    StandInForm(ConsentStandIn* owner, std::shared_ptr<bool> alive)
        : owner_(owner), alive_(std::move(alive)) {}
    void Show(ConsentErrorCallback dismissed) override {
        if (*alive_) owner_->ShowForm(false, std::move(dismissed));
    }

private:
    ConsentStandIn* owner_;
    std::shared_ptr<bool> alive_;
};

}  // namespace

ConsentStandIn::ConsentStandIn() {
    const std::string stored = PrefsStore::GetString(kStateKey);
    std::string why;
    if (!stored.empty() && !ParseConsentState(stored, &state_, &why)) {
        Log::Warning("consent: the stored consent state is damaged (" + why +
                     "); the player will be asked again");
        // Goes back to the defaults, whatever the failed parse left in state_.
        state_ = ConsentState{};
    }
    // The region itself is not in the stored state. An update yields Required or Obtained only for
    // the EEA, so the region is read back from the status until the next update settles it.
    inEea_ = state_.status == ConsentStatus::Required || state_.status == ConsentStatus::Obtained;
}

// Also runs at exit, when no world may be left: it touches nothing of the scene.
ConsentStandIn::~ConsentStandIn() {
    *alive_ = false;
}

void ConsentStandIn::Post(ConsentErrorCallback done, std::optional<FormError> error) {
    ThreadDispatcher::Ensure();
    // Captures the flag and not `this`: the flag outlives the platform, so it can still be read
    // after the destructor has cleared it.
    ThreadDispatcher::AddAction([alive = alive_, done = std::move(done), error = std::move(error)] {
        if (*alive && done) done(error);
    });
}

void ConsentStandIn::Save() const {
    PrefsStore::SetString(kStateKey, WriteConsentState(state_));
}

void ConsentStandIn::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              ConsentErrorCallback done) {
    // A failed update leaves the status, the region and the stored state as they were.
    if (ServiceSettings::GetBool("consent.updateError", false)) {
        Post(std::move(done), FormError{1, "the consent information could not be updated"});
        return;
    }
    bool eea = GeographyIsEea();
    // A listed test device takes the request's debug geography.
    const ConsentDebugSettings& debug = parameters.consentDebugSettings;
    // An empty identifier never makes a test device, even when the request lists an empty one.
    // Both sides are upper-cased, so "ab12" matches "AB12".
    const std::string self = Upper(ServiceSettings::GetString("consent.deviceHashedId"));
    const bool testDevice =
        !self.empty() &&
        std::any_of(debug.testDeviceHashedIds.begin(), debug.testDeviceHashedIds.end(),
                    [&](const std::string& id) { return Upper(id) == self; });
    // Disabled keeps the geography of the setting. With the setting "other", a listed device and
    // debug geography EEA, eea turns true and an unanswered player gets Required.
    if (testDevice && debug.debugGeography != DebugGeography::Disabled)
        eea = debug.debugGeography == DebugGeography::EEA;
    inEea_ = eea;
    // `answered` survives a change of region: a player who answered in the EEA gets NotRequired
    // elsewhere and Obtained again on return, without a second form.
    state_.status = !eea              ? ConsentStatus::NotRequired
                    : state_.answered ? ConsentStatus::Obtained
                                      : ConsentStatus::Required;
    Save();
    Post(std::move(done), std::nullopt);
}

bool ConsentStandIn::CanRequestAds() const {
    return state_.status == ConsentStatus::NotRequired || state_.status == ConsentStatus::Obtained;
}

// Goes by the region and not the status, so the form stays available after the answer, for
// changing it.
bool ConsentStandIn::IsConsentFormAvailable() const {
    return inEea_;
}

void ConsentStandIn::LoadAndShowConsentFormIfRequired(ConsentErrorCallback done) {
    if (state_.status != ConsentStatus::Required) {
        Post(std::move(done), std::nullopt);
        return;
    }
    ShowForm(false, std::move(done));
}

// Hands over either a form or an error, not both. Nothing enters the scene here; that waits until
// the form's Show.
void ConsentStandIn::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, const std::optional<FormError>&)> done) {
    std::shared_ptr<ConsentForm> form;
    std::optional<FormError> error;
    if (inEea_)
        form = std::make_shared<StandInForm>(this, alive_);
    else
        error = FormError{2, "no consent form is available for this region"};
    ThreadDispatcher::Ensure();
    ThreadDispatcher::AddAction(
        [alive = alive_, done = std::move(done), form = std::move(form), error = std::move(error)] {
            if (*alive && done) done(form, error);
        });
}

void ConsentStandIn::ShowPrivacyOptionsForm(ConsentErrorCallback done) {
    if (!inEea_) {
        Post(std::move(done), FormError{2, "privacy options are not required for this region"});
        return;
    }
    ShowForm(true, std::move(done));
}

// Every way to the form meets here: the required form, a loaded form's Show and the privacy
// options. `done` is kept in formDone_ until Answer, except on failure, when it is posted with an
// error at once.
void ConsentStandIn::ShowForm(bool privacyOptions, ConsentErrorCallback done) {
    if (form_) {
        Post(std::move(done), FormError{3, "a consent form is already showing"});
        return;
    }
    if (!Device::Interactive()) {
        const std::string answer = ServiceSettings::GetString("consent.headlessAnswer", "accept");
        if (answer != "show") {
            if (answer != "accept" && answer != "manage")
                Log::Warning("consent: unknown consent.headlessAnswer '" + answer +
                             "' (accept, manage, show): accepting");
            formDone_ = std::move(done);
            // Only "manage" refuses personalised ads; "accept" and unknown values allow them.
            const bool personalised = answer != "manage";
            ThreadDispatcher::Ensure();
            // Answers through the dispatcher, so here too the callback runs after this call has
            // handed over its work and not inside it.
            ThreadDispatcher::AddAction([this, alive = alive_, personalised] {
                if (*alive) Answer(personalised);
            });
            return;
        }
    }
    World* world = World::Current();
    Object* root =
        world ? world->Instantiate(kFormTemplate, vec3(0.f), quat(1.f, 0.f, 0.f, 0.f)) : nullptr;
    ConsentFormView* view = root ? root->GetComponentInChildren<ConsentFormView>(true) : nullptr;
    if (!view) {
        // A template without the view could never be answered, so its object is removed before the
        // error is reported.
        if (root) Destroy(root);
        Post(std::move(done), FormError{4, "the consent form could not be shown"});
        return;
    }
    // The form has to outlive a scene change, or the callback in formDone_ would wait for an
    // answer that cannot come.
    world->KeepAcrossScenes(root);
    form_ = root;
    formDone_ = std::move(done);
    view->ShowMainPage(privacyOptions);
    view->onAnswer = [this, alive = alive_](bool personalised) {
        if (*alive) Answer(personalised);
    };
}

// Common end of the form and the headless answer. The state is updated and saved first, so
// CanRequestAds already returns true when the callback runs.
void ConsentStandIn::Answer(bool personalisedAds) {
    state_.answered = true;
    state_.personalisedAds = personalisedAds;
    state_.status = ConsentStatus::Obtained;
    // Into the store now; the end of this frame hands it to the writer thread, so the frame
    // does not wait for the disk.
    Save();
    if (Object* f = form_.Get()) Destroy(f);
    form_ = nullptr;
    Log::Info(std::string("consent: the player answered the form (personalised ads ") +
              (personalisedAds ? "allowed" : "refused") + ")");
    // Takes the callback out of the member before calling it, so it may show another form and set
    // formDone_ anew.
    ConsentErrorCallback done = std::move(formDone_);
    formDone_ = nullptr;
    if (done) done(std::nullopt);
}

void ConsentStandIn::Reset() {
    state_ = ConsentState{};
    inEea_ = false;
    // Deletes the entry instead of saving an empty state, so the next start finds nothing stored.
    PrefsStore::DeleteKey(kStateKey);
}

}  // namespace platform
