#include "app/bot/RewardsSkill.h"

#include <algorithm>

#include "app/bot/Bot.h"
#include "daily/DailyFreeGold.h"
#include "daily/DailyRWDiamond.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "outfits/OutfitMarketView.h"
#include "outfits/OutfitShopButtonsControl.h"
#include "outfits/OutfitShopManager.h"
#include "pass/PaidPassButton.h"
#include "pass/PaidPassControl.h"
#include "pass/PaidPassPopUp.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"

namespace app {

using namespace platform;

namespace {
constexpr int kMaxStageSteps = 600;  // frames on one panel before the bot moves on

Button* ChildButton(Object* panel, const char* name) {
    for (Button* b : panel->GetComponentsInChildren<Button>())
        if (b->GetObject()->Name() == name) return b;
    return nullptr;
}

bool Pressable(const Ref<Button>& b) {
    const Button* button = b.Get();
    return button && button->GetObject()->ActiveInHierarchy() && button->IsInteractable();
}

// The outfit worth buying: more health than the worn one, paid by the wallets; the most
// health wins.
OutfitMarketView* Wish(OutfitShopManager& shop, Button** pay, OutfitShopButtonsControl& buttons) {
    const auto data = OutfitData::Load();
    int best = data->GetSelectedOutfit().healthValue;
    OutfitMarketView* want = nullptr;
    for (OutfitMarketView* v : shop.Views()) {
        if (!v->GetObject()->ActiveSelf()) continue;
        // One owned already (a pass reward) but not worn: put it on.
        if (v->IsOwned()) {
            if (v->GetOutfit().healthValue > best && buttons._selectButton) {
                best = v->GetOutfit().healthValue;
                want = v;
                *pay = buttons._selectButton.Get();
            }
            continue;
        }
        const BuyModel* gold = v->outfitShopModel.Find(BuyType::Gold);
        const BuyModel* diamond = v->outfitShopModel.Find(BuyType::Diamond);
        Button* with = nullptr;
        if (gold && gold->Price() <= GoldManager::Gold())
            with = buttons._goldButton.Get();
        else if (diamond && diamond->Price() <= DiamondManager::Diamond())
            with = buttons._diamondButton.Get();
        if (with && v->GetOutfit().healthValue > best) {
            best = v->GetOutfit().healthValue;
            want = v;
            *pay = with;
        }
    }
    return want;
}
}  // namespace

void RewardsSkill::OnSceneLoaded(Bot&, int) {
    stage_ = Stage::Daily;
    opened_ = false;
    steps_ = 0;
}

bool RewardsSkill::Step(Bot& bot, World& world) {
    for (;;) {
        bool took = false;
        switch (stage_) {
            case Stage::Daily:
                took = Daily(bot, world);
                break;
            case Stage::Pass:
                took = Pass(bot, world);
                break;
            case Stage::Outfit:
                took = Outfit(bot, world);
                break;
            case Stage::Done:
                return false;
        }
        if (took) return true;
        // The stage had nothing to do: on to the next one in the same frame.
        stage_ = static_cast<Stage>(static_cast<int>(stage_) + 1);
        opened_ = false;
        steps_ = 0;
    }
}

bool RewardsSkill::Close(Bot& bot, World& world, Object* panel) {
    if (Button* close = ChildButton(panel, "CloseButton")) bot.TapButton(world, close->GetObject());
    return true;
}

bool RewardsSkill::Daily(Bot& bot, World& world) {
    DailyFreeGold* gold = nullptr;
    for (DailyFreeGold* g : world.FindObjectsOfType<DailyFreeGold>(true)) gold = g;
    DailyRWDiamond* diamond = nullptr;
    for (DailyRWDiamond* d : world.FindObjectsOfType<DailyRWDiamond>(true)) diamond = d;
    Object* open = world.Find("UI/MainMenu/DailyButton");
    Object* panel = world.Find("UI/DailyBonus");
    if (!gold || !open || !panel) return false;
    if (!panel->ActiveInHierarchy()) {
        // Closed again, or nothing to claim: the stage is over.
        if (opened_ || !gold->IsClaimableNow()) return false;
        // A menu button still locked (its level not reached): nothing to do there yet.
        if (!Pressable(open->GetComponent<Button>())) return false;
        if (bot.TapButton(world, open)) opened_ = true;
        return true;
    }
    if (++steps_ > kMaxStageSteps) return Close(bot, world, panel);
    if (Pressable(gold->_addButton)) {
        bot.TapButton(world, gold->_addButton->GetObject());
        return true;
    }
    if (diamond && Pressable(diamond->_addButton)) {
        bot.TapButton(world, diamond->_addButton->GetObject());
        return true;
    }
    return Close(bot, world, panel);
}

bool RewardsSkill::Pass(Bot& bot, World& world) {
    Object* open = world.Find("UI/MainMenu/PassButton");
    Object* panel = world.Find("UI/SeasonPass");
    if (!open || !panel) return false;
    if (!panel->ActiveInHierarchy()) {
        if (opened_ || PaidPassControl::ClaimableCount() == 0) return false;
        // A menu button still locked (its level not reached): nothing to do there yet.
        if (!Pressable(open->GetComponent<Button>())) return false;
        if (bot.TapButton(world, open)) opened_ = true;
        return true;
    }
    if (++steps_ > kMaxStageSteps) return Close(bot, world, panel);
    // The pop-up of an item owned already: its OK once it shows.
    if (PaidPassPopUp* popUp = PaidPassPopUp::Instance())
        if (Object* shown = popUp->_goldPopUp.Get(); shown && shown->ActiveInHierarchy()) {
            if (Object* ok = popUp->_closeIcon.Get()) bot.TapButton(world, ok);
            return true;
        }
    auto* control = panel->GetComponent<PaidPassControl>();
    Carousel* list = control ? control->_list.Get() : nullptr;
    if (!list || !list->IsSettled()) return true;
    // The first reward to claim: bring its row to the middle with the arrows, then tap it.
    for (PaidPassButton* reward : panel->GetComponentsInChildren<PaidPassButton>()) {
        if (!reward->CanClaim()) continue;
        Object* row = reward->transform().Parent()->GetObject();
        const auto rows = list->VisibleItems();
        const auto at = std::find(rows.begin(), rows.end(), row) - rows.begin();
        const int centred = list->CurrentIndex();
        if (at != centred) {
            if (Button* arrow = ChildButton(panel, at > centred ? "Down" : "Up"))
                bot.TapButton(world, arrow->GetObject());
            return true;
        }
        bot.TapButton(world, reward->GetObject());
        return true;
    }
    return Close(bot, world, panel);
}

bool RewardsSkill::Outfit(Bot& bot, World& world) {
    Object* open = world.Find("UI/MainMenu/OutfitButton");
    OutfitShopManager* shop = nullptr;
    for (OutfitShopManager* m : world.FindObjectsOfType<OutfitShopManager>(true)) shop = m;
    if (!open || !shop) return false;
    Object* panel = shop->GetObject();
    auto* buttons = panel->GetComponent<OutfitShopButtonsControl>();
    if (!buttons) return false;
    if (!panel->ActiveInHierarchy()) {
        if (opened_) return false;
        // The shop's views exist once it was opened; before that the list and prices tell.
        bool worth = false;
        const auto data = OutfitData::Load();
        const int worn = data->GetSelectedOutfit().healthValue;
        for (const OutfitShopModel& m : OutfitShopData::Load()->outfits) {
            const ::Outfit& o = data->GetOutfit(m.outfitType);
            if (o.healthValue <= worn) continue;
            if (o.IsBoughtOutfit()) {  // owned and better than the worn one: worth wearing
                worth = true;
                continue;
            }
            const BuyModel* gold = m.Find(BuyType::Gold);
            const BuyModel* diamond = m.Find(BuyType::Diamond);
            worth = worth || (gold && gold->Price() <= GoldManager::Gold()) ||
                    (diamond && diamond->Price() <= DiamondManager::Diamond());
        }
        if (!worth) return false;
        // A menu button still locked (its level not reached): nothing to do there yet.
        if (!Pressable(open->GetComponent<Button>())) return false;
        if (bot.TapButton(world, open)) opened_ = true;
        return true;
    }
    Carousel* carousel = shop->_carousel.Get();
    if (!carousel || !carousel->IsSettled() || !buttons->_outfitMarketView) return true;
    Button* pay = nullptr;
    OutfitMarketView* want = ++steps_ > kMaxStageSteps ? nullptr : Wish(*shop, &pay, *buttons);
    if (!want || !pay) return Close(bot, world, panel);
    OutfitMarketView* centred = buttons->_outfitMarketView.Get();
    if (centred != want) {
        const auto items = carousel->VisibleItems();
        const auto at = std::find(items.begin(), items.end(), centred->GetObject());
        const auto to = std::find(items.begin(), items.end(), want->GetObject());
        if (Button* arrow = ChildButton(panel, to > at ? "Next" : "Prev"))
            bot.TapButton(world, arrow->GetObject());
        return true;
    }
    bot.TapButton(world, pay->GetObject());
    return true;
}

}  // namespace app
