/*
 * Turns debug logging off in Awake, then in Start initialises the social SDK without callbacks if
 * one exists and is still uninitialised.
 */
#include "services/SocialInitControl.h"

#include "platform/outside/Analytics.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"

void SocialInitControl::Awake() {
    platform::Log::SetDebugEnabled(false);
}

void SocialInitControl::Start() {
    platform::SocialSdk* sdk = platform::SocialSdk::Instance();
    if (sdk && !sdk->IsInitialized()) sdk->Init(nullptr, nullptr);
}

RAILSHOT_COMPONENT(SocialInitControl) {}
