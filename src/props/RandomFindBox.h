#pragma once
// The shell game: after a shuffle the player has two revolver shots to find the box with
// the prize. A hit on the prize box wins; two shots without it lose. The player's own gun is
// back in hand either way.
#include <memory>
#include <vector>

#include "core/WeaponType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class WeaponData;

class RandomFindBox : public platform::Component {
public:
    // Scene data.
    std::vector<platform::Ref<platform::Object>> randomTimeline;  // alternative shuffles
    platform::Ref<platform::Object> findText;                     // "find the prize" hint

    std::shared_ptr<const WeaponData> weaponData;
    WeaponType weaponType = WeaponType::Revolver;  // the player's own gun, saved at the start
    int shootCount = 0;
    bool finish = false;

    void Awake() override;
    void OnDestroy() override;

    void SelectAndStartRandom();
    void StartShooting();
    void PlayerShoot();
    // The prize box was hit (IspanakBox).
    void Found();

    // The shuffle that was played (-1 before one is).
    int PlayedShuffle() const { return played_; }

    static constexpr int kShots = 2;
    static constexpr float kGunSwitchDelay = 0.3f;
    static constexpr float kCheckDelay = 0.1f;
    static constexpr float kEndDelay = 2.f;

private:
    platform::Routine SwitchToRevolver();
    platform::Routine CheckOutOfShots();
    platform::Routine EndAfter(bool won);
    void RestoreGun();
    int played_ = -1;
    bool gunSaved_ = false;
};
