/*
 * Answers the active heart-warning panel by tapping one of its two buttons, and returns true on
 * each pass while it is up; with no panel it returns false at once. A held drag is let go before
 * the tap.
 */
#include "app/bot/HealthOfferSkill.h"

#include "app/bot/Bot.h"
#include "economy/GoldManager.h"
#include "hud/HeartWarningUI.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace app {

using namespace platform;

bool HealthOfferSkill::Step(Bot& bot, World& world) {
    Object* offer = world.Find("UI/InGameUI/HeartWarning");
    if (!offer || !offer->ActiveInHierarchy()) return false;
    if (bot.hand() == Bot::Hand::Dragging) bot.Release();
    Object* buy = world.Find("UI/InGameUI/HeartWarning/Card/BuyButton");
    Object* no = world.Find("UI/InGameUI/HeartWarning/Card/NoThanks");
    auto* buyButton = buy ? buy->GetComponent<Button>() : nullptr;
    // Health is worth half the savings at most: the rest stays for the next gun.
    const bool thrifty = GoldManager::Gold() >= 2 * HeartWarningUI::kPrice;
    // A missing or locked buy button ends at `no`, just as too little gold does.
    bot.TapButton(world, buyButton && buyButton->IsInteractable() && thrifty ? buy : no);
    return true;
}

}  // namespace app
