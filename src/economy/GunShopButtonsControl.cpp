/*
 * Shows the buttons that fit the centred gun and carries out their taps. StateControl stores the
 * centred view, and each handler reads its gun from there and checks ownership again before
 * acting. Gold and diamond buys test the balance, mark the gun bought and then charge the wallet;
 * ad buys go through EarnRewarded when the ad pays out. Awake must run first, since the other
 * methods use _weaponData without a null test.
 */
#include "economy/GunShopButtonsControl.h"

#include "core/EventManager.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/GunMarketView.h"
#include "economy/RewardedReady.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(GunShopButtonsControl) {
    t.Base<ShopButtonsControl>();
    t.Field("_upgradeMax", &GunShopButtonsControl::_upgradeMax)
        .Field("_upgradeText", &GunShopButtonsControl::_upgradeText);
    t.Op("GoldWeapon", &GunShopButtonsControl::GoldWeapon)
        .Op("DiamondWeapon", &GunShopButtonsControl::DiamondWeapon)
        .Op("RWWeapon", &GunShopButtonsControl::RWWeapon)
        .Op("SelectWeapon", &GunShopButtonsControl::SelectWeapon)
        .Op("UpgradeWeapon", &GunShopButtonsControl::UpgradeWeapon);
}

void GunShopButtonsControl::Awake() {
    _weaponData = WeaponData::Load();
    if (platform::Button* b = _RWButton.Get())
        b->onClick.Subscribe(this, &GunShopButtonsControl::RWWeapon);
    if (platform::Button* b = _diamondButton.Get())
        b->onClick.Subscribe(this, &GunShopButtonsControl::DiamondWeapon);
    if (platform::Button* b = _goldButton.Get())
        b->onClick.Subscribe(this, &GunShopButtonsControl::GoldWeapon);
    if (platform::Button* b = _selectButton.Get())
        b->onClick.Subscribe(this, &GunShopButtonsControl::SelectWeapon);
    if (platform::Button* b = _upgradeButton.Get())
        b->onClick.Subscribe(this, &GunShopButtonsControl::UpgradeWeapon);
}

// All buttons are hidden first, then the fitting ones come back, so nothing stays from the
// previous gun. No item, or an item without a gun view, leaves them hidden and clears
// _gunMarketView, which turns the handlers into no-ops.
void GunShopButtonsControl::StateControl(platform::Object* item) {
    GunMarketView* view = item ? item->GetComponent<GunMarketView>() : nullptr;
    _gunMarketView = view;
    HideButtons();
    if (platform::Object* m = _upgradeMax.Get()) m->SetActive(false);
    if (!view) return;
    const Weapon& gun = view->Gun();
    if (!view->IsOwned()) {
        ShowPrices(view->gunShopModel.buyTypes, GunMarketView::WatchedCount(gun.weapon));
        return;
    }
    const int cost = gun.NextWeaponInfo().cost;
    SetLabel(_upgradeText, std::to_string(cost));
    if (gun.IsMaxLevel()) {
        if (platform::Object* m = _upgradeMax.Get()) m->SetActive(true);
    } else {
        ShowButton(_upgradeButton, true);
        // An upgrade the player cannot pay for stays visible but cannot be tapped; a balance equal
        // to the cost is enough.
        Interactable(_upgradeButton, DiamondManager::Diamond() >= cost);
    }
    ShowSelect(_weaponData->SelectedWeapon() == static_cast<int>(gun.weapon));
}

// The price entry and the wallet are both checked before BuyWeapon, so a gun is not granted when
// there is nothing to charge. A charge is a negative earning: at a price of 1500, a balance of
// 1499 stops here, while 1500 buys and passes -1500.
void GunShopButtonsControl::GoldWeapon() {
    GunMarketView* view = _gunMarketView.Get();
    if (!view || view->IsOwned()) return;
    const BuyModel* price = view->gunShopModel.Find(BuyType::Gold);
    GoldManager* wallet = GoldManager::Instance();
    // The balance is tested here, not only by the button: a second tap in the same frame or
    // a button left over from an earlier state must not hand out a gun below its price.
    if (!price || !wallet || GoldManager::Gold() < price->Price()) return;
    _weaponData->BuyWeapon(static_cast<int>(view->gunShopModel.weaponType));
    wallet->EarnGoldWithBuy(-price->Price());
    SetScrollTo();
    EventManager::OnButtonClick.Raise();
}

