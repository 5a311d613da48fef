#pragma once
// A shop offer that trades `_cost` diamonds for `_amount` gold. Its button can be pressed only
// while the diamond balance covers the cost; it follows the diamond wallet, so the button turns
// on and off as the balance changes, whatever changed it.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class ShopBuyGold : public platform::Component {
public:
    // Scene data.
    int _cost = 0;    // diamonds paid
    int _amount = 0;  // gold received
    platform::Ref<platform::Text> _amountText;
    platform::Ref<platform::Text> _costText;
    platform::Ref<platform::Button> _button;
    platform::Ref<platform::Object> _goldIcon;  // the UI element the coins fly from

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether the offer can be bought (both wallets exist and the diamonds cover the cost);
    // the button's interactable state follows.
    bool ControlState();
    // The diamond wallet's OnChangeGold listener.
    void ControlAmount(int balance);
    // The button's action: pays the diamonds, earns the gold and flies the coins.
    void BuyGold();

    // Coins flown for an exchange of `amount` gold: one per 20, at least 2, at most 15.
    static int CoinCount(int amount);
};
