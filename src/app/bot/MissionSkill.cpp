/*
 * Drives one campaign mission as a state machine over stage_, shared between scene loads and Step.
 * OnSceneLoaded enters InMission when the win canvas exists, and ends the run when a scene without
 * it loads after Told. Step opens the mission from the map, then in the mission gives EndPanel the
 * first look and Play the rest; Play gets a point from PickTarget and hands it to aim_. A negative
 * bot.Mission() turns Step off, so the code behind it can count on an index of 0 or more.
 */
#include "app/bot/MissionSkill.h"

#include <cstdio>

#include "app/bot/Bot.h"
#include "core/GameManager.h"
#include "missions/MissionController.h"
#include "missions/MissionData.h"
#include "missions/MissionLevelEndFreeButton.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/input/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "player/PlayerController.h"
#include "player/SniperCombat.h"
#include "player/StopActionCombat.h"
#include "props/IspanakBox.h"
#include "props/NPCForMission2.h"
#include "props/RandomFindBox.h"
#include "props/TargetPuppet.h"

namespace app {

using namespace platform;

namespace {
constexpr float kTolerance = 0.5f;  // degrees

bool Shown(const Object* o) {
    return o && o->ActiveInHierarchy();
}
bool ShownRef(const Ref<Object>& o) {
    return Shown(o.Get());
}
// A UI element a player can see and press: shown, interactable, nothing lying over it.
bool Pressable(World& world, Object* o) {
    if (!Shown(o)) return false;
    auto* b = o->GetComponent<Button>();
    if (!b || !b->IsInteractable()) return false;
    vec2 c;
    if (!UiScreenCenter(o, &c)) return false;
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::Width()) ||
        c.y > static_cast<float>(Screen::Height()))
        return false;  // off the screen (scrolled away)
    auto* ui = world.FindSystem<EventSystem>();
    Object* top = ui ? ui->Raycast(c) : nullptr;
    // A hit on a child, such as the button's label, counts as the button itself; so does no hit at
    // all.
    return !top || top == o || top->transform().IsChildOf(&o->transform());
}
}  // namespace

void MissionSkill::OnSceneLoaded(Bot& bot, int) {
    aim_.Reset();
    // The guess belongs to the scene just left. Dropping it makes PickTarget draw again among the
    // new boxes.
    box_ = nullptr;
    claimTried_ = false;
    if (bot.Mission() < 0) return;
    // Zero means not seeded yet. Xorshift never leaves zero and never reaches it from another
    // value, so the range starts at 1 and the seed is drawn once.
    if (rng_ == 0) rng_ = static_cast<uint32_t>(Random::Range(1, 0x7fffffff));
    const bool missionScene = MissionWinCanvasControl::Instance() != nullptr;
    if (missionScene)
        stage_ = Stage::InMission;
    else if (stage_ == Stage::Told || stage_ == Stage::Home)
        bot.FinishRun();  // home again after the mission
}

uint32_t MissionSkill::NextRandom() {
    // The bot's own guesses (xorshift), so they do not change what the game rolls.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    // From a state of 1 the three steps give 8193, 8193 and 270369.
    rng_ ^= rng_ << 5;
    return rng_;
}

bool MissionSkill::Step(Bot& bot, World& world) {
    if (bot.Mission() < 0) return false;
    switch (stage_) {
        case Stage::Menu:
            return OpenFromMenu(bot, world);
        case Stage::InMission:
        case Stage::Told:
            if (EndPanel(bot, world)) return true;
            return Play(bot, world);
        // Reached when the mission could not be opened: true keeps the turn, and the result line
        // is not printed again.
        case Stage::Home:
            return true;
    }
    return false;
}

