/*
 * Runs one diamonds-for-gold offer. ControlState decides whether it can be bought and sets the
 * button to match; it runs on enabling, on each diamond balance change and again at the purchase
 * itself.
 */
#include "economy/ShopBuyGold.h"

#include <algorithm>
#include <string>

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "platform/scene/Registry.h"

void ShopBuyGold::Start() {
    if (platform::Text* t = _amountText.Get()) t->SetText(std::to_string(_amount));
    if (platform::Text* t = _costText.Get()) t->SetText(std::to_string(_cost));
    if (platform::Button* b = _button.Get()) b->onClick.Subscribe(this, &ShopBuyGold::BuyGold);
}

void ShopBuyGold::OnEnable() {
    if (DiamondManager* d = DiamondManager::Instance())
        d->OnChangeGold.Subscribe(this, &ShopBuyGold::ControlAmount);
    // The balance may have changed while this was disabled and not listening, so the button is
    // brought up to date at once.
    ControlState();
}

void ShopBuyGold::OnDisable() {
    if (DiamondManager* d = DiamondManager::Instance())
        d->OnChangeGold.Unsubscribe(this, &ShopBuyGold::ControlAmount);
}

bool ShopBuyGold::ControlState() {
    const bool can =
        DiamondManager::Instance() && GoldManager::Instance() && DiamondManager::Diamond() >= _cost;
    if (platform::Button* b = _button.Get()) b->SetInteractable(can);
    return can;
}

void ShopBuyGold::ControlAmount(int) {
    ControlState();
}

int ShopBuyGold::CoinCount(int amount) {
    // 100 gold sends 5 coins; 20 gives 1, raised to 2; 1000 gives 50, cut to 15.
    return std::max(2, std::min(amount / 20, 15));
}

void ShopBuyGold::BuyGold() {
    // Checking again covers calls that do not come from the button, and guarantees that both
    // Instance() calls below return a wallet.
    if (!ControlState()) return;
    DiamondManager::Instance()->EarnGoldWithBuy(-_cost);
    GoldManager* gold = GoldManager::Instance();
    gold->EarnGoldWithBuy(_amount);
    // The false leaves the money panel's slide alone; the true takes _goldIcon's position as a UI
    // position, not a world point.
    gold->SetCoinUIs(_goldIcon.Get(), CoinCount(_amount), false, true);
}

RAILSHOT_COMPONENT(ShopBuyGold) {
    t.Field("_cost", &ShopBuyGold::_cost)
        .Field("_amount", &ShopBuyGold::_amount)
        .Field("_amountText", &ShopBuyGold::_amountText)
        .Field("_costText", &ShopBuyGold::_costText)
        .Field("_button", &ShopBuyGold::_button)
        .Field("_goldIcon", &ShopBuyGold::_goldIcon);
    t.Op("BuyGold", &ShopBuyGold::BuyGold);
}
