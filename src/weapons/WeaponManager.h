#pragma once
// Shows the selected gun's model in the player's hands and swaps in the sniper rifle or the
// dynamite.
#include <memory>
#include <vector>

#include "core/WeaponType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "weapons/WeaponData.h"

class WeaponManager : public platform::Component {
public:
    static inline platform::Ref<WeaponManager> instance;

    std::shared_ptr<const WeaponData> weaponData;
    WeaponType currentWeapon = WeaponType::Revolver;
    std::vector<platform::Ref<platform::Object>> weaponList;  // gun models by WeaponType value
    platform::Ref<platform::Object> dynamiteObject;
    platform::Ref<platform::Object> sniper;
    bool sniperOpen = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void StartGun();
    void SelectGun(const Weapon* weapon);
    platform::Object* CurrentGunObject() const;
    platform::Object* DynamiteObject() const { return dynamiteObject.Get(); }
    void CloseCurentGun();
    void OpenSniper();
    // Dynamite in hand replaces the gun model and back.
    void ShowDynamite(bool inHand);

private:
    void ShowModel(WeaponType type);
    bool subscribed_ = false;
};