bool MissionSkill::OpenFromMenu(Bot& bot, World& world) {
    GameManager* gm = GameManager::instance.Get();
    MissionController* map = MissionController::Instance();
    if (!gm || !map || gm->isGameStart || !gm->isMainMenuOpened) return false;
    if (bot.hand() == Bot::Hand::Dragging) {
        // The count is tested before it drops, so a value of 10 gives ten moves, and the eleventh
        // pass lifts the finger.
        if (dragFrames_-- > 0) {
            bot.MoveTo(bot.Pointer() + vec2(0, dragStep_));
            return true;
        }
        bot.Release();
        bot.WaitUntil(Time::RealTime() + 0.2);
        return true;
    }
    if (!bot.Ready()) return true;
    const int k = bot.Mission();
    if (ShownRef(map->_popUp)) {
        // The pop-up of mission K: play it.
        if (Button* play = map->_playButton.Get(); play && Pressable(world, play->GetObject()))
            bot.TapButton(world, play->GetObject());
        return true;
    }
    if (!ShownRef(map->_panel)) {
        Button* open = map->_openMapButton.Get();
        if (open && Pressable(world, open->GetObject())) bot.TapButton(world, open->GetObject());
        return true;
    }
    RectTransform* content = map->_content.Get();
    // Without content the list is empty, so the size test below fails for every k and content is
    // not dereferenced further down.
    const auto& buttons = content ? content->transform().Children() : std::vector<Transform*>{};
    // k counts from 0 and may be at most one past PlayedLevel(): with 3 played, 4 opens and 5 is
    // refused. An index beyond the list or the data ends the same way.
    if (k >= static_cast<int>(buttons.size()) || k >= map->_missionData->GetLevelsCount() ||
        k > map->_missionData->PlayedLevel() + 1) {
        bot.TellLine("result: fail mission=" + std::to_string(k) + " stars=0 t=0.000 (locked)");
        stage_ = Stage::Home;
        bot.FinishRun();
        return true;
    }
    Object* button = buttons[static_cast<size_t>(k)]->GetObject();
    if (Pressable(world, button)) {
        bot.TapButton(world, button);
        return true;
    }
    // Off the visible part of the map: drag the map until it is there.
    auto* view = content->transform().Parent()
                     ? RectTransform::Of(content->transform().Parent()->GetObject())
                     : nullptr;
    auto* rect = RectTransform::Of(button);
    if (!view || !rect) return true;
    const UiRect v = view->ScreenRect();
    const float by = rect->ScreenCenter().y;
    // The drag runs evenly across the view's centre and covers at most 40% of its height. With a
    // height of 1000, the centre at 500 and the button at 1200, dy is -700, cut to -400: press at
    // 700, then ten steps of -40 down to 300. A longer way takes several drags, each measured
    // afresh.
    const float dy = std::clamp(v.Center().y - by, -v.Height() * 0.4f, v.Height() * 0.4f);
    bot.PressAndHold(v.Center() - vec2(0, dy * 0.5f));
    dragFrames_ = 10;
    dragStep_ = dy / static_cast<float>(dragFrames_);
    return true;
}

bool MissionSkill::EndPanel(Bot& bot, World& world) {
    MissionWinCanvasControl* screen = MissionWinCanvasControl::Instance();
    if (!screen || !ShownRef(screen->_panel)) return false;
    if (bot.hand() == Bot::Hand::Dragging) bot.Release();
    // Only the first pass with the panel up reports; moving to Told keeps the line from being
    // printed twice.
    if (stage_ == Stage::InMission) {
        // What the panel shows: the title, the lit stars.
        const bool won = !ShownRef(screen->_failTitle);
        // A slot counts when its first child is active, so an empty slot adds nothing.
        int stars = 0;
        if (Object* slots = screen->_stars.Get())
            for (Transform* slot : slots->transform().Children())
                if (!slot->Children().empty() &&
                    slot->Children().front()->GetObject()->ActiveInHierarchy())
                    ++stars;
        char line[128];
        std::snprintf(line, sizeof line, "result: %s mission=%d stars=%d t=%.3f",
                      won ? "win" : "fail", bot.Mission(), stars, Time::GameTime());
        bot.TellLine(line);
        stage_ = Stage::Told;
        bot.WaitUntil(Time::RealTime() + 1.5);  // the payout first
        return true;
    }
    if (!bot.Ready()) return true;
    // The claim-again ad once, when it is on offer.
    if (!claimTried_) {
        // Set before the search, so a button that is absent or not pressable now is not tried
        // again until a scene load clears the flag.
        claimTried_ = true;
        if (auto* free = world.FindObjectOfType<MissionLevelEndFreeButton>()) {
            Button* b = free->_RWButton.Get();
            if (b && Pressable(world, b->GetObject())) {
                bot.TapButton(world, b->GetObject());
                return true;
            }
        }
    }
    if (Button* home = screen->_home.Get(); home && Pressable(world, home->GetObject()))
        bot.TapButton(world, home->GetObject());
    // True even when home cannot be pressed yet: it is tried again on the next pass, and Play
    // stays idle behind the panel.
    return true;
}

