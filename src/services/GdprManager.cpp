/*
 * Runs the consent flow and releases the ad start at its end. Init sends a consent info request;
 * its answer leads to OnConsentInfoUpdated, which shows the form if required, and several paths
 * from there meet in InitAdManager, which acts once. That step queues the ad start and runs the
 * actions waiting in SubscribeOnInitialize. Apart from this flow, the class caches the stored
 * do-not-sell choice and opens the forms that let players change their choices.
 */
#include "services/GdprManager.h"

#include <cctype>

#include "platform/outside/ServiceSettings.h"
#include "platform/outside/ThreadDispatcher.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"
#include "services/CustomGdpr.h"
#include "services/GdprUtilities.h"

namespace {

// A hashed test-device identifier: 32 uppercase hexadecimal characters.
bool IsHashedDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F')) return false;
    return true;
}

}  // namespace

GdprManager* GdprManager::Instance() {
    // Falls back in steps: the remembered instance, then one found in the world, then a newly
    // created object. Without a world the result is null, so callers must check it.
    if (GdprManager* m = _instance.Get()) return m;
    platform::World* world = platform::World::Current();
    if (!world) return nullptr;
    if (GdprManager* m = world->FindObjectOfType<GdprManager>(true)) {
        _instance = m;
        return m;
    }
    return world->CreateObject(kObjectName)->AddComponent<GdprManager>();
}

void GdprManager::Awake() {
    // The first live instance keeps the role; a second one returns without registering or being
    // kept across scenes.
    if (_instance && _instance.Get() != this) return;
    _instance = this;
    // Detached from its parent first, so that it is a root object when the world is asked to keep
    // it.
    transform().SetParent(nullptr);
    if (platform::World* w = GetWorld()) w->KeepAcrossScenes(GetObject());
}

void GdprManager::Init(std::function<void()> initAdManager) {
    platform::Log::Debug("CMPLOG : 2");
    _initAdManager = std::move(initAdManager);
    platform::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings.debugGeography = platform::DebugGeography::NotEEA;
    const std::string testDevice =
        platform::ServiceSettings::GetString("consent.testDeviceHashedId");
    // An empty setting is normal and passes silently; only a filled-in but malformed one is
    // logged.
    if (IsHashedDeviceId(testDevice))
        request.consentDebugSettings.testDeviceHashedIds.push_back(testDevice);
    else if (!testDevice.empty())
        platform::Log::Warning("GdprManager: consent.testDeviceHashedId '" + testDevice +
                               "' is not 32 uppercase hexadecimal characters; left out");
    platform::Log::Debug("CMPLOG : 3");
    // The callbacks hold a Ref instead of a raw this and look it up again when the answer arrives,
    // so an answer that comes after the manager is gone is ignored.
    platform::Ref<GdprManager> self(this);
    platform::ConsentPlatform::Instance().RequestConsentInfoUpdate(
        request, [self](const std::optional<platform::FormError>& error) {
            if (GdprManager* m = self.Get()) m->OnConsentInfoUpdated(error);
        });
    CloseCustomGdpr();
}

void GdprManager::OnConsentInfoUpdated(const std::optional<platform::FormError>& error) {
    if (error) {
        // The ads start anyway.
        InitAdManager();
        return;
    }
    platform::ConsentPlatform& cmp = platform::ConsentPlatform::Instance();
    // Where consent is not required the custom region decides; ask now so the answer is
    // in before anyone needs it.
    if (cmp.GetConsentStatus() == platform::ConsentStatus::NotRequired)
        GdprUtilities::IsCustomGdprRegion();
    platform::Ref<GdprManager> self(this);
    cmp.LoadAndShowConsentFormIfRequired([self](const std::optional<platform::FormError>& e) {
        GdprManager* m = self.Get();
        if (!m) return;
        // A form error also releases the ads, as a failed info update does.
        if (e || platform::ConsentPlatform::Instance().CanRequestAds()) m->InitAdManager();
        // Otherwise the ad service does not start in this launch.
    });
    // Does not wait for the form: if ads may already be requested, they start now. The form's
    // callback can then call InitAdManager again, which the flag there absorbs.
    if (cmp.CanRequestAds()) InitAdManager();
}

