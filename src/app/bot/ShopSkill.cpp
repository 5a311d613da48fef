#include "app/bot/ShopSkill.h"

#include <algorithm>

#include "app/bot/Bot.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/GunMarketView.h"
#include "economy/GunShopButtonsControl.h"
#include "economy/GunShopManager.h"
#include "menu/BackKeyManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "weapons/WeaponData.h"

namespace app {

using namespace platform;

namespace {
constexpr int kMaxShopSteps = 600;  // frames in the shop before the bot gives up a wish
}  // namespace

void ShopSkill::OnSceneLoaded(Bot&, int) {
    done_ = false;
    steps_ = 0;
    floor_ = 0;
    leftWith_ = -1;
}

namespace {
// How much a gun does for the bot at a level of it: the damage it deals per second over a
// magazine and its reload, a head shot's bonus counted (the bot aims at heads up close).
double Worth(const Weapon& gun, const WeaponInfo& info) {
    const double shot = info.damageBody + (gun.DamageHead() - gun.DamageBody());
    const double seconds = info.bulletCount * gun.fireCoolDown + gun.reloadTime;
    return seconds > 0 ? shot * info.bulletCount / seconds : 0;
}
double Worth(const Weapon& gun) {
    return Worth(gun, gun.CurrentInfo());
}
// What the gun grows into with every upgrade bought.
double TopWorth(const Weapon& gun) {
    return gun._weaponInfos.empty() ? 0 : Worth(gun, gun._weaponInfos.back());
}
// The diamonds the upgrades cost that take the gun from its level to at least `worth` (0 when
// it is that strong already); -1 when even its top level falls short.
int DiamondsToReach(const Weapon& gun, double worth) {
    const size_t from = static_cast<size_t>(gun.UpgradeLevel());
    int diamonds = 0;
    for (size_t at = from; at < gun._weaponInfos.size(); ++at) {
        const WeaponInfo& level = gun._weaponInfos[at];
        if (at > from) diamonds += level.cost;
        if (Worth(gun, level) >= worth) return diamonds;
    }
    return -1;
}
}  // namespace

bool ShopSkill::AnotherLook() {
    // A gun handed out after the visit (a season-pass reward puts its gun in hand) is worth
    // another look at the shop, once the menu is clear again.
    if (leftWith_ < 0 || WeaponData::Load()->SelectedWeapon() == leftWith_) return false;
    BackKeyManager* back = BackKeyManager::Instance();
    if (back && back->Top()) return false;
    done_ = false;
    steps_ = 0;
    floor_ = 0;
    leftWith_ = -1;
    return true;
}

bool ShopSkill::Step(Bot& bot, World& world) {
    if (done_ && !AnotherLook()) return false;
    // Between levels: open the main menu's gun shop, buy the best gun the wallets pay for (or
    // upgrade the gun in hand), then close the shop, all through taps.
    Object* open = world.Find("UI/MainMenu/ShopButton");
    GunShopManager* shop = nullptr;
    for (GunShopManager* m : world.FindObjectsOfType<GunShopManager>(true)) shop = m;
    // A scene whose menu has no shop (a side mission) has nothing to buy.
    if (!open || !open->ActiveInHierarchy() || !shop) {
        done_ = true;
        return false;
    }
    Object* panel = shop->GetObject();
    if (!panel->ActiveInHierarchy()) {
        if (opened_) {  // closed again: on to the level
            done_ = true;
            opened_ = false;
            leftWith_ = WeaponData::Load()->SelectedWeapon();
            return false;
        }
        // A shop button still locked (not reached its level yet): nothing to buy here.
        auto* button = open->GetComponent<Button>();
        if (!button || !button->IsInteractable()) {
            done_ = true;
            return false;
        }
        if (bot.TapButton(world, open)) opened_ = true;
        return true;
    }
    auto* buttons = panel->GetComponent<GunShopButtonsControl>();
    Carousel* carousel = shop->_carousel.Get();
    if (!buttons || !carousel || !carousel->IsSettled() || !buttons->_gunMarketView) return true;
    // The wish: an owned gun stronger than the one in hand (a reward that hands out a gun puts
    // it in hand, whatever the bot held), else the gun with the most in it that the wallets pay
    // for (one that grows into more than the gun in hand), else the next level of the gun in hand.
    const auto weapons = WeaponData::Load();
    const Weapon& held = weapons->GetSelectedWeapon();
    // The bot never leaves the shop with a gun weaker than the strongest it held in this
    // visit: a new gun weaker than that is bought only when the diamonds left after paying
    // for it pay the upgrades that make it as strong, which the bot then buys at once.
    floor_ = std::max(floor_, Worth(held));
    GunMarketView* want = nullptr;
    Button* press = nullptr;
    double strongest = floor_;
    for (GunMarketView* v : shop->Views()) {
        if (!v->IsOwned() || !v->GetObject()->ActiveSelf() || Worth(v->Gun()) <= strongest)
            continue;
        strongest = Worth(v->Gun());
        want = v;
        press = buttons->_selectButton.Get();
    }
    const bool selecting = want != nullptr;
    double best = TopWorth(held);
    for (GunMarketView* v : shop->Views()) {
        if (selecting || v->IsOwned() || !v->GetObject()->ActiveSelf()) continue;
        const BuyModel* gold = v->gunShopModel.Find(BuyType::Gold);
        const BuyModel* diamond = v->gunShopModel.Find(BuyType::Diamond);
        Button* pay = nullptr;
        int diamondsLeft = DiamondManager::Diamond();
        if (gold && gold->Price() <= GoldManager::Gold()) {
            pay = buttons->_goldButton.Get();
        } else if (diamond && diamond->Price() <= diamondsLeft) {
            pay = buttons->_diamondButton.Get();
            diamondsLeft -= diamond->Price();
        }
        const int raise = DiamondsToReach(v->Gun(), floor_);
        if (pay && TopWorth(v->Gun()) > best && raise >= 0 && raise <= diamondsLeft) {
            best = TopWorth(v->Gun());
            want = v;
            press = pay;
        }
    }
    if (!want && !held.IsMaxLevel() && held.NextWeaponInfo().cost <= DiamondManager::Diamond()) {
        for (GunMarketView* v : shop->Views())
            if (v->gunShopModel.weaponType == held.weapon) want = v;
        press = buttons->_upgradeButton.Get();
    }
    // A wish the shop never lets it have (a locked button) does not keep the level waiting.
    if (++steps_ > kMaxShopSteps) want = nullptr;
    if (!want || !press) {
        for (Button* b : panel->GetComponentsInChildren<Button>())
            if (b->GetObject()->Name() == "CloseButton") bot.TapButton(world, b->GetObject());
        return true;
    }
    // Bring the gun to the middle with the arrows, then press its button.
    GunMarketView* centred = buttons->_gunMarketView.Get();
    if (centred != want) {
        const auto items = carousel->VisibleItems();
        const auto at = std::find(items.begin(), items.end(), centred->GetObject());
        const auto to = std::find(items.begin(), items.end(), want->GetObject());
        for (Button* b : panel->GetComponentsInChildren<Button>())
            if (b->GetObject()->Name() == (to > at ? "Next" : "Prev"))
                bot.TapButton(world, b->GetObject());
        return true;
    }
    bot.TapButton(world, press->GetObject());
    return true;
}

}  // namespace app
