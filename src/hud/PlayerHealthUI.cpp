#include "hud/PlayerHealthUI.h"

#include <string>

#include "core/EventManager.h"
#include "hud/HudPlayer.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

void PlayerHealthUI::Start() {
    UpdateHealth();
}

void PlayerHealthUI::OnEnable() {
    EventManager::OnPlayerGetDamage.Subscribe(this, &PlayerHealthUI::UpdateHealth);
}

void PlayerHealthUI::OnDisable() {
    EventManager::OnPlayerGetDamage.Unsubscribe(this, &PlayerHealthUI::UpdateHealth);
}

void PlayerHealthUI::UpdateHealth() {
    platform::Text* label = health.Get();
    if (!label) return;
    int value = 0;
    if (HudPlayer::Health(GetWorld()->FindWithTag("Player"), &value))
        label->SetText(std::to_string(value));
}

RAILSHOT_COMPONENT(PlayerHealthUI) {
    t.Field("health", &PlayerHealthUI::health);
    t.Op("UpdateHealth", &PlayerHealthUI::UpdateHealth);
}