// Same order of checks, grant and charge as GoldWeapon, on the diamond balance.
void GunShopButtonsControl::DiamondWeapon() {
    GunMarketView* view = _gunMarketView.Get();
    if (!view || view->IsOwned()) return;
    const BuyModel* price = view->gunShopModel.Find(BuyType::Diamond);
    DiamondManager* wallet = DiamondManager::Instance();
    if (!price || !wallet || DiamondManager::Diamond() < price->Price()) return;
    _weaponData->BuyWeapon(static_cast<int>(view->gunShopModel.weaponType));
    wallet->EarnGoldWithBuy(-price->Price());
    SetScrollTo();
    EventManager::OnButtonClick.Raise();
}

void GunShopButtonsControl::RWWeapon() {
    GunMarketView* view = _gunMarketView.Get();
    if (!view || view->IsOwned() || !RewardedAdReady()) return;
    // The ad counts toward the gun on screen when it was asked for, whatever the carousel
    // shows when the ad ends; the gun is bought with the last ad its price needs.
    const WeaponType type = view->gunShopModel.weaponType;
    const platform::Ref<GunShopButtonsControl> self(this);
    AdControl::RequestRewarded(
        [self, type] {
            GunShopButtonsControl* shop = self.Get();
            if (!shop) return;
            shop->EarnRewarded(type);
        },
        {});
    // Runs right after the request, without waiting for the reward; EarnRewarded scrolls again
    // once the ad has counted.
    SetScrollTo();
    EventManager::OnButtonClick.Raise();
}

// The new count is stored before the price is looked at, so progress is kept even while the gun
// stays locked. With a Rewarded price of 3 and 2 ads stored, this call stores 3 and buys the gun.
// The price comes from the shop list by type, not from the centred view, which may show another
// gun by now.
void GunShopButtonsControl::EarnRewarded(WeaponType type) {
    const int watched = GunMarketView::WatchedCount(type) + 1;
    GunMarketView::SetWatchedCount(type, watched);
    const auto shop = GunShopData::Load();
    const int at = shop->IndexOf(type);
    if (at >= 0)
        for (const BuyModel& price : shop->guns[static_cast<size_t>(at)].buyTypes)
            if (price.buyType == BuyType::Rewarded && watched >= price.Price() &&
                !_weaponData->GetWeapon(type).IsBoughtWeapon())
                _weaponData->BuyWeapon(static_cast<int>(type));
    SetScrollTo();
    // Redraws the buttons for whichever gun is centred now, which need not be the one that earned
    // the ad.
    if (GunMarketView* view = _gunMarketView.Get()) StateControl(view->GetObject());
}

void GunShopButtonsControl::SelectWeapon() {
    GunMarketView* view = _gunMarketView.Get();
    if (!view || !view->IsOwned()) return;
    _weaponData->SetGun(static_cast<int>(view->gunShopModel.weaponType));
    SetScrollTo();
    EventManager::OnButtonClick.Raise();
}

// The cost is read once, before the level changes, so the amount tested is the amount charged.
// OnUpdateWeapon is raised before the charge and the new level, so its listeners must not count on
// either being stored.
void GunShopButtonsControl::UpgradeWeapon() {
    GunMarketView* view = _gunMarketView.Get();
    if (!view || !view->IsOwned()) return;
    const Weapon& gun = view->Gun();
    DiamondManager* wallet = DiamondManager::Instance();
    const int cost = gun.NextWeaponInfo().cost;
    if (!wallet || gun.IsMaxLevel() || DiamondManager::Diamond() < cost) return;
    _weaponData->OnUpdateWeapon.Raise(&gun);
    wallet->EarnGoldWithBuy(-cost);
    gun.SetUpgradeLevel(gun.UpgradeLevel() + 1);
    // The gun in hand takes its new magazine and damage when it is the selected one.
    if (_weaponData->SelectedWeapon() == static_cast<int>(gun.weapon))
        _weaponData->SetGun(static_cast<int>(gun.weapon));
    SetScrollTo();
    EventManager::OnButtonClick.Raise();
    // Shows the next level's cost, or the top-level marker, against the reduced balance.
    StateControl(view->GetObject());
}

void GunShopButtonsControl::SetScrollTo() {
    if (GunMarketView* view = _gunMarketView.Get()) ScrollTo(view->GetObject());
}
