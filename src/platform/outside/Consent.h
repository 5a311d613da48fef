#pragma once
// The consent management platform: it knows whether the law asks this player for consent,
// shows its consent form where it does, and tells whether ads may be requested. Every
// completion runs on the main thread (through the ThreadDispatcher), never inside the call
// that started it.
//
// The stand-in (ConsentStandIn) decides by the setting "consent.geography" (EEA,
// US-California, US-Virginia, US-Texas, other): in the EEA the player is asked with a real
// form in the game's UI; elsewhere consent is not required. Its state persists across
// launches in the preferences store.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
// Debug geographies of the request (they apply to listed test devices only).
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2, RegulatedUsState = 3, Other = 4 };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

using ConsentErrorCallback = std::function<void(const std::optional<FormError>& error)>;

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    virtual void Show(ConsentErrorCallback dismissed) = 0;
};

class ConsentPlatform {
public:
    virtual ~ConsentPlatform() = default;

    // The platform in use: the stand-in unless another one was installed.
    static ConsentPlatform& Instance();
    // Tests: installs a platform (nullptr: back to a fresh stand-in).
    static void SetInstanceForTests(ConsentPlatform* platform);

    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          ConsentErrorCallback done) = 0;
    // Shows the consent form when consent is required and not yet given; completes when the
    // player has answered (at once when no form is needed).
    virtual void LoadAndShowConsentFormIfRequired(ConsentErrorCallback done) = 0;
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm> form,
                                                    const std::optional<FormError>& error)>
                                     done) = 0;
    // The form that lets the player change the answer.
    virtual void ShowPrivacyOptionsForm(ConsentErrorCallback done) = 0;
    // Forgets everything the platform stored (testing aid).
    virtual void Reset() = 0;
};

// What the stand-in keeps between launches.
struct ConsentState {
    ConsentStatus status = ConsentStatus::Unknown;  // as last worked out
    bool answered = false;                          // the player answered the form
    bool personalisedAds = false;                   // the answer: personalised ads allowed
};

// The stored form of the state: {"version":1,"status":3,"answered":true,"personalisedAds":true}.
std::string WriteConsentState(const ConsentState& state);
// Reads it back; false with the reason for anything else. A pure function of its input.
bool ParseConsentState(std::string_view bytes, ConsentState* out, std::string* error);

}  // namespace platform
