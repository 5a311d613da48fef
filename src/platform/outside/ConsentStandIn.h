#pragma once
// The local stand-in of the consent management platform.
//
// Settings: "consent.geography" (EEA, US-California, US-Virginia, US-Texas, other) says where
// the device is; "consent.deviceHashedId" is this device's hashed identifier, which makes it a
// test device when a request lists it (the request's debug geography then applies);
// "consent.headlessAnswer" answers the form when no person is at a window: "accept" (the
// default), "manage" (confirm the choices with personalised ads off) or "show" (show the form
// and wait, for the bot); "consent.updateError" makes the information update fail.
//
// In the EEA consent is required until the player answers the form (the form then stays
// available as privacy options); elsewhere it is not required. Ads may be requested once
// consent is obtained or not required. The state is kept in the preferences store under
// "ConsentPlatform.state"; a damaged entry is reported and the platform starts afresh.
#include <memory>

#include "platform/outside/Consent.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

class ConsentStandIn : public ConsentPlatform {
public:
    static constexpr const char* kStateKey = "ConsentPlatform.state";
    static constexpr const char* kFormTemplate = "outside/ConsentForm";

    ConsentStandIn();
    ~ConsentStandIn() override;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  ConsentErrorCallback done) override;
    void LoadAndShowConsentFormIfRequired(ConsentErrorCallback done) override;
    bool CanRequestAds() const override;
    ConsentStatus GetConsentStatus() const override { return state_.status; }
    bool IsConsentFormAvailable() const override;
    void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm> form,
                                            const std::optional<FormError>& error)>
                             done) override;
    void ShowPrivacyOptionsForm(ConsentErrorCallback done) override;
    void Reset() override;

    // The form on screen, or nullptr.
    Object* ShownForm() const { return form_.Get(); }
    // Whether the geography of this device (after a request's debug settings) is the EEA.
    bool InEea() const { return inEea_; }

    // Shows the form and completes `done` once answered (public for the loaded form).
    void ShowForm(bool privacyOptions, ConsentErrorCallback done);

private:
    void Post(ConsentErrorCallback done, std::optional<FormError> error);
    void Answer(bool personalisedAds);
    void Save() const;

    ConsentState state_;
    bool inEea_ = false;
    Ref<Object> form_;
    ConsentErrorCallback formDone_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
