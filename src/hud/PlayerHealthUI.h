#pragma once
// The HUD's health number: the health of the character (the object tagged "Player").
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class PlayerHealthUI : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Text> health;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // At start, on OnPlayerGetDamage and after the low-health refill.
    void UpdateHealth();
};
