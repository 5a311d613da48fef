#pragma once
// The game's event bus: 36 named events, alive for the whole run (a scene load does not clear
// them). Components subscribe while enabled and unsubscribe when disabled:
//
//   OnEnable:   EventManager::OnShoot.Subscribe(this, &WeaponController::Shoot);
//   OnDisable:  EventManager::OnShoot.Unsubscribe(this, &WeaponController::Shoot);
//   raising:    EventManager::OnShoot.Raise();
//
// Raises are synchronous, in subscription order. A subscription made or removed while its event
// is being raised counts from the next raise. A destroyed target is never called again.
// Subscribing the same (target, handler) twice makes it run twice per raise; each Unsubscribe
// removes one of them. Raising never allocates.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/scene/Event.h"

// Told about every raise before its handlers run (the runner's event trace). It must not
// allocate either; `arg` is meaningful only when `hasArg` is set (OnSetFilter).
using EventRaiseObserver = void (*)(const char* eventName, bool hasArg, int arg);

// One named event of the bus: no argument, or one 32-bit integer.
template <class... Args>
class GameEvent {
    static_assert(sizeof...(Args) == 0 ||
                      (sizeof...(Args) == 1 && (std::is_same_v<Args, int> && ...)),
                  "bus events carry nothing or one int");

public:
    constexpr explicit GameEvent(const char* name) : name_(name) {}
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    const char* Name() const { return name_; }

    // A handler of the target's class or of one of its bases (ShopManagerBase::SetFilter on a
    // gun shop manager).
    template <class T, class U>
    void Subscribe(T* target, void (U::*handler)(Args...)) {
        static_assert(std::is_base_of_v<U, T>);
        list_.Subscribe(static_cast<U*>(target), handler);
    }
    template <class T, class U>
    void Unsubscribe(T* target, void (U::*handler)(Args...)) {
        static_assert(std::is_base_of_v<U, T>);
        list_.Unsubscribe(static_cast<U*>(target), handler);
    }
    // A callable tied to a target (skipped once the target is gone); `key` tells two callables
    // of one target apart when unsubscribing.
    template <class T>
    void Subscribe(T* target, std::function<void(Args...)> fn, uint64_t key = 0) {
        list_.Subscribe(target, std::move(fn), key);
    }
    template <class T>
    void Unsubscribe(T* target, uint64_t key = 0) {
        list_.Unsubscribe(target, key);
    }

    void Raise(Args... args);

    // Live subscriptions (diagnostics and tests).
    size_t Count() const { return list_.Count(); }
    // Drops every subscription.
    void Clear() { list_.Clear(); }

private:
    const char* name_;
    platform::Notification<Args...> list_;
};

class EventManager {
public:
    EventManager() = delete;

    // In declaration order.
    static inline constinit GameEvent<> OnShoot{"OnShoot"};
    static inline constinit GameEvent<> MachineGunShootStop{"MachineGunShootStop"};
    static inline constinit GameEvent<> OnReload{"OnReload"};
    static inline constinit GameEvent<> AimAnimation{"AimAnimation"};
    static inline constinit GameEvent<> OnButtonClick{"OnButtonClick"};
    static inline constinit GameEvent<> OnPlayerGetDamage{"OnPlayerGetDamage"};
    static inline constinit GameEvent<> OnPlayerGetMeeleDamage{"OnPlayerGetMeeleDamage"};
    static inline constinit GameEvent<> OnWeaponSet{"OnWeaponSet"};
    static inline constinit GameEvent<> OnGameStart{"OnGameStart"};
    static inline constinit GameEvent<> OnCoverIn{"OnCoverIn"};
    static inline constinit GameEvent<> OnCoverExit{"OnCoverExit"};
    static inline constinit GameEvent<> OnPlayerInStopArea{"OnPlayerInStopArea"};
    static inline constinit GameEvent<> OnPlayerExitStopArea{"OnPlayerExitStopArea"};
    static inline constinit GameEvent<> OnBulletUpdate{"OnBulletUpdate"};
    static inline constinit GameEvent<> OnEnemyAreaClear{"OnEnemyAreaClear"};
    static inline constinit GameEvent<> OnUsingDynamite{"OnUsingDynamite"};
    static inline constinit GameEvent<> OnDynamiteThrowed{"OnDynamiteThrowed"};
    static inline constinit GameEvent<> OnPlayerDeath{"OnPlayerDeath"};
    static inline constinit GameEvent<> OnWin{"OnWin"};
    static inline constinit GameEvent<> OnFail{"OnFail"};
    static inline constinit GameEvent<> OnFinishLevel{"OnFinishLevel"};
    static inline constinit GameEvent<> UpdateEnemyRotation{"UpdateEnemyRotation"};
    static inline constinit GameEvent<> OnBossAreaEnter{"OnBossAreaEnter"};
    static inline constinit GameEvent<> OnStopForKick{"OnStopForKick"};
    static inline constinit GameEvent<> OnAimingStart{"OnAimingStart"};
    static inline constinit GameEvent<> OnAimingStop{"OnAimingStop"};
    static inline constinit GameEvent<> OnSniperOpen{"OnSniperOpen"};
    static inline constinit GameEvent<> AimClose{"AimClose"};
    static inline constinit GameEvent<> AimOpen{"AimOpen"};
    static inline constinit GameEvent<> BossFightStart{"BossFightStart"};
    static inline constinit GameEvent<> OnKillEnemy{"OnKillEnemy"};
    static inline constinit GameEvent<> OnHeadShot{"OnHeadShot"};
    static inline constinit GameEvent<> BulletIsLow{"BulletIsLow"};
    static inline constinit GameEvent<> HealthRegenerate{"HealthRegenerate"};
    static inline constinit GameEvent<> OnUpdateRemoteConfig{"OnUpdateRemoteConfig"};
    // The item group of a shop filter tab; -1 stands for "all".
    static inline constinit GameEvent<int> OnSetFilter{"OnSetFilter"};

    static constexpr int kEventCount = 36;

    // Drops every subscription of OnShoot and OnButtonClick, and of no other event.
    static void RemoveAllListeners();

    // The 36 event names in declaration order.
    static const std::array<const char*, kEventCount>& EventNames();
    // One of the 35 events without argument by name (nullptr for OnSetFilter or an unknown
    // name): scenario scripts and tests raise events by name.
    static GameEvent<>* Find(std::string_view name);

    // One observer at a time; nullptr removes it. The runner installs its trace writer here.
    static void SetRaiseObserver(EventRaiseObserver observer) { s_raiseObserver = observer; }
    static EventRaiseObserver RaiseObserver() { return s_raiseObserver; }

private:
    static inline constinit EventRaiseObserver s_raiseObserver = nullptr;
};

template <class... Args>
void GameEvent<Args...>::Raise(Args... args) {
    if (EventRaiseObserver observer = EventManager::RaiseObserver()) {
        if constexpr (sizeof...(Args) == 0)
            observer(name_, false, 0);
        else
            observer(name_, true, args...);
    }
    list_.Raise(args...);
}
