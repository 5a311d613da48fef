#pragma once
// The try-gun offer: a level whose record has tryGun lends the player a gun for that level in
// exchange for a watched rewarded ad. When play starts the level pauses and the panel shows
// the gun with its damage and magazine; the ad equips it for this level only (it is neither
// bought nor stored as the selected gun), the other button declines. When the player already
// owns the level's gun a random unowned gun is offered instead; with every gun owned, no ad
// ready or a mission level running, there is no offer.
//
// The panel is the component's first child.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "core/WeaponType.h"
#include "economy/GunShopData.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "weapons/WeaponData.h"

class TryGunController : public Singleton<TryGunController> {
public:
    // Scene data.
    platform::Ref<platform::Image> _gunImage;
    platform::Ref<platform::Text> _damageInfo;
    platform::Ref<platform::Text> _bulletCount;
    platform::Ref<platform::Button> _freeButton;  // watch the ad
    platform::Ref<platform::Button> _noButton;    // decline
    platform::Ref<platform::Animator> _animator;  // the panel's, enabled when it opens
    // Optional: the offered gun's name.
    platform::Ref<platform::Text> _gunName;

    WeaponType _weaponType = WeaponType::Revolver;
    std::shared_ptr<const WeaponData> _weaponData;
    std::shared_ptr<const GunShopData> _gunShopData;
    std::vector<GunShopModel> guns;  // the shop list, shuffled
    bool _isBought = false;          // the asked-for gun is owned, no replacement found yet

    void Awake() override;

    // At the level's first tap, for a level that lends a gun.
    void SetWeapon(WeaponType type);
    void ClosePanel();
    void ShowRewarded();
    void SuccessRewarded();
    void FailRewarded();

    bool PanelShown() const;
    // The gun lent for this level, if the ad was watched.
    bool Lent() const { return lent_; }

private:
    platform::Object* Panel() const;
    void ShowPanel();
    bool lent_ = false;
};
