/*
 * Turns the choices of the skills into finger or mouse input and keeps count of the run.
 * BeforeFrame finishes a pending tap, then asks the skills of the current phase in order until one
 * takes the frame. Bus events mark the end of a level and store its result line, which is printed
 * when a skill leaves the panel or, failing that, when the next scene loads. The skills share one
 * hand, whose state, pointer and next action time live here.
 */
#include "app/bot/Bot.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "app/bot/BasicSkills.h"
#include "app/bot/BossSkill.h"
#include "app/bot/CampaignSkill.h"
#include "app/bot/FightSkill.h"
#include "app/bot/HealthOfferSkill.h"
#include "app/bot/MissionSkill.h"
#include "app/bot/OffersSkill.h"
#include "app/bot/RewardsSkill.h"

#include "app/bot/ShopSkill.h"
#include "app/bot/SniperSkill.h"
#include "app/bot/TutorialSkill.h"
#include "core/GameManager.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace app {

using namespace platform;

namespace {
constexpr double kTapGap = 0.4;  // seconds between taps on menus and panels
}  // namespace

bool NameHas(const Object* o, const char* word) {
    for (const Transform* t = &o->transform(); t; t = t->Parent()) {
        std::string n = t->GetObject()->Name();
        // Only the name is lowered, so "button" finds "RestartButton" but "Button" would find
        // nothing. The cast to unsigned char is needed because tolower is undefined for negative
        // values.
        for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (n.find(word) != std::string::npos) return true;
    }
    return false;
}

// A campaign run gets INT_MAX levels, so the count of finished levels does not end it; it ends
// through FinishRun.
Bot::Bot(int levelsToFinish, bool campaign, uint64_t seed)
    : levelsToFinish_(campaign ? INT_MAX : levelsToFinish), campaign_(campaign), reactions_(seed) {
    // In order of precedence within each phase.
    Add(std::make_unique<ConsentSkill>());
    Add(std::make_unique<AdSkill>());
    Add(std::make_unique<TutorialSkill>());
    Add(std::make_unique<MissionSkill>());
    Add(std::make_unique<OffersSkill>());
    Add(std::make_unique<HealthOfferSkill>());
    Add(std::make_unique<CampaignSkill>());
    Add(std::make_unique<PanelSkill>());
    Add(std::make_unique<ShopSkill>());
    Add(std::make_unique<RewardsSkill>());
    Add(std::make_unique<StartSkill>());
    Add(std::make_unique<SniperSkill>());
    // Placed ahead of FightSkill, so the boss gets the first say in a fight and FightSkill has the
    // frames BossSkill turns down.
    Add(std::make_unique<BossSkill>());
    Add(std::make_unique<FightSkill>());
}

Bot::~Bot() = default;

// A reason given through Fail wins over the general one. The result is empty exactly when Failed()
// is false, unless Fail was given an empty text.
std::string Bot::FailReason() const {
    if (!failReason_.empty()) return failReason_;
    if (campaign_ && !runDone_)
        return "campaign: the run ended at build index " + std::to_string(level_) +
               ", before the campaign's last level";
    return {};
}

void Bot::Add(std::unique_ptr<BotSkill> skill) {
    skills_.push_back(std::move(skill));
}

bool Bot::StepPhase(BotPhase phase, World& world) {
    for (auto& s : skills_)
        if (s->Phase() == phase && s->Step(*this, world)) return true;
    return false;
}

void Bot::PressAndHold(vec2 p) {
    pointer_ = p;
    if (Input::TouchSupported())
        Input::FingerDown(0, p);
    else
        Input::PointerDown(p);
    hand_ = Hand::Dragging;
}

void Bot::MoveTo(vec2 p) {
    pointer_ = p;
    if (Input::TouchSupported())
        Input::FingerMove(0, p);
    else
        Input::PointerMove(p);
}

// Lifts where the hand last pressed or moved. It sets no waiting time, so a caller that wants a
// pause adds WaitUntil.
void Bot::Release() {
    if (Input::TouchSupported())
        Input::FingerUp(0, pointer_);
    else
        Input::PointerUp(pointer_);
    hand_ = Hand::Free;
}

// PressAndHold leaves the hand Dragging, so Pressing must be set after it; that state is what
// makes BeforeFrame lift the finger next frame. A tap at 5.0 holds off the next one until 5.4.
void Bot::TapAt(vec2 p) {
    if (hand_ == Hand::Dragging) Release();
    PressAndHold(p);
    hand_ = Hand::Pressing;
    nextActionAt_ = Time::RealTime() + kTapGap;
}

