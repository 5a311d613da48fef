#include "app/bot/TutorialSkill.h"

#include <cstdio>
#include <cstring>

#include "app/bot/Bot.h"
#include "core/GameManager.h"
#include "menu/BackKeyManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Carousel.h"
#include "platform/ui/EventSystem.h"
#include "tutorial/MainMenuTutorial.h"
#include "tutorial/PointingHand.h"

namespace app {

using namespace platform;

namespace {
constexpr int kSwipeFrames = 12;        // press, move over ten frames, release
constexpr float kSwipeLength = 420.f;   // pixels, about half the carousel
constexpr double kStuckSeconds = 12.0;  // in the menu with nothing moving on
}  // namespace

void TutorialSkill::OnSceneLoaded(Bot&, int) {
    swipeFrame_ = -1;
    reversed_ = false;
    lastMove_ = Time::RealTime();
}

void TutorialSkill::OnBusEvent(Bot&, const char* name) {
    // Any click or start counts as the menu moving on.
    if (std::strcmp(name, "OnButtonClick") == 0 || std::strcmp(name, "OnGameStart") == 0)
        lastMove_ = Time::RealTime();
}

bool TutorialSkill::TapWhereHandPoints(Bot& bot, World& world, Object* target) {
    vec2 at;
    if (!target || !UiScreenCenter(target, &at)) return false;
    // A button that does not respond is not worth a tap (a player would see it is locked).
    if (auto* button = target->GetComponent<Button>(); button && !button->IsInteractable())
        return false;
    // Only where a finger would reach it: nothing else lies over the spot.
    auto* ui = world.FindSystem<EventSystem>();
    Object* top = ui ? ui->Raycast(at) : nullptr;
    if (!top) return false;
    const bool reachable = top == target || top->transform().IsChildOf(&target->transform()) ||
                           target->transform().IsChildOf(&top->transform());
    if (!reachable) return false;
    if (bot.hand() == Bot::Hand::Dragging) bot.Release();
    if (!bot.Ready()) return true;
    bot.TapAt(at);
    lastMove_ = Time::RealTime();
    return true;
}

bool TutorialSkill::Swipe(Bot& bot, World& world, Object* over, float way) {
    if (swipeFrame_ < 0) {
        vec2 at;
        if (!over || !UiScreenCenter(over, &at) || !bot.Ready()) return over != nullptr;
        if (auto* carousel = over->GetComponent<Carousel>()) {
            if (!carousel->IsSettled()) return true;
            // At the end of the list the hand's way leads nowhere: the bot looks the other way.
            const int i = carousel->CurrentIndex(), n = carousel->VisibleCount();
            const float w = reversed_ ? -way : way;
            if ((w > 0 && i >= n - 1) || (w < 0 && i <= 0)) reversed_ = !reversed_;
        }
        if (bot.hand() == Bot::Hand::Dragging) bot.Release();
        swipeFrom_ = at;
        swipeWay_ = reversed_ ? -way : way;
        swipeFrame_ = 0;
        bot.PressAndHold(at);
        return true;
    }
    (void)world;
    ++swipeFrame_;
    // The hand's way +1 swipes to the left: the next gun comes in from the right.
    const float t = static_cast<float>(swipeFrame_) / static_cast<float>(kSwipeFrames - 2);
    if (swipeFrame_ < kSwipeFrames - 1) {
        bot.MoveTo(swipeFrom_ + vec2(-swipeWay_ * kSwipeLength * t, 0.f));
        return true;
    }
    bot.Release();
    swipeFrame_ = -1;
    bot.WaitUntil(Time::RealTime() + 1.0);  // let the carousel settle
    lastMove_ = Time::RealTime();
    return true;
}

bool TutorialSkill::BackWhenStuck(Bot& bot, World&) {
    GameManager* gm = GameManager::instance.Get();
    if (!gm || gm->isGameStart || bot.LevelEnded()) {
        lastMove_ = Time::RealTime();
        return false;
    }
    if (Time::RealTime() - lastMove_ < kStuckSeconds) return false;
    // Only a panel that is open can be in the way (with none, back would ask to quit).
    BackKeyManager* back = BackKeyManager::Instance();
    if (!back || !back->Top()) return false;
    // Something keeps the level from starting: close the panel on top, as a player would.
    std::printf("bot: stuck in the menu, pressing back\n");
    std::fflush(stdout);
    Input::KeyPress(Key::Back);
    lastMove_ = Time::RealTime();
    return true;
}

bool TutorialSkill::Step(Bot& bot, World& world) {
    if (swipeFrame_ >= 0) return Swipe(bot, world, nullptr, swipeWay_);
    if (MainMenuTutorial* hands = MainMenuTutorial::Instance()) {
        if (hands->SwipeHandShown() && hands->SwipeTarget())
            return Swipe(bot, world, hands->SwipeTarget(), hands->GetSwipeWay());
        if (hands->ClickHandShown() && hands->ClickHandTapping() &&
            TapWhereHandPoints(bot, world, hands->ClickTarget()))
            return true;
    }
    for (PointingHand* hand : world.FindObjectsOfType<PointingHand>())
        if (TapWhereHandPoints(bot, world, hand->CurrentTarget())) return true;
    return BackWhenStuck(bot, world);
}

}  // namespace app
