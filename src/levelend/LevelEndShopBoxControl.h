#pragma once
// One gun of the level-end gun shop: its picture and name, the full price struck through
// beside the discounted one, the discount ("%30") and a buy button per currency the gun is
// sold for. A bought gun becomes the selected gun.
#include "core/WeaponType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class LevelEndShopBoxControl : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Image> _gunIcon;
    platform::Ref<platform::Text> _gunName;
    platform::Ref<platform::Text> _oldAmountText;  // the full price
    platform::Ref<platform::Text> _goldAmountText;
    platform::Ref<platform::Text> _diamondAmountText;
    platform::Ref<platform::Text> _disCount;
    platform::Ref<platform::Button> _goldButton;
    platform::Ref<platform::Button> _diamondButton;
    platform::Ref<platform::Object> _oldGoldIcon;
    platform::Ref<platform::Object> _oldDiamondIcon;

    int _amount = 0;  // the discounted price of the buy list's last entry
    WeaponType _weaponType = WeaponType::Revolver;
    // Each currency charges its own discounted price.
    int _goldAmount = 0;
    int _diamondAmount = 0;

    void Awake() override;

    void SetWeaponInfo(WeaponType type, int discount);
    void BuyWithGold();
    void BuyWithDiamond();

    bool Bought() const { return bought_; }
    // The price after `discount` percent off: (100 - discount) / 100 in single precision,
    // times the price, truncated toward zero and never below 0.
    static int Discounted(float price, int discount);

private:
    void Bought(bool withGold);
    bool bought_ = false;
};
