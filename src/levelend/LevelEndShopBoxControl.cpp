/*
 * Fills one shop box from a gun's shop entry and a discount, then lets the gun be bought once in
 * either currency. SetWeaponInfo has to run before a purchase, since it sets the prices that the
 * click handlers compare with the wallet and the gun that Bought hands over. The handlers only
 * check; Bought hides the buttons, reports to the shop controller, charges the wallet and passes
 * on the weapon.
 */
#include "levelend/LevelEndShopBoxControl.h"

#include <algorithm>

#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/GunShopData.h"
#include "levelend/LevelEndShopController.h"
#include "platform/scene/Registry.h"
#include "weapons/WeaponData.h"

RAILSHOT_COMPONENT(LevelEndShopBoxControl) {
    t.Field("_gunIcon", &LevelEndShopBoxControl::_gunIcon)
        .Field("_gunName", &LevelEndShopBoxControl::_gunName)
        .Field("_oldAmountText", &LevelEndShopBoxControl::_oldAmountText)
        .Field("_goldAmountText", &LevelEndShopBoxControl::_goldAmountText)
        .Field("_diamondAmountText", &LevelEndShopBoxControl::_diamondAmountText)
        .Field("_disCount", &LevelEndShopBoxControl::_disCount)
        .Field("_goldButton", &LevelEndShopBoxControl::_goldButton)
        .Field("_diamondButton", &LevelEndShopBoxControl::_diamondButton)
        .Field("_oldGoldIcon", &LevelEndShopBoxControl::_oldGoldIcon)
        .Field("_oldDiamondIcon", &LevelEndShopBoxControl::_oldDiamondIcon);
    t.Op("BuyWithGold", &LevelEndShopBoxControl::BuyWithGold)
        .Op("BuyWithDiamond", &LevelEndShopBoxControl::BuyWithDiamond);
}

namespace {
// These helpers do nothing for an empty reference, so a box may leave out a label, icon or button.
void Show(platform::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}
void ShowButton(const platform::Ref<platform::Button>& b, bool shown) {
    if (platform::Button* button = b.Get()) button->GetObject()->SetActive(shown);
}
void SetText(const platform::Ref<platform::Text>& t, const std::string& text) {
    if (platform::Text* label = t.Get()) label->SetText(text);
}
}  // namespace

int LevelEndShopBoxControl::Discounted(float price, int discount) {
    // For a price of 999 at 25 percent off the factor is 0.75 and the product 749.25, which the
    // cast below cuts to 749.
    const float factor = static_cast<float>(100 - discount) / 100.f;
    const float p = factor * price;
    // The negated comparison also catches a NaN product, which a plain test for p <= 0 would let
    // through to the cast.
    if (!(p > 0.f)) return 0;
    // Converting a float of 2^31 or more to int is undefined in C++, so larger products stop here.
    if (p >= 2147483520.f) return 2147483520;  // the largest float below 2^31
    return static_cast<int>(p);
}

void LevelEndShopBoxControl::Awake() {
    if (platform::Button* b = _goldButton.Get())
        b->onClick.Subscribe(this, &LevelEndShopBoxControl::BuyWithGold);
    if (platform::Button* b = _diamondButton.Get())
        b->onClick.Subscribe(this, &LevelEndShopBoxControl::BuyWithDiamond);
}

void LevelEndShopBoxControl::SetWeaponInfo(WeaponType type, int discount) {
    auto shop = GunShopData::Load();
    const GunShopModel* model = nullptr;
    for (const GunShopModel& m : shop->guns)
        if (m.weaponType == type) model = &m;  // the last match
    _weaponType = type;
    bought_ = false;
    if (platform::Image* icon = _gunIcon.Get(); icon && model) icon->SetSprite(model->sprite);
    SetText(_gunName, WeaponData::Load()->GetWeapon(type).name);
    SetText(_disCount, "%" + std::to_string(discount));
    // Everything that depends on the currency is hidden first; the loop below then turns on just
    // what this gun's buy list contains.
    Show(_oldGoldIcon.Get(), false);
    Show(_oldDiamondIcon.Get(), false);
    ShowButton(_goldButton, false);
    ShowButton(_diamondButton, false);
    // A gun without a shop entry shows its name and discount but gets no price and no buy button.
    if (!model) return;
    // The struck-through full price is the first one of the buy list (the top button's).
    bool oldShown = false;
    // For 1000 gold followed by 20 diamonds at 25 percent off, the old price is the gold entry's
    // label with the gold icon, the buttons read 750 and 15, and _amount ends as 15.
    for (const BuyModel& entry : model->buyTypes) {
        const int price = Discounted(entry.count, discount);
        if (entry.buyType == BuyType::Gold) {
            if (!oldShown) {
                Show(_oldGoldIcon.Get(), true);
                SetText(_oldAmountText, entry.Label());
                oldShown = true;
            }
            ShowButton(_goldButton, true);
            _amount = _goldAmount = price;
            SetText(_goldAmountText, std::to_string(price));
        } else if (entry.buyType == BuyType::Diamond) {
            if (!oldShown) {
                Show(_oldDiamondIcon.Get(), true);
                SetText(_oldAmountText, entry.Label());
                oldShown = true;
            }
            ShowButton(_diamondButton, true);
            _amount = _diamondAmount = price;
            SetText(_diamondAmountText, std::to_string(price));
        }
    }
}

void LevelEndShopBoxControl::BuyWithGold() {
    // A wallet holding exactly the price is enough. The check uses the gold price alone, as the
    // diamond price is a separate amount.
    if (bought_ || GoldManager::Gold() < _goldAmount) return;
    Bought(true);
}

void LevelEndShopBoxControl::BuyWithDiamond() {
    if (bought_ || DiamondManager::Diamond() < _diamondAmount) return;
    Bought(false);
}

void LevelEndShopBoxControl::Bought(bool withGold) {
    // A box sells its gun once: both buttons go, so the other currency cannot pay again.
    bought_ = true;
    if (LevelEndShopController* shop = LevelEndShopController::Instance()) shop->BuyingControl();
    if (platform::Text* t = _disCount.Get()) t->GetObject()->SetActive(false);
    ShowButton(_goldButton, false);
    ShowButton(_diamondButton, false);
    if (withGold) {
        // Spending goes through the same call as earning, with the price negated.
        if (GoldManager* g = GoldManager::Instance()) g->EarnGoldWithBuy(-_goldAmount);
    } else {
        if (DiamondManager* d = DiamondManager::Instance()) d->EarnGoldWithBuy(-_diamondAmount);
    }
    WeaponData::Load()->BuyWeapon(static_cast<int>(_weaponType));
}
