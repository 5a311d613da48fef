/*
 * Runs the lesson as a small state machine. StartTutorial weakens the enemies, blocks play and
 * shows the button hint; the OnUsingDynamite event then restores play and sets t1, the wait for a
 * press. Update moves from t1 to t2 on the press, and on the release it arms the enemies and
 * stores the lesson as done.
 */
#include "tutorial/DynamiteTutorial.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyStats.h"
#include "hud/UIManager.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "player/PlayerController.h"
#include "tutorial/LessonInput.h"
#include "weapons/WeaponController.h"

using namespace platform;

RAILSHOT_COMPONENT(DynamiteTutorial) {
    t.Field("tutorialTextBG", &DynamiteTutorial::tutorialTextBG)
        .Field("tutorialHand", &DynamiteTutorial::tutorialHand)
        .Field("DragTutorial", &DynamiteTutorial::DragTutorial)
        .Field("ThrowTutorial", &DynamiteTutorial::ThrowTutorial)
        .Field("enemy1", &DynamiteTutorial::enemy1)
        .Field("enemy2", &DynamiteTutorial::enemy2);
    t.Op("StartTutorial", &DynamiteTutorial::StartTutorial);
}

namespace {
void Show(const Ref<Object>& o, bool shown) {
    if (Object* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

std::string DynamiteTutorial::DoneKey() const {
    // The object's name is part of the key, so an object named "Stop3" uses "TutorialDoneStop3".
    // Renaming it in the scene makes a taught player count as untaught.
    return std::string(kDoneKeyPrefix) + GetObject()->Name();
}

void DynamiteTutorial::OnEnable() {
    EventManager::OnUsingDynamite.Subscribe(this, &DynamiteTutorial::DragTutorialStart);
}

void DynamiteTutorial::OnDisable() {
    EventManager::OnUsingDynamite.Unsubscribe(this, &DynamiteTutorial::DragTutorialStart);
}

// Writes straight into the stats of both enemies and skips a missing one. The lesson starts with
// 100, 100, 1 and ends with 2, 3, 5: 2 s before the first shot, 3 s between shots, 5 damage.
void DynamiteTutorial::Arm(float delay, float coolDown, int damage) {
    for (const Ref<EnemyStats>& e : {enemy1, enemy2}) {
        EnemyStats* stats = e.Get();
        if (!stats) continue;
        stats->delayForFirstShoot = delay;
        stats->fireCoolDown = coolDown;
        stats->damage = damage;
    }
}

void DynamiteTutorial::StartTutorial() {
    if (PrefsStore::GetInt(DoneKey(), 0) == 1) return;
    const WeaponController* wc = WeaponController::instance.Get();
    // These checks come before anything is changed, so a refused lesson leaves play, enemies and
    // hints untouched.
    if (!UIManager::DynamiteUnlocked() || !wc || wc->DynamiteCount <= 0) return;
    started_ = true;
    Arm(100.f, 100.f, 1);
    for (const Ref<EnemyStats>& e : {enemy1, enemy2})
        if (EnemyStats* stats = e.Get())
            if (auto* enemy = stats->GetComponent<EnemyController>()) enemy->ShootNotify(false);
    Show(tutorialTextBG, true);
    Show(tutorialHand, true);
    if (PlayerController* pc = PlayerController::instance.Get()) pc->CloseCombatMode();
    if (GameManager* gm = GameManager::instance.Get()) gm->isGamePlayable = false;
    waitingForButton = true;
}

void DynamiteTutorial::DragTutorialStart() {
    // Without this, using dynamite would open combat mode and show the drag hint even where
    // StartTutorial had refused or never run.
    if (!started_) return;
    waitingForButton = false;
    if (PlayerController* pc = PlayerController::instance.Get()) pc->OpenCombatMode();
    if (GameManager* gm = GameManager::instance.Get()) gm->isGamePlayable = true;
    Show(tutorialTextBG, false);
    Show(tutorialHand, false);
    Show(DragTutorial, true);
    t1 = true;
    tutorialStart = true;
}

void DynamiteTutorial::Update() {
    if (!tutorialStart) return;
    const GameManager* gm = GameManager::instance.Get();
    const bool started = gm && gm->isGameStart;
    // A press made before the game has started does not use up the drag hint.
    if (t1 && started && LessonInput::Pressed()) {
        Show(DragTutorial, false);
        Show(ThrowTutorial, true);
        t1 = false;
        t2 = true;
    }
    // Not an else branch: t2 may have been set just above, so a press and release reported in the
    // same frame finish both steps.
    if (t2 && LessonInput::Released()) {
        Show(ThrowTutorial, false);
        t2 = false;
        Arm(2.f, 3.f, 5);
        // Stored only at the release, so quitting halfway leaves the lesson to be given again.
        PrefsStore::SetInt(DoneKey(), 1);
    }
}
