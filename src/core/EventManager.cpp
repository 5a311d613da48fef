/*
 * Keeps one table of the bus's events without argument, from which both the name list and the
 * lookup by name are served.
 */
#include "core/EventManager.h"

namespace {

using E = EventManager;
// Keep this in the header's declaration order, since EventNames() copies it by index. The size is
// fixed at 36 - 1 = 35: an entry left out would leave a null pointer at the end, which both
// functions below would dereference.
const std::array<GameEvent<>*, E::kEventCount - 1> kNoArgEvents = {
    &E::OnShoot,
    &E::MachineGunShootStop,
    &E::OnReload,
    &E::AimAnimation,
    &E::OnButtonClick,
    &E::OnPlayerGetDamage,
    &E::OnPlayerGetMeeleDamage,
    &E::OnWeaponSet,
    &E::OnGameStart,
    &E::OnCoverIn,
    &E::OnCoverExit,
    &E::OnPlayerInStopArea,
    &E::OnPlayerExitStopArea,
    &E::OnBulletUpdate,
    &E::OnEnemyAreaClear,
    &E::OnUsingDynamite,
    &E::OnDynamiteThrowed,
    &E::OnPlayerDeath,
    &E::OnWin,
    &E::OnFail,
    &E::OnFinishLevel,
    &E::UpdateEnemyRotation,
    &E::OnBossAreaEnter,
    &E::OnStopForKick,
    &E::OnAimingStart,
    &E::OnAimingStop,
    &E::OnSniperOpen,
    &E::AimClose,
    &E::AimOpen,
    &E::BossFightStart,
    &E::OnKillEnemy,
    &E::OnHeadShot,
    &E::BulletIsLow,
    &E::HealthRegenerate,
    &E::OnUpdateRemoteConfig,
};

}  // namespace

void EventManager::RemoveAllListeners() {
    OnShoot.Clear();
    OnButtonClick.Clear();
}

const std::array<const char*, EventManager::kEventCount>& EventManager::EventNames() {
    static const std::array<const char*, kEventCount> names = [] {
        std::array<const char*, kEventCount> n{};
        for (size_t i = 0; i < kNoArgEvents.size(); ++i) n[i] = kNoArgEvents[i]->Name();
        // OnSetFilter carries an int, so it cannot sit in the table; its name goes to index 35.
        n[kEventCount - 1] = OnSetFilter.Name();  // the last one declared
        return n;
    }();
    return names;
}

GameEvent<>* EventManager::Find(std::string_view name) {
    for (GameEvent<>* e : kNoArgEvents)
        if (name == e->Name()) return e;
    return nullptr;
}
