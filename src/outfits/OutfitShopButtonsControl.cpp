/*
 * Handles purchase and selection for the outfit in the centre of the shop. StateControl remembers
 * the centred view and picks the buttons; the button handlers then act on that remembered view and
 * check ownership again before doing anything. Purchases go through the catalog's BuyOutfit, which
 * also puts the outfit on. Each handler that gets past its checks ends by scrolling to the view
 * again, which brings the display up to date.
 */
#include "outfits/OutfitShopButtonsControl.h"

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "outfits/OutfitMarketView.h"
#include "outfits/OutfitShopData.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(OutfitShopButtonsControl) {
    t.Base<ShopButtonsControl>();
    t.Op("GoldWeapon", &OutfitShopButtonsControl::GoldWeapon)
        .Op("DiamondWeapon", &OutfitShopButtonsControl::DiamondWeapon)
        .Op("RWWeapon", &OutfitShopButtonsControl::RWWeapon)
        .Op("SelectWeapon", &OutfitShopButtonsControl::SelectWeapon)
        .Op("UpgradeWeapon", &OutfitShopButtonsControl::UpgradeWeapon);
}

void OutfitShopButtonsControl::Awake() {
    // The handlers use the catalog without a null test, so it is loaded before any button can
    // reach them.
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

void OutfitShopButtonsControl::StateControl(platform::Object* item) {
    OutfitMarketView* view = item ? item->GetComponent<OutfitMarketView>() : nullptr;
    // Stored even when null: with no centred view the handlers find nothing to act on and return.
    _outfitMarketView = view;
    // Hidden before the early return, so no button of the previous outfit stays up when there is
    // no view.
    HideButtons();
    if (!view) return;
    if (view->IsOwned())
        ShowSelect(view->IsWorn());
    else
        ShowPrices(view->outfitShopModel.buyTypes,
                   OutfitMarketView::WatchedCount(view->outfitShopModel.outfitType));
}

void OutfitShopButtonsControl::GoldWeapon() {
    OutfitMarketView* view = _outfitMarketView.Get();
    if (!view || view->IsOwned()) return;
    // Null when the outfit is not sold for gold.
    const BuyModel* price = view->outfitShopModel.Find(BuyType::Gold);
    GoldManager* wallet = GoldManager::Instance();
    // The balance is tested here, not only by the button: a second tap in the same frame or
    // a button left over from an earlier state must not hand out an outfit below its price.
    if (!price || !wallet || GoldManager::Gold() < price->Price()) return;
    // From here IsOwned is true, so a further tap stops at the first test and is not charged. A
    // balance equal to the price is enough: 500 gold buys an outfit priced 500, 499 does not.
    _outfitData->BuyOutfit(static_cast<int>(view->outfitShopModel.outfitType));
    wallet->EarnGoldWithBuy(-price->Price());
    SetScrollTo();
}

void OutfitShopButtonsControl::DiamondWeapon() {
    OutfitMarketView* view = _outfitMarketView.Get();
    if (!view || view->IsOwned()) return;
    // The same steps as GoldWeapon, with the diamond price and wallet.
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
    // The ad may end after the shop is gone; the Ref then gives null and the callback does
    // nothing, where a plain this would dangle.
    const platform::Ref<OutfitShopButtonsControl> self(this);
    AdControl::RequestRewarded(
        [self, type] {
            if (OutfitShopButtonsControl* shop = self.Get()) shop->EarnRewarded(type);
        },
        {});
    SetScrollTo();
}

// The new count is stored before the price is looked at, so progress is kept when it falls short.
// For a price of 3, a stored 1 becomes 2 and nothing more happens; a stored 2 becomes 3 and the
// outfit is bought.
void OutfitShopButtonsControl::EarnRewarded(OutfitType type) {
    const int watched = OutfitMarketView::WatchedCount(type) + 1;
    OutfitMarketView::SetWatchedCount(type, watched);
    const auto shop = OutfitShopData::Load();
    // The price comes from the shop list and not from the centred view, which may show another
    // outfit by now.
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
    if (OutfitMarketView* view = _outfitMarketView.Get()) ScrollTo(view->GetObject());
}