void GdprManager::InitAdManager() {
    if (_isInitAdManagerCalled) return;
    // Set before anything runs, so a nested call from one of the actions returns at once.
    _isInitAdManagerCalled = true;
    if (_initAdManager) platform::ThreadDispatcher::AddAction(_initAdManager);
    platform::ThreadDispatcher::Ensure();
    // Set before the list is taken, so an action that subscribes another one has it run directly
    // instead of added to a list that is no longer read.
    _isInitialized = true;
    // Subscriptions made while these run run at once.
    std::vector<std::function<void()>> actions;
    // Swapping empties the shared list before the loop, so it cannot change while it is being
    // walked.
    actions.swap(_onInitialized);
    for (auto& a : actions)
        if (a) a();
}

void GdprManager::SubscribeOnInitialize(std::function<void()> action) {
    if (!action) return;
    if (_isInitialized)
        action();
    else
        _onInitialized.push_back(std::move(action));
}

bool GdprManager::IsDoNotSell() {
    // Read from storage on first use and cached afterwards; a missing key or a value other than 1
    // means off.
    if (!_isDoNotSell) _isDoNotSell = platform::PrefsStore::GetInt(kDoNotSellKey, 0) == 1;
    return *_isDoNotSell;
}

void GdprManager::SetIsDoNotSell(bool value) {
    // With an empty cache the value is written even if storage already holds it.
    if (_isDoNotSell && *_isDoNotSell == value) return;
    _isDoNotSell = value;
    platform::PrefsStore::SetInt(kDoNotSellKey, value ? 1 : 0);
}

GdprType GdprManager::GetGdprType() {
    const platform::ConsentStatus status = platform::ConsentPlatform::Instance().GetConsentStatus();
    if (status == platform::ConsentStatus::Obtained) return GdprType::Default;
    // The region is asked only when consent is not required. The remaining cases, such as consent
    // required but not yet given, fall through to None.
    if (status == platform::ConsentStatus::NotRequired && GdprUtilities::IsCustomGdprRegion())
        return GdprType::Custom;
    return GdprType::None;
}

void GdprManager::ShowPrivacyOptionsForm() {
    platform::ConsentPlatform& cmp = platform::ConsentPlatform::Instance();
    auto show = [] {
        platform::ConsentPlatform::Instance().ShowPrivacyOptionsForm(
            [](const std::optional<platform::FormError>& e) {
                if (e) platform::Log::Error("Show privacy options form with error: " + e->message);
            });
    };
    // A form that is already available is shown directly; otherwise it is loaded first and shown
    // from the callback, unless loading fails.
    if (cmp.IsConsentFormAvailable()) {
        show();
        return;
    }
    cmp.LoadConsentForm([show](const std::shared_ptr<platform::ConsentForm>&,
                               const std::optional<platform::FormError>& e) {
        if (e) {
            platform::Log::Error("Loading consent form with error: " + e->message);
            return;
        }
        show();
    });
}

void GdprManager::OpenCustomGdpr() {
    // Uses the remembered instance only, so opening or closing the notice never creates a manager.
    GdprManager* m = _instance.Get();
    if (CustomGdpr* c = m ? m->customGdpr.Get() : nullptr) c->Open();
}

void GdprManager::CloseCustomGdpr() {
    GdprManager* m = _instance.Get();
    if (CustomGdpr* c = m ? m->customGdpr.Get() : nullptr) c->Close();
}

void GdprManager::ResetForTests() {
    _onInitialized.clear();
    _isInitialized = false;
    _instance = nullptr;
    _isDoNotSell.reset();
    GdprUtilities::ResetForTests();
}

RAILSHOT_ENUM(GdprType, {{"Default", 0}, {"Custom", 1}, {"None", 2}});

RAILSHOT_COMPONENT(GdprManager) {
    t.Field("customGdpr", &GdprManager::customGdpr);
}
