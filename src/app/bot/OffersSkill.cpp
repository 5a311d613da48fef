#include "app/bot/OffersSkill.h"

#include <algorithm>

#include "app/bot/Bot.h"
#include "core/GameManager.h"
#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/RewardedReady.h"
#include "economy/TryGunController.h"
#include "levelend/LevelEndChestBox.h"
#include "levelend/LevelEndChestController.h"
#include "levelend/LevelEndShopBoxControl.h"
#include "levelend/LevelEndShopController.h"
#include "levelend/SpinControl.h"
#include "levelend/SpinPart.h"
#include "levelend/WinPanel.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "weapons/WeaponData.h"

namespace app {

using namespace platform;

namespace {
// What a gun does for the bot: damage times magazine at its current level.
int Worth(const Weapon& gun) {
    return gun.DamageBody() * gun.BulletCount();
}
bool Shown(const Object* o) {
    return o && o->ActiveInHierarchy();
}
Object* Pressable(const Ref<Button>& ref) {
    Button* b = ref.Get();
    return b && Shown(b->GetObject()) && b->IsInteractable() ? b->GetObject() : nullptr;
}
}  // namespace

void OffersSkill::OnSceneLoaded(Bot&, int) {
    spinTried_ = false;
    chestAds_ = 0;
    chestWaitUntil_ = 0;
    startWaitUntil_ = 0;
}

bool OffersSkill::Step(Bot& bot, World& world) {
    return TryGun(bot, world) || Chest(bot, world) || Shop(bot, world) || Spin(bot, world) ||
           WaitForChest(bot, world) || WaitForLentGun(bot);
}

bool OffersSkill::WaitForLentGun(Bot& bot) {
    // A level that lends a gun offers it only with an ad ready: the bot gives the ad a moment
    // to load before it taps the level open.
    GameManager* gm = GameManager::instance.Get();
    if (bot.LevelEnded() || !gm || gm->isGameStart || !gm->isMainMenuOpened) return false;
    if (RewardedAdReady() || !LevelData::Load()->GetCurrentLevelInfo().tryGun) return false;
    if (startWaitUntil_ == 0) startWaitUntil_ = Time::RealTime() + kAdWait;
    return Time::RealTime() < startWaitUntil_;
}

bool OffersSkill::WaitForChest(Bot& bot, World& world) {
    // A level that ends with a chest shows it only with an ad ready: after the end panel's own
    // ads the bot lets the next one load for a moment before it goes on.
    if (!bot.LevelEnded()) return false;
    auto* panel = world.FindObjectOfType<WinPanel>();
    if (!panel || !Pressable(panel->_nextLevel) || RewardedAdReady()) return false;
    if (!LevelData::Load()->GetCurrentLevelInfo().levelEndChest) return false;
    if (chestWaitUntil_ == 0) chestWaitUntil_ = Time::RealTime() + kAdWait;
    return Time::RealTime() < chestWaitUntil_;
}

bool OffersSkill::TryGun(Bot& bot, World& world) {
    TryGunController* offer = TryGunController::Instance();
    if (!offer || !offer->PanelShown()) return false;
    if (bot.hand() == Bot::Hand::Dragging) bot.Release();
    // A gun is worth trying when a magazine of it hits harder than one of the bot's own.
    const auto weapons = WeaponData::Load();
    const bool better =
        Worth(weapons->GetWeapon(offer->_weaponType)) > Worth(weapons->GetSelectedWeapon());
    if (Object* tryIt = better ? Pressable(offer->_freeButton) : nullptr)
        bot.TapButton(world, tryIt);
    else if (Object* no = Pressable(offer->_noButton))
        bot.TapButton(world, no);
    return true;
}

bool OffersSkill::Chest(Bot& bot, World& world) {
    LevelEndChestController* chest = LevelEndChestController::Instance();
    if (!chest || !Shown(chest->_panel.Get())) return false;
    std::vector<LevelEndChestBox*> bags = world.FindObjectsOfType<LevelEndChestBox>();
    if (!chest->_isTakeFree) {
        // The middle bag: any bag pays the same free amount.
        LevelEndChestBox* pick = bags.empty() ? nullptr : bags[bags.size() / 2];
        if (Object* free = pick ? Pressable(pick->_freeButton) : nullptr)
            bot.TapButton(world, free);
        return true;
    }
    if (chestAds_ < 1 && RewardedAdReady()) {
        for (LevelEndChestBox* bag : bags) {
            if (Object* ad = Pressable(bag->_claimButton)) {
                if (bot.TapButton(world, ad)) ++chestAds_;
                return true;
            }
        }
    }
    if (Object* no = Pressable(chest->_noThanksButton)) bot.TapButton(world, no);
    return true;
}

bool OffersSkill::Shop(Bot& bot, World& world) {
    LevelEndShopController* shop = LevelEndShopController::Instance();
    if (!shop || !Shown(shop->_panel.Get())) return false;
    // The gun that hits hardest per magazine, if it beats the bot's own and a wallet pays it.
    const auto weapons = WeaponData::Load();
    Object* best = nullptr;
    int bestWorth = Worth(weapons->GetSelectedWeapon());
    for (LevelEndShopBoxControl* box : world.FindObjectsOfType<LevelEndShopBoxControl>()) {
        if (!Shown(box->GetObject()) || box->Bought()) continue;
        const int worth = Worth(weapons->GetWeapon(box->_weaponType));
        if (worth <= bestWorth) continue;
        Object* gold = Pressable(box->_goldButton);
        Object* gems = Pressable(box->_diamondButton);
        if (gold && GoldManager::Gold() >= box->_goldAmount)
            best = gold;
        else if (gems && DiamondManager::Diamond() >= box->_diamondAmount)
            best = gems;
        else
            continue;
        bestWorth = worth;
    }
    if (best)
        bot.TapButton(world, best);
    else if (Object* no = Pressable(shop->_noThanksButton))
        bot.TapButton(world, no);
    return true;
}

bool OffersSkill::Spin(Bot& bot, World& world) {
    if (!bot.LevelEnded() || spinTried_) return false;
    SpinControl* spin = world.FindObjectOfType<SpinControl>();
    if (!spin || spin->Paid() || !Shown(spin->_spinPanel.Get())) return false;
    Object* claim = Pressable(spin->_claimButton);
    if (!claim || !RewardedAdReady()) return false;
    // Stop the arrow on the best segment, as a player would try to.
    int most = 0;
    for (SpinPart* part : world.FindObjectsOfType<SpinPart>())
        most = std::max(most, part->multiplier);
    const SpinPart* under = spin->_currentPart.Get();
    if (under && under->multiplier == most && bot.TapButton(world, claim)) spinTried_ = true;
    return true;  // the other end panel buttons wait for the spin
}

}  // namespace app
