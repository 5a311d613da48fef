/*
 * Writes the player's health into the HUD label, once in Start and then on OnPlayerGetDamage while
 * the component is enabled.
 */
#include "hud/PlayerHealthUI.h"

#include <string>

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "player/PlayerHealth.h"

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
    // Looked up anew on each update, so no pointer to the player is kept between events.
    platform::Object* player = GetWorld()->FindWithTag("Player");
    // With no player or no pool the label keeps its last text.
    if (auto* pool = player ? player->GetComponentInChildren<PlayerHealth>(true) : nullptr)
        label->SetText(std::to_string(pool->playerHealth));
}

RAILSHOT_COMPONENT(PlayerHealthUI) {
    t.Field("health", &PlayerHealthUI::health);
    t.Op("UpdateHealth", &PlayerHealthUI::UpdateHealth);
}
