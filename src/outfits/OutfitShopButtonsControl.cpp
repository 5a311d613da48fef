#include "outfits/OutfitShopButtonsControl.h"

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "outfits/OutfitMarketView.h"
#include "outfits/OutfitShopData.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(OutfitShopButtonsControl) {
    t.Field("_carousel", &OutfitShopButtonsControl::_carousel)
        .Field("_RWButton", &OutfitShopButtonsControl::_RWButton)
        .Field("_diamondButton", &OutfitShopButtonsControl::_diamondButton)
        .Field("_goldButton", &OutfitShopButtonsControl::_goldButton)
        .Field("_selectButton", &OutfitShopButtonsControl::_selectButton)
        .Field("_upgradeButton", &OutfitShopButtonsControl::_upgradeButton)
        .Field("_goldText", &OutfitShopButtonsControl::_goldText)
        .Field("_diamondText", &OutfitShopButtonsControl::_diamondText)
        .Field("_selectText", &OutfitShopButtonsControl::_selectText)
        .Field("_watchedRWCount", &OutfitShopButtonsControl::_watchedRWCount);
    t.Op("GoldWeapon", &OutfitShopButtonsControl::GoldWeapon)
        .Op("DiamondWeapon", &OutfitShopButtonsControl::DiamondWeapon)
        .Op("RWWeapon", &OutfitShopButtonsControl::RWWeapon)
        .Op("SelectWeapon", &OutfitShopButtonsControl::SelectWeapon)
        .Op("UpgradeWeapon", &OutfitShopButtonsControl::UpgradeWeapon);
}

namespace {
void ShowButton(const platform::Ref<platform::Button>& b, bool shown) {
    if (platform::Button* button = b.Get()) button->GetObject()->SetActive(shown);
}
void SetLabel(const platform::Ref<platform::Text>& t, const std::string& text) {
    if (platform::Text* label = t.Get()) label->SetText(text);
}
void Interactable(const platform::Ref<platform::Button>& b, bool on) {
    if (platform::Button* button = b.Get()) button->SetInteractable(on);
}
}  // namespace

void OutfitShopButtonsControl::Awake() {
    _outfitData = OutfitData::Load();
    if (platform::Button* b = _RWButton.Get())
        b->onClick.Subscribe(this, &OutfitShopButtonsControl::RWWeapon);
    if (platform::Button* b = _diamondButton.Get())
        b->onClick.Subscribe(this, &OutfitShopButtonsControl::DiamondWeapon);
    if (platform::Button* b = _goldButton.Get())
        b->onClick.Subscribe(this, &OutfitShopButtonsControl::GoldWeapon);
    if (platform::Button* b = _selectButton.Get())
        b->onClick.Subscribe(this, &OutfitShopButtonsControl::SelectWeapon);
}

void OutfitShopButtonsControl::OnEnable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Subscribe(this, &OutfitShopButtonsControl::StateControl);
}

void OutfitShopButtonsControl::OnDisable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Unsubscribe(this, &OutfitShopButtonsControl::StateControl);
    AdControl::OnLoadRewarded.Unsubscribe(this, &OutfitShopButtonsControl::RewardedControl);
}

void OutfitShopButtonsControl::StateControl(platform::Object* item) {
    AdControl::OnLoadRewarded.Unsubscribe(this, &OutfitShopButtonsControl::RewardedControl);
    OutfitMarketView* view = item ? item->GetComponent<OutfitMarketView>() : nullptr;
    _outfitMarketView = view;
    ShowButton(_goldButton, false);
    ShowButton(_diamondButton, false);
    ShowButton(_RWButton, false);
    ShowButton(_upgradeButton, false);
    ShowButton(_selectButton, false);
    if (!view) return;
    if (view->IsOwned()) {
        ShowButton(_selectButton, true);
        const bool worn = view->IsWorn();
        Interactable(_selectButton, !worn);
        SetLabel(_selectText, worn ? kSelectedText : kSelectText);
        return;
    }
    for (const BuyModel& buy : view->outfitShopModel.buyTypes) {
        switch (buy.buyType) {
            case BuyType::Diamond:
                ShowButton(_diamondButton, true);
                SetLabel(_diamondText, buy.Label());
                Interactable(_diamondButton, buy.Price() <= DiamondManager::Diamond());
                break;
            case BuyType::Gold:
                ShowButton(_goldButton, true);
                SetLabel(_goldText, buy.Label());
                Interactable(_goldButton, buy.Price() <= GoldManager::Gold());
                break;
            case BuyType::Rewarded:
                ShowButton(_RWButton, true);
                SetLabel(_watchedRWCount, std::to_string(OutfitMarketView::WatchedCount(
                                              view->outfitShopModel.outfitType)) +
                                              "/" + buy.Label());
                Interactable(_RWButton, RewardedAdReady());
                AdControl::OnLoadRewarded.Unsubscribe(this,
                                                      &OutfitShopButtonsControl::RewardedControl);
                AdControl::OnLoadRewarded.Subscribe(this,
                                                    &OutfitShopButtonsControl::RewardedControl);
                break;
            case BuyType::Owned:
                break;
        }
    }
}

