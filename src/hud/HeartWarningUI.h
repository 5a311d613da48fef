#pragma once
// The low-health offer: 100 health for 2000 gold, once per level. The health pool opens the
// panel and pauses the game; either button closes it and lets time run again.
#include "hud/PlayerHealthUI.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class HeartWarningUI : public platform::Component {
public:
    // Scene data: the character's health pool (the object carrying PlayerHealth) and the
    // health number to refresh.
    platform::Ref<platform::Object> playerHealth;
    platform::Ref<PlayerHealthUI> healthUI;

    // The buy button: pays 2000 gold, refills the heart, adds 100 health and closes.
    void IncreaseHealth();
    // The no-thanks button.
    void Close();

    static constexpr int kPrice = 2000;
    static constexpr int kHealth = 100;
};
