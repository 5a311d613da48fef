#include "player/PlayerHealth.h"

#include <string>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/GoldManager.h"
#include "hud/UIManager.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "player/PlayerController.h"

using namespace platform;

RAILSHOT_COMPONENT(PlayerHealth) {
    t.Field("playerHealth", &PlayerHealth::playerHealth);
    t.Field("lowHealth", &PlayerHealth::lowHealth);
    t.Field("heartFull", &PlayerHealth::heartFull);
    t.Field("heartHalf", &PlayerHealth::heartHalf);
    t.Field("heartLow", &PlayerHealth::heartLow);
    t.Field("heartWarningUI", &PlayerHealth::heartWarningUI);
    t.Field("healVFX", &PlayerHealth::healVFX);
    t.Field("warning", &PlayerHealth::warning);
    t.Op("GetDamage", &PlayerHealth::GetDamage);
    t.Op("Regenerate", &PlayerHealth::Regenerate);
}

namespace {
void Show(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

void PlayerHealth::Start() {
    Mixer()->SetFloat(AudioMixer::kCutoff, kOpenCutoffHz);
    if (MissionWinCanvasControl* screen = MissionWinCanvasControl::Instance())
        screen->SetHealth(static_cast<float>(playerHealth));
}

void PlayerHealth::GetDamage(int damage) {
    if (DamageIgnored()) return;
    if (damage < 0) {
        Log::Warning("PlayerHealth: a hit of " + std::to_string(damage) + " points ignored");
        return;
    }
    playerHealth -= damage;

    if (playerHealth <= kOfferAtOrBelow) {
        // The offer is for a player still standing: after the killing blow the level fails
        // whatever is bought, so the gold would be spent for nothing.
        if (playerHealth > 0 && !warning && OfferAffordable()) {
            warning = true;
            Show(heartWarningUI, true);
            Time::SetTimeScale(0.f);
        }
        if (playerHealth <= 0) {
            playerHealth = 0;  // never shown below 0
            // A second hit in the frame of the offer, or an attack while it stood the game
            // still, kills a player who has not answered it: the offer goes and time runs
            // again, or the level would stand paused under it with no fail panel to come.
            if (Object* offer = heartWarningUI.Get(); offer && offer->ActiveSelf()) {
                Show(heartWarningUI, false);
                Time::SetTimeScale(1.f);
            }
            if (PlayerController* player = Controller()) player->Death();
            Show(lowHealth, true);
            ShowHearts(false, false, true);
            EventManager::OnPlayerGetDamage.Raise();
            return;
        }
    }

    if (playerHealth < kMuffledBelow) {
        // The overlay belongs with the low heart too: a big hit from high health skips the half
        // heart where it would have come up.
        Show(lowHealth, true);
        ShowHearts(false, false, true);
        Mixer()->SetFloat(AudioMixer::kCutoff, kMuffledCutoffHz);
    } else if (playerHealth <= kHalfAtOrBelow) {
        Show(lowHealth, true);
        ShowHearts(false, true, false);
    }
    // (51 to 99 leaves the icons as they were.)
    if (playerHealth >= kFullAtOrAbove) {
        Show(lowHealth, false);
        ShowHearts(true, false, false);
    }
    EventManager::OnPlayerGetDamage.Raise();
}

void PlayerHealth::Regenerate() {
    ShowHearts(true, false, false);
    Show(lowHealth, false);
    Show(healVFX, true);
    // A full heart is never heard muffled.
    Mixer()->SetFloat(AudioMixer::kCutoff, kOpenCutoffHz);
    EventManager::HealthRegenerate.Raise();
}

bool PlayerHealth::DamageIgnored() const {
    const PlayerController* player = Controller();
    if (player && (player->isDeath || player->inCover)) return true;
    const GameManager* gm = GameManager::instance.Get();
    return gm && gm->isGameFinish;
}

bool PlayerHealth::OfferAffordable() const {
    // The one question asked of the gold wallet; without a wallet in the scene there is no
    // offer (the offer's buy button pays through that wallet).
    return GoldManager::Instance() && GoldManager::Gold() >= kOfferGold;
}

PlayerController* PlayerHealth::Controller() const {
    if (PlayerController* own = GetComponent<PlayerController>()) return own;
    return PlayerController::instance.Get();
}

void PlayerHealth::ShowHearts(bool full, bool half, bool low) {
    Show(heartFull, full);
    Show(heartHalf, half);
    Show(heartLow, low);
}

AudioMixer* PlayerHealth::Mixer() {
    const GameManager* gm = GameManager::instance.Get();
    return gm && gm->audioMixer ? gm->audioMixer : AudioMixer::Main();
}

// A level with a HUD shows the heart, the overlay and the offer through the health pool's
// fields: one left unset is a heart that never changes, found before play.
RAILSHOT_SCENE_CHECK(PlayerHealthHud, world, index, report) {
    if (!world.FindObjectOfType<UIManager>(true)) return;
    for (const PlayerHealth* h : world.FindObjectsOfType<PlayerHealth>(true)) {
        const std::pair<const Ref<Object>*, const char*> fields[] = {
            {&h->heartFull, "heartFull"},
            {&h->heartHalf, "heartHalf"},
            {&h->heartLow, "heartLow"},
            {&h->lowHealth, "lowHealth"},
            {&h->heartWarningUI, "heartWarningUI"}};
        for (const auto& [ref, name] : fields)
            if (!ref->Get())
                report.Problem(h->GetObject(), std::string("PlayerHealth.") + name +
                                                   " is not set: the HUD never shows it");
    }
}
