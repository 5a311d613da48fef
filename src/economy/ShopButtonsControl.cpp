/*
 * Turns the shop's buttons on and off for the item the carousel centres. The selection event
 * reaches StateControl, which a derived shop implements with the helpers here: HideButtons for a
 * blank start, then ShowPrices or ShowSelect. The ad-load listener is separate from the carousel
 * one: it is added only when an ad price is shown, and dropped when the buttons are hidden or the
 * component is disabled.
 */
#include "economy/ShopButtonsControl.h"

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "platform/scene/Registry.h"
#include "services/AdControl.h"

RAILSHOT_COMPONENT(ShopButtonsControl) {
    t.Field("_carousel", &ShopButtonsControl::_carousel)
        .Field("_RWButton", &ShopButtonsControl::_RWButton)
        .Field("_diamondButton", &ShopButtonsControl::_diamondButton)
        .Field("_goldButton", &ShopButtonsControl::_goldButton)
        .Field("_selectButton", &ShopButtonsControl::_selectButton)
        .Field("_upgradeButton", &ShopButtonsControl::_upgradeButton)
        .Field("_goldText", &ShopButtonsControl::_goldText)
        .Field("_diamondText", &ShopButtonsControl::_diamondText)
        .Field("_selectText", &ShopButtonsControl::_selectText)
        .Field("_watchedRWCount", &ShopButtonsControl::_watchedRWCount);
}

void ShopButtonsControl::ShowButton(const platform::Ref<platform::Button>& b, bool shown) {
    if (platform::Button* button = b.Get()) button->GetObject()->SetActive(shown);
}

void ShopButtonsControl::SetLabel(const platform::Ref<platform::Text>& t, const std::string& text) {
    if (platform::Text* label = t.Get()) label->SetText(text);
}

void ShopButtonsControl::Interactable(const platform::Ref<platform::Button>& b, bool on) {
    if (platform::Button* button = b.Get()) button->SetInteractable(on);
}

void ShopButtonsControl::OnEnable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Subscribe(this, &ShopButtonsControl::StateControl);
}

void ShopButtonsControl::OnDisable() {
    if (platform::Carousel* c = _carousel.Get())
        c->onSelection.Unsubscribe(this, &ShopButtonsControl::StateControl);
    // ShowPrices may have added this listener since OnEnable, so it has to be dropped here too, or
    // ad loads would still reach a disabled component.
    AdControl::OnLoadRewarded.Unsubscribe(this, &ShopButtonsControl::RewardedControl);
}

void ShopButtonsControl::RewardedControl(bool loaded) {
    Interactable(_RWButton, loaded);
}

void ShopButtonsControl::HideButtons() {
    // With the ad button hidden, a later ad load has nothing to update; ShowPrices subscribes
    // again if the next item needs it.
    AdControl::OnLoadRewarded.Unsubscribe(this, &ShopButtonsControl::RewardedControl);
    ShowButton(_goldButton, false);
    ShowButton(_diamondButton, false);
    ShowButton(_RWButton, false);
    ShowButton(_upgradeButton, false);
    ShowButton(_selectButton, false);
}

// This only switches buttons on. A price button left from the previous item stays visible unless
// HideButtons ran first.
void ShopButtonsControl::ShowPrices(const std::vector<BuyModel>& buyTypes, int watched) {
    for (const BuyModel& buy : buyTypes) {
        switch (buy.buyType) {
            case BuyType::Diamond:
                ShowButton(_diamondButton, true);
                SetLabel(_diamondText, buy.Label());
                // An exact balance is enough: a price of 50 with 50 diamonds leaves the button
                // pressable.
                Interactable(_diamondButton, buy.Price() <= DiamondManager::Diamond());
                break;
            case BuyType::Gold:
                ShowButton(_goldButton, true);
                SetLabel(_goldText, buy.Label());
                Interactable(_goldButton, buy.Price() <= GoldManager::Gold());
                break;
            case BuyType::Rewarded:
                ShowButton(_RWButton, true);
                // Progress over the number required: 1 watched ad of 3 reads "1/3".
                SetLabel(_watchedRWCount, std::to_string(watched) + "/" + buy.Label());
                // Sets the state for this moment; the listener below changes it when a load result
                // arrives.
                Interactable(_RWButton, RewardedAdReady());
                // Removing before adding keeps a single subscription when prices are shown
                // repeatedly.
                AdControl::OnLoadRewarded.Unsubscribe(this, &ShopButtonsControl::RewardedControl);
                AdControl::OnLoadRewarded.Subscribe(this, &ShopButtonsControl::RewardedControl);
                break;
            case BuyType::Owned:
                break;
        }
    }
}

void ShopButtonsControl::ShowSelect(bool inUse) {
    ShowButton(_selectButton, true);
    Interactable(_selectButton, !inUse);
    SetLabel(_selectText, inUse ? kSelectedText : kSelectText);
}

void ShopButtonsControl::ScrollTo(platform::Object* item) {
    platform::Carousel* carousel = _carousel.Get();
    if (!item || !carousel) return;
    // The index is a position among the visible items, so an item hidden by the filter matches
    // nothing and the carousel stays where it is.
    const auto items = carousel->VisibleItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) carousel->ScrollTo(static_cast<int>(i));
}
