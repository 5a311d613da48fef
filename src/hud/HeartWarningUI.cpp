/*
 * Carries out the two answers to a low-health offer. Buying takes the gold, raises the health
 * pool, opens the sound filter and refreshes the number; declining changes neither gold nor
 * health. Both raise the click event, set time back to normal speed and hide the panel.
 */
#include "hud/HeartWarningUI.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/GoldManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "player/PlayerHealth.h"

void HeartWarningUI::IncreaseHealth() {
    EventManager::OnButtonClick.Raise();
    // The panel opens only with the price in the wallet, so it is not checked again.
    if (GoldManager* gold = GoldManager::Instance()) gold->SpendGold(kPrice);
    if (platform::Object* owner = playerHealth.Get())
        if (auto* pool = owner->GetComponentInChildren<PlayerHealth>(true)) {
            pool->Regenerate();
            // Added on top of whatever Regenerate leaves, with no upper limit applied here.
            pool->playerHealth += kHealth;
        }
    if (GameManager* gm = GameManager::instance.Get(); gm && gm->audioMixer)
        gm->audioMixer->SetFloat(platform::AudioMixer::kCutoff, platform::AudioMixer::kOpenCutoff);
    platform::Time::SetTimeScale(1.f);
    // Has to follow the change to the pool, or the label would be refreshed before the bought
    // health is in.
    if (PlayerHealthUI* label = healthUI.Get()) label->UpdateHealth();
    GetObject()->SetActive(false);
}

void HeartWarningUI::Close() {
    EventManager::OnButtonClick.Raise();
    platform::Time::SetTimeScale(1.f);
    GetObject()->SetActive(false);
}

RAILSHOT_COMPONENT(HeartWarningUI) {
    t.Field("playerHealth", &HeartWarningUI::playerHealth)
        .Field("healthUI", &HeartWarningUI::healthUI);
    t.Op("IncreaseHealth", &HeartWarningUI::IncreaseHealth).Op("Close", &HeartWarningUI::Close);
}
