/*
 * Awake claims the single instance, then activates the app at once if the SDK is already
 * initialised, or starts Init and leaves activation to InitCallback.
 */
#include "services/SocialSdkInit.h"

#include "platform/outside/Analytics.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"

void SocialSdkInit::Awake() {
    if (!instance) instance = this;
    if (!ClaimOrGiveWay(instance.Get())) return;  // the first one stays
    platform::SocialSdk* sdk = platform::SocialSdk::Instance();
    if (!sdk) return;
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // The SDK may answer after this object is gone, so the callbacks hold a Ref and do nothing
    // once it no longer resolves.
    platform::Ref<SocialSdkInit> self(this);
    sdk->Init(
        [self](bool ok) {
            if (SocialSdkInit* s = self.Get()) s->InitCallback(ok);
        },
        [self](bool shown) {
            if (SocialSdkInit* s = self.Get()) s->OnHideUnity(shown);
        });
}

void SocialSdkInit::OnDestroy() {
    // A later copy that gave way must not clear the first one's registration.
    if (instance.Get() == this) instance = nullptr;
}

void SocialSdkInit::InitCallback(bool ok) {
    if (!ok) {
        platform::Log::Debug("Failed to Initialize the social SDK");
        return;
    }
    if (platform::SocialSdk* sdk = platform::SocialSdk::Instance()) sdk->ActivateApp();
}

void SocialSdkInit::OnHideUnity(bool isGameShown) {
    platform::Time::SetTimeScale(isGameShown ? 1.f : 0.f);
}

RAILSHOT_COMPONENT(SocialSdkInit) {
    t.Base<SingletonBase>();
}
