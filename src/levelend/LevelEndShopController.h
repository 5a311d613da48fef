#pragma once
// The level-end gun shop: after a level whose record asks for it, two guns of the record at a
// discount (weaponType1 / disCount1, weaponType2 / disCount2), buttons that pay the record's
// levelEndRwCount gold or diamonds for a watched rewarded ad, and a no-thanks button. Guns
// the player owns are not offered; with both owned the panel is skipped, and once the second
// gun is bought the game goes on.
//
// The controller's object is active in the level scene (it registers at creation); `_panel`
// is hidden until the win panel calls SetWeaponInfos().
#include <memory>

#include "core/LevelData.h"
#include "core/Singleton.h"
#include "economy/GunShopData.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "weapons/WeaponData.h"

class LevelEndShopBoxControl;

class LevelEndShopController : public Singleton<LevelEndShopController> {
public:
    // Scene data.
    platform::Ref<LevelEndShopBoxControl> _weapon1;
    platform::Ref<LevelEndShopBoxControl> _weapon2;
    platform::Ref<platform::Button> _noThanksButton;
    platform::Ref<platform::Button> _RWGoldButton;
    platform::Ref<platform::Button> _RWDiamondButton;
    platform::Ref<platform::Object> _RWGoldUI;  // where the icons fly from
    platform::Ref<platform::Object> _RWDiamondUI;
    platform::Ref<platform::Text> _RWGoldCountText;
    platform::Ref<platform::Text> _RWDiamondCountText;
    platform::Ref<platform::Object> _panel;

    std::shared_ptr<const GunShopData> gunShopData;
    std::shared_ptr<const WeaponData> weaponData;
    std::shared_ptr<const LevelData> _levelData;
    int buyingCount = 0;  // guns of this offer owned or bought
    int _RWCount = 0;     // gold or diamonds per watched ad

    void Awake() override;
    void OnDisable() override;

    // With the record of the level just won, before the progress moves on.
    void SetWeaponInfos(const LevelInfo& level);
    void RWControl(bool loaded);
    void ShowRewardedGold();
    void ShowRewardedDiamond();
    void NextLevel();
    void OpenLevel();
    void BuyingControl();

    // Owned: bought, or free in the shop list.
    bool IsOwned(WeaponType type) const;

    static constexpr int kGoldCoins = 15;
    static constexpr int kDiamondIcons = 5;

private:
    void Offer(LevelEndShopBoxControl* box, WeaponType type, int discount);
    void ShowRewarded(bool gold);
    bool opened_ = false;
};