double Bot::Reaction() {
    return std::uniform_real_distribution<double>(0.02, 0.15)(reactions_);
}

bool Bot::Ready() const {
    return Time::RealTime() >= nextActionAt_;
}

// False means nothing was pressed and the caller may try again on a later frame. An object without
// a Button component is still tapped at its centre.
bool Bot::TapButton(World& world, Object* o) {
    (void)world;
    if (!o || !o->ActiveInHierarchy() || !Ready()) return false;
    auto* b = o->GetComponent<Button>();
    if (b && !b->IsInteractable()) return false;
    vec2 c;
    if (!UiScreenCenter(o, &c)) return false;
    TapAt(c);
    return true;
}

// Tries six fixed spots, given as shares of the screen, and takes the first with no UI on it: on
// 1000 by 500 that starts at (500, 210). If all are covered, p is left untouched.
bool Bot::FreePoint(World& world, vec2* p) const {
    auto* ui = world.FindSystem<EventSystem>();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const vec2 candidates[] = {{w * 0.5f, h * 0.42f}, {w * 0.5f, h * 0.6f}, {w * 0.3f, h * 0.5f},
                               {w * 0.7f, h * 0.5f},  {w * 0.5f, h * 0.3f}, {w * 0.2f, h * 0.7f}};
    for (vec2 c : candidates) {
        if (!ui || !ui->Raycast(c)) {
            *p = c;
            return true;
        }
    }
    return false;
}

void Bot::OnBusEvent(const char* name) {
    // The skills hear the event before the level is marked as ended, so during the first OnWin or
    // OnFail they still see LevelEnded() false.
    for (auto& s : skills_) s->OnBusEvent(*this, name);
    // A side mission tells its own result (MissionSkill).
    if (levelEnded_ || mission_ >= 0) return;
    const bool win = std::strcmp(name, "OnWin") == 0;
    const bool fail = std::strcmp(name, "OnFail") == 0;
    if (!win && !fail) return;
    levelEnded_ = true;
    sceneAfterEnd_ = false;  // done only once this level's panel has led on
    // The line is told once the panel has paid the level's rewards (as the panel is left).
    char line[128];
    std::snprintf(line, sizeof line, "result: %s level=%d t=%.3f", win ? "win" : "fail", level_,
                  Time::GameTime());
    // Level and time are fixed now; the balances are added in TellResult, after the panel has
    // paid.
    pendingResult_ = line;
    ++finished_;
}

// Clearing the pending line makes a second call do nothing, so both a skill and OnSceneLoaded may
// call it for the same level.
void Bot::TellResult() {
    if (pendingResult_.empty()) return;
    char money[64];
    std::snprintf(money, sizeof money, " gold=%d diamonds=%d", GoldManager::Gold(),
                  DiamondManager::Diamond());
    results_.push_back(pendingResult_ + money);
    pendingResult_.clear();
    std::printf("%s\n", results_.back().c_str());
    std::fflush(stdout);
}

void Bot::TellLine(const std::string& line) {
    results_.push_back(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void Bot::OnSceneLoaded(int buildIndex) {
    TellResult();
    // Must be read before levelEnded_ is cleared, since Done() needs to know that a scene followed
    // the last level's end. The skills are told last and see the new level number.
    if (levelEnded_) sceneAfterEnd_ = true;
    levelEnded_ = false;
    level_ = buildIndex;
    hand_ = Hand::Free;
    for (auto& s : skills_) s->OnSceneLoaded(*this, buildIndex);
}

// The frame time is stored first because skills read it through FrameSeconds when they lead a
// target or time a shot.
void Bot::BeforeFrame(World& world, float dt) {
    frameSeconds_ = dt;
    if (hand_ == Hand::Pressing) {  // a tap: the release comes one frame after the press
        Release();
        return;
    }
    if (StepPhase(BotPhase::Always, world)) return;
    if (levelEnded_) {
        // A drag left over from the fight would otherwise still be down when the panel skills
        // start.
        if (hand_ == Hand::Dragging) Release();
        StepPhase(BotPhase::LevelEnd, world);
        return;
    }
    GameManager* gm = GameManager::instance.Get();
    // A scene without a GameManager gets the Always skills and nothing more.
    if (!gm) return;
    if (!gm->isGameStart) {
        if (gm->isMainMenuOpened && gm->isGamePlayable && Ready()) StepPhase(BotPhase::Menu, world);
        return;
    }
    StepPhase(BotPhase::Fight, world);
}

}  // namespace app