// Tries the puppets, then the boxes, then the crowd. Both outputs may be written even when the
// result is false, so the caller must go by the return value.
bool MissionSkill::PickTarget(World& world, Object** target, vec3* point) {
    // Practice targets still standing, nearest first in the range's order.
    for (TargetPuppet* t : world.FindObjectsOfType<TargetPuppet>()) {
        auto* c = t->GetComponent<Collider>();
        // A puppet without an enabled collider is passed over as already down.
        if (!c || !c->Enabled()) continue;
        const vec3 p = BotAim::ColliderCentre(t->GetObject());
        if (!BotAim::InSight(p, t->GetObject())) continue;
        *target = t->GetObject();
        *point = p;
        return true;
    }
    // The shell game, once the shuffle is over and the hint asks for a box: a guess among the
    // boxes still whole.
    if (world.FindObjectOfType<RandomFindBox>()) {
        // Keeps the earlier guess while its box is still drawn; a new draw on each pass would make
        // the aim jump between boxes.
        if (Object* b = box_.Get(); b && b->GetComponent<IspanakBox>()->meshRenderer &&
                                    b->GetComponent<IspanakBox>()->meshRenderer->Enabled()) {
            *target = b;
            *point = BotAim::ColliderCentre(b);
            return true;
        }
        std::vector<Object*> whole;
        for (IspanakBox* box : world.FindObjectsOfType<IspanakBox>())
            if (box->meshRenderer && box->meshRenderer->Enabled())
                whole.push_back(box->GetObject());
        if (whole.empty()) return false;
        // The remainder turns the draw into an index: 270369 with three boxes gives 0. The list is
        // not empty here, so there is no division by zero.
        box_ = whole[NextRandom() % whole.size()];
        *target = box_.Get();
        *point = BotAim::ColliderCentre(*target);
        return true;
    }
    // The crowd: the one in the yellow coat the briefing names.
    for (NPCForMission2* person : world.FindObjectsOfType<NPCForMission2>()) {
        Transform* vest = person->transform().Find("Vest");
        if (!vest || !vest->GetObject()->ActiveInHierarchy()) continue;
        *target = person->GetObject();
        *point = BotAim::ColliderCentre(*target) + vec3(0, 0.1f, 0);
        // The first person with an active vest settles it: if that one is out of sight, the answer
        // is false and nobody else is tried.
        return BotAim::InSight(*point, *target);
    }
    return false;
}

bool MissionSkill::Play(Bot& bot, World& world) {
    GameManager* gm = GameManager::instance.Get();
    PlayerController* pc = PlayerController::instance.Get();
    if (!gm || !pc || !gm->isGameStart || pc->isDeath) return false;
    auto* combat = pc->GetComponent<StopActionCombat>();
    const bool shooting = combat && combat->IsActiveAndEnabled() && gm->isGamePlayable;
    // Enemies (the fight skill) and the rifle (the sniper skill) are theirs.
    auto* sniper = pc->GetComponent<SniperCombat>();
    // False leaves the turn to the other skills.
    if (!shooting || (sniper && sniper->IsActiveAndEnabled())) return false;
    Object* target = nullptr;
    vec3 point(0);
    if (!PickTarget(world, &target, &point)) {
        // A prop mission with nothing in sight: wait, finger and all (a lift is a shot).
        const bool props = world.FindObjectOfType<RandomFindBox>() ||
                           world.FindObjectOfType<TargetPuppet>() ||
                           world.FindObjectOfType<NPCForMission2>();
        return props;
    }
    // The point is picked anew on each pass, so the aim follows a target that moves.
    aim_.Step(bot, world, point, kTolerance, true);
    return true;
}

}  // namespace app
