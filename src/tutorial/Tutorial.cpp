/*
 * Leads the player through timed welcome hints, a press and release, and then a cover lesson.
 * Intro shows the welcome and sets tutorialStart, which lets Update handle the two finger hints.
 * Tutorial3 is called from outside, while Tutorial4 and Close4 answer the cover events; Close4
 * stores the lesson as done. A lesson already stored at Start sets skipped_, which turns the later
 * steps into no-ops.
 */
#include "tutorial/Tutorial.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "player/PlayerController.h"
#include "tutorial/LessonInput.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(Tutorial) {
    t.Field("tutorialStart1", &Tutorial::tutorialStart1)
        .Field("tutorialStart2", &Tutorial::tutorialStart2)
        .Field("tutorial1", &Tutorial::tutorial1)
        .Field("tutorial2", &Tutorial::tutorial2)
        .Field("tutorial3", &Tutorial::tutorial3)
        .Field("tutorial4", &Tutorial::tutorial4)
        .Field("autoStart", &Tutorial::autoStart);
    t.Op("TutorialStart", &Tutorial::TutorialStart).Op("Tutorial3", &Tutorial::Tutorial3);
}
RAILSHOT_COMPONENT(CoverTutorial) {}

namespace {
void Show(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

std::string Tutorial::DoneKey() const {
    return std::string(kDoneKeyPrefix) + GetObject()->Name();
}

bool Tutorial::Done() const {
    return PrefsStore::GetInt(DoneKey(), 0) == 1;
}

void Tutorial::OnEnable() {
    // The events outlive this component, so each subscription here needs its match in OnDisable.
    EventManager::OnCoverIn.Subscribe(this, &Tutorial::Tutorial4);
    EventManager::OnCoverExit.Subscribe(this, &Tutorial::Close4);
}

void Tutorial::OnDisable() {
    EventManager::OnCoverIn.Unsubscribe(this, &Tutorial::Tutorial4);
    EventManager::OnCoverExit.Unsubscribe(this, &Tutorial::Close4);
}

void Tutorial::Start() {
    // Read once: finishing the lesson stores the key but leaves skipped_ false until a later
    // Start.
    skipped_ = Done();
    if (autoStart) StartRoutine(StartWhenMenuIsUp());
}

Routine Tutorial::StartWhenMenuIsUp() {
    co_await WaitUntil([] {
        GameManager* gm = GameManager::instance.Get();
        // A scene without a GameManager counts as ready, otherwise the wait would never end.
        return !gm || gm->isMainMenuOpened;
    });
    TutorialStart();
}

void Tutorial::TutorialStart() {
    if (skipped_) {
        // Taught before: the level waits for the first tap like any other.
        if (GameManager* gm = GameManager::instance.Get()) gm->PlayableStart();
        return;
    }
    StartRoutine(Intro());
}

Routine Tutorial::Intro() {
    Show(tutorialStart1, true);
    co_await Wait(kStart1Seconds);
    Show(tutorialStart1, false);
    Show(tutorialStart2, true);
    co_await Wait(kStart2Seconds);
    Show(tutorialStart2, false);
    // Opens the gate in Update only after both welcome hints, so earlier touches do not count
    // towards the lesson.
    tutorialStart = true;
    if (GameManager* gm = GameManager::instance.Get()) {
        gm->PlayableStart();
        // The lesson starts the level, without the usual first tap (once: a level that was not
        // held at start may have been started by a tap during the welcome).
        if (!gm->isGameStart) gm->GameStart();
    }
    // These buttons stay away while the finger hints are taught. Tutorial4 brings the reload
    // button back and Close4 the cover buttons.
    if (UIManager* ui = UIManager::instance.Get()) {
        ui->CloseReloadButton();
        ui->CloseDynamiteButton();
        ui->CloseCoverButtons();
    }
    Show(tutorial1, true);
    t1 = true;
}

void Tutorial::Update() {
    if (!tutorialStart) return;
    const GameManager* gm = GameManager::instance.Get();
    const bool started = gm && gm->isGameStart;
    // A press and a release in the same frame pass both hints in that frame.
    if (t1 && started && LessonInput::Pressed()) {
        t1 = false;
        t2 = true;
        Show(tutorial1, false);
        Show(tutorial2, true);
    }
    // Not an else branch, because t2 may have been set just above in this same frame. A release
    // counts only after the press has been seen.
    if (t2 && LessonInput::Released()) {
        Show(tutorial2, false);
        t2 = false;
    }
}

void Tutorial::Tutorial3() {
    if (skipped_) return;
    Show(tutorial3, true);
    // Play is held here until the player has been in and out of cover: Close4 calls PlayableStart
    // again, and the reload lock is lifted earlier, in Tutorial4.
    if (GameManager* gm = GameManager::instance.Get()) gm->isGamePlayable = false;
    if (PlayerController* pc = PlayerController::instance.Get()) {
        pc->CloseCombatMode();
        pc->lockReload = true;
    }
}

void Tutorial::Tutorial4() {
    // t4 is set on leaving cover, not here, so the hint belongs to the first stay in cover and
    // later ones pass without it.
    if (t4 || skipped_) return;
    PlayerController* pc = PlayerController::instance.Get();
    if (pc) pc->lockReload = false;
    UIManager* ui = UIManager::instance.Get();
    // The cover buttons are closed until Close4 opens them again on leaving cover, while the
    // reload button becomes available.
    if (ui) ui->CloseCoverButtons();
    if (WeaponController* wc = WeaponController::instance.Get()) wc->ChangeBullet(1);
    if (ui) ui->OpenReloadButton();
    if (pc) pc->CloseCombatMode();
    Show(tutorial4, true);
    Show(tutorial3, false);
}

void Tutorial::Close4() {
    if (skipped_) return;
    t4 = true;
    Show(tutorial4, false);
    if (UIManager* ui = UIManager::instance.Get()) ui->OpenCoverButtons();
    if (GameManager* gm = GameManager::instance.Get()) gm->PlayableStart();
    // The whole lesson has been seen once: later plays of the level go without it.
    PrefsStore::SetInt(DoneKey(), 1);
}
