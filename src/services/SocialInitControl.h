#pragma once
// Switches the game's debug log lines off for the whole app, and makes sure the social SDK
// is started even where no SocialSdkInit runs.
#include "platform/scene/Component.h"

class SocialInitControl : public platform::Component {
public:
    void Awake() override;
    void Start() override;
};
