#pragma once
// Starts the social platform SDK and tells it the app was opened. While the SDK's own screen
// hides the game, the game stands still. One instance, kept across scene loads; a later copy
// gives way.
#include "core/Singleton.h"
#include "platform/scene/Ref.h"

class SocialSdkInit : public SingletonBase {
public:
    SocialSdkInit() { _keepAcrossScenes = true; }

    static inline platform::Ref<SocialSdkInit> instance;

    void Awake() override;
    void OnDestroy() override;

    // The SDK's answers.
    void InitCallback(bool ok);
    void OnHideUnity(bool isGameShown);
};
