#include "economy/GunShopButtonsControl.h"

#include "core/EventManager.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/GunMarketView.h"
#include "economy/RewardedReady.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(GunShopButtonsControl) {
    t.Field("_carousel", &GunShopButtonsControl::_carousel)
        .Field("_RWButton", &GunShopButtonsControl::_RWButton)
        .Field("_diamondButton", &GunShopButtonsControl::_diamondButton)
        .Field("_goldButton", &GunShopButtonsControl::_goldButton)
        .Field("_selectButton", &GunShopButtonsControl::_selectButton)
        .Field("_upgradeButton", &GunShopButtonsControl::_upgradeButton)
        .Field("_upgradeMax", &GunShopButtonsControl::_upgradeMax)
        .Field("_goldText", &GunShopButtonsControl::_goldText)
        .Field("_diamondText", &GunShopButtonsControl::_diamondText)
        .Field("_selectText", &GunShopButtonsControl::_selectText)
        .Field("_upgradeText", &GunShopButtonsControl::_upgradeText)
        .Field("_watchedRWCount", &GunShopButtonsControl::_watchedRWCount);
    t.Op("GoldWeapon", &GunShopButtonsControl::GoldWeapon)
        .Op("DiamondWeapon", &GunShopButtonsControl::DiamondWeapon)
        .Op("RWWeapon", &GunShopButtonsControl::RWWeapon)
        .Op("SelectWeapon", &GunShopButtonsControl::SelectWeapon)
        .Op("UpgradeWeapon", &GunShopButtonsControl::UpgradeWeapon);
}

namespace {
void ShowButton(const platform::Ref<platform::Button>& b, bool shown) {
    if (platform::Button* button = b.Get()) button->GetObject()->SetActive(shown);
}
void SetLabel(const platform::Ref<platform::Text>& t, const std::string& text) {
    if (platform::Text* label = t.Get()) label->SetText(text);
}
}  // namespace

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

void GunShopButtonsControl::OnEnable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Subscribe(this, &GunShopButtonsControl::StateControl);
}

void GunShopButtonsControl::OnDisable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Unsubscribe(this, &GunShopButtonsControl::StateControl);
    AdControl::OnLoadRewarded.Unsubscribe(this, &GunShopButtonsControl::RewardedControl);
}

void GunShopButtonsControl::StateControl(platform::Object* item) {
    AdControl::OnLoadRewarded.Unsubscribe(this, &GunShopButtonsControl::RewardedControl);
    GunMarketView* view = item ? item->GetComponent<GunMarketView>() : nullptr;
    _gunMarketView = view;
    ShowButton(_goldButton, false);
    ShowButton(_diamondButton, false);
    ShowButton(_RWButton, false);
    ShowButton(_upgradeButton, false);
    if (platform::Object* m = _upgradeMax.Get()) m->SetActive(false);
    if (!view) return;
    const Weapon& gun = view->Gun();
    if (view->IsOwned()) {
        const int cost = gun.NextWeaponInfo().cost;
        SetLabel(_upgradeText, std::to_string(cost));
        if (gun.IsMaxLevel()) {
            if (platform::Object* m = _upgradeMax.Get()) m->SetActive(true);
        } else {
            ShowButton(_upgradeButton, true);
            if (platform::Button* b = _upgradeButton.Get())
                b->SetInteractable(DiamondManager::Diamond() >= cost);
        }
        ShowButton(_selectButton, true);
        const bool selected = _weaponData->SelectedWeapon() == static_cast<int>(gun.weapon);
        if (platform::Button* b = _selectButton.Get()) b->SetInteractable(!selected);
        SetLabel(_selectText, selected ? kSelectedText : kSelectText);
        return;
    }
    ShowButton(_selectButton, false);
    for (const BuyModel& buy : view->gunShopModel.buyTypes) {
        switch (buy.buyType) {
            case BuyType::Diamond:
                ShowButton(_diamondButton, true);
                SetLabel(_diamondText, buy.Label());
                if (platform::Button* b = _diamondButton.Get())
                    b->SetInteractable(buy.Price() <= DiamondManager::Diamond());
                break;
            case BuyType::Gold:
                ShowButton(_goldButton, true);
                SetLabel(_goldText, buy.Label());
                if (platform::Button* b = _goldButton.Get())
                    b->SetInteractable(buy.Price() <= GoldManager::Gold());
                break;
            case BuyType::Rewarded:
                ShowButton(_RWButton, true);
                SetLabel(_watchedRWCount, std::to_string(GunMarketView::WatchedCount(gun.weapon)) +
                                              "/" + buy.Label());
                if (platform::Button* b = _RWButton.Get()) b->SetInteractable(RewardedAdReady());
                AdControl::OnLoadRewarded.Unsubscribe(this,
                                                      &GunShopButtonsControl::RewardedControl);
                AdControl::OnLoadRewarded.Subscribe(this, &GunShopButtonsControl::RewardedControl);
                break;
            case BuyType::Owned:
                break;
        }
    }
}

void GunShopButtonsControl::RewardedControl(bool loaded) {
    if (platform::Button* b = _RWButton.Get()) b->SetInteractable(loaded);
}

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
    SetScrollTo();
    EventManager::OnButtonClick.Raise();
}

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
    if (GunMarketView* view = _gunMarketView.Get()) StateControl(view->GetObject());
}

void GunShopButtonsControl::SelectWeapon() {
    GunMarketView* view = _gunMarketView.Get();
    if (!view || !view->IsOwned()) return;
    _weaponData->SetGun(static_cast<int>(view->gunShopModel.weaponType));
    SetScrollTo();
    EventManager::OnButtonClick.Raise();
}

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
    StateControl(view->GetObject());
}

void GunShopButtonsControl::SetScrollTo() {
    GunMarketView* view = _gunMarketView.Get();
    platform::Carousel* carousel = _carousel.Get();
    if (!view || !carousel) return;
    platform::Transform* content = view->transform().Parent();
    if (!content) return;
    int index = 0;
    for (size_t i = 0; i < content->ChildCount(); ++i) {
        platform::Object* child = content->GetChild(i)->GetObject();
        if (child == view->GetObject()) break;
        if (child->ActiveSelf()) ++index;
    }
    carousel->ScrollTo(index);
}
