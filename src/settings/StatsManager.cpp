/*
 * Two event handlers each raise their own counter and redraw both labels. A headshot does not add
 * a kill here; that count moves only on OnKillEnemy. The counters survive disabling and enabling,
 * and the labels keep their scene text until the first event.
 */
#include "settings/StatsManager.h"

#include "core/EventManager.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Saturating.h"

RAILSHOT_COMPONENT(StatsManager) {
    t.Field("killCountText", &StatsManager::killCountText)
        .Field("headShotCountText", &StatsManager::headShotCountText);
}

void StatsManager::OnEnable() {
    EventManager::OnKillEnemy.Subscribe(this, &StatsManager::KillEnemy);
    EventManager::OnHeadShot.Subscribe(this, &StatsManager::HeadShot);
}

void StatsManager::OnDisable() {
    EventManager::OnKillEnemy.Unsubscribe(this, &StatsManager::KillEnemy);
    EventManager::OnHeadShot.Unsubscribe(this, &StatsManager::HeadShot);
}

void StatsManager::KillEnemy() {
    // Saturating, so a count at its maximum stays there and does not overflow.
    killCount = platform::SaturatingAdd(killCount, 1);
    Show();
}

void StatsManager::HeadShot() {
    headShot = platform::SaturatingAdd(headShot, 1);
    Show();
}

void StatsManager::Show() {
    if (platform::Text* t = killCountText.Get()) t->SetText(std::to_string(killCount));
    if (platform::Text* t = headShotCountText.Get()) t->SetText(std::to_string(headShot));
}