void OutfitShopButtonsControl::RewardedControl(bool loaded) {
    Interactable(_RWButton, loaded);
}

void OutfitShopButtonsControl::GoldWeapon() {
    OutfitMarketView* view = _outfitMarketView.Get();
    if (!view || view->IsOwned()) return;
    const BuyModel* price = view->outfitShopModel.Find(BuyType::Gold);
    GoldManager* wallet = GoldManager::Instance();
    // The balance is tested here, not only by the button: a second tap in the same frame or
    // a button left over from an earlier state must not hand out an outfit below its price.
    if (!price || !wallet || GoldManager::Gold() < price->Price()) return;
    _outfitData->BuyOutfit(static_cast<int>(view->outfitShopModel.outfitType));
    wallet->EarnGoldWithBuy(-price->Price());
    SetScrollTo();
}

void OutfitShopButtonsControl::DiamondWeapon() {
    OutfitMarketView* view = _outfitMarketView.Get();
    if (!view || view->IsOwned()) return;
    const BuyModel* price = view->outfitShopModel.Find(BuyType::Diamond);
    DiamondManager* wallet = DiamondManager::Instance();
    if (!price || !wallet || DiamondManager::Diamond() < price->Price()) return;
    _outfitData->BuyOutfit(static_cast<int>(view->outfitShopModel.outfitType));
    wallet->EarnGoldWithBuy(-price->Price());
    SetScrollTo();
}

void OutfitShopButtonsControl::RWWeapon() {
    OutfitMarketView* view = _outfitMarketView.Get();
    if (!view || view->IsOwned() || !RewardedAdReady()) return;
    // The ad counts toward the outfit on screen when it was asked for.
    const OutfitType type = view->outfitShopModel.outfitType;
    const platform::Ref<OutfitShopButtonsControl> self(this);
    AdControl::RequestRewarded(
        [self, type] {
            if (OutfitShopButtonsControl* shop = self.Get()) shop->EarnRewarded(type);
        },
        {});
    SetScrollTo();
}

void OutfitShopButtonsControl::EarnRewarded(OutfitType type) {
    const int watched = OutfitMarketView::WatchedCount(type) + 1;
    OutfitMarketView::SetWatchedCount(type, watched);
    const auto shop = OutfitShopData::Load();
    const int at = shop->IndexOf(type);
    if (at >= 0)
        for (const BuyModel& price : shop->outfits[static_cast<size_t>(at)].buyTypes)
            if (price.buyType == BuyType::Rewarded && watched >= price.Price() &&
                !_outfitData->GetOutfit(type).IsBoughtOutfit())
                _outfitData->BuyOutfit(static_cast<int>(type));
    SetScrollTo();
    if (OutfitMarketView* view = _outfitMarketView.Get()) StateControl(view->GetObject());
}

void OutfitShopButtonsControl::SelectWeapon() {
    OutfitMarketView* view = _outfitMarketView.Get();
    if (!view || !view->IsOwned()) return;
    _outfitData->SetOutfit(static_cast<int>(view->outfitShopModel.outfitType));
    SetScrollTo();
}

void OutfitShopButtonsControl::SetScrollTo() {
    OutfitMarketView* view = _outfitMarketView.Get();
    platform::Carousel* carousel = _carousel.Get();
    if (!view || !carousel) return;
    const auto items = carousel->VisibleItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == view->GetObject()) carousel->ScrollTo(static_cast<int>(i));
}
