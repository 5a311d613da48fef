/*
 * Holds the boss's health and leads the fight from intro to end. Entering the boss area starts
 * CinematicSequence, which stops play, shows the boss and its health bar, gives control back and
 * raises BossFightStart for the behaviour. Damage then lowers Health until DeathEvent closes the
 * fight, through the win or through a timeline. isDeath is shared by all of this: once set, it
 * blocks further damage and a second ending, and behaviours read it through Dead().
 */
#include "bosses/BossController.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "platform/scene/Registry.h"
#include "player/CombatMode.h"
#include "player/PlayerController.h"

using namespace platform;

RAILSHOT_COMPONENT(BossController) {
    t.Field("hitEffectRenderers", &BossController::hitEffectRenderers);
    t.Field("cameraForBoss", &BossController::cameraForBoss);
    t.Field("bossHealthBar", &BossController::bossHealthBar);
    t.Field("music", &BossController::music);
    t.Field("Health", &BossController::Health);
    t.Field("bossHealthImage", &BossController::bossHealthImage);
    t.Field("bossNameText", &BossController::bossNameText);
    t.Field("bossName", &BossController::bossName);
    t.Field("bossAnimator", &BossController::bossAnimator);
    t.Field("tauntTime", &BossController::tauntTime);
    t.Field("timelineTime", &BossController::timelineTime);
    t.Field("haveTimeline", &BossController::haveTimeline);
    t.Field("dontCloseMusic", &BossController::dontCloseMusic);
    t.Field("damageEvent", &BossController::damageEvent);
    t.Field("timelineEvent", &BossController::timelineEvent);
    t.Field("hitColor", &BossController::hitColor);
    t.Op("OpenCinematicSequence", &BossController::OpenCinematicSequence);
    t.Op("StartCombat", &BossController::StartCombat);
    t.Op("OpenTimeline", &BossController::OpenTimeline);
}

namespace {
void Show(const Ref<Object>& o, bool active) {
    if (Object* obj = o.Get()) obj->SetActive(active);
}
}  // namespace

void BossController::Awake() {
    if (Text* label = bossNameText.Get()) label->SetText(bossName);
    // The authored Health becomes the full bar, so it must be stored before any damage is taken.
    maxHealth = Health;
    if (Image* fill = bossHealthImage.Get()) fill->SetFillAmount(1.f);
    flash_.Capture(hitEffectRenderers);
}

void BossController::OnEnable() {
    EventManager::OnBossAreaEnter.Subscribe(this, &BossController::OpenCinematicSequence);
}

void BossController::OnDisable() {
    EventManager::OnBossAreaEnter.Unsubscribe(this, &BossController::OpenCinematicSequence);
}

void BossController::SetTrigger(const char* name) const {
    if (Animator* a = Anim()) a->SetTrigger(name);
}

void BossController::SetBool(const char* name, bool value) const {
    if (Animator* a = Anim()) a->SetBool(name, value);
}

void BossController::OpenCinematicSequence() {
    StartRoutine(CinematicSequence());
}

Routine BossController::CinematicSequence() {
    GameManager* gm = GameManager::instance.Get();
    if (gm) gm->isGamePlayable = false;
    Show(cameraForBoss, true);
    // The level's music stops here and the boss's own starts after the intro; dontCloseMusic skips
    // both changes.
    if (!dontCloseMusic && gm) Show(gm->music, false);
    if (UIManager* ui = UIManager::instance.Get()) {
        ui->CloseReloadButton();
        ui->CloseCoverButtons();
        ui->CloseDynamiteButton();
        ui->SniperButtonClose();
    }
    EventManager::AimClose.Raise();
    co_await Wait(kIntroOpening);

    SetTrigger("Taunt");
    Show(bossHealthBar, true);
    co_await Wait(tauntTime);

    Show(cameraForBoss, false);
    co_await Wait(kIntroClosing);

    if (UIManager* ui = UIManager::instance.Get()) {
        // Only these two controls return here; the dynamite and sniper buttons stay closed as far
        // as this routine goes.
        ui->OpenReloadButton();
        ui->OpenCoverButtons();
    }
    EventManager::AimOpen.Raise();
    PlayerController* pc = PlayerController::instance.Get();
    // A player who died meanwhile, or a boss killed during its taunt, gets no fight.
    if (pc && !pc->isDeath && !pc->isWin)
        if (CombatMode* mode = pc->combatMode.Get()) mode->SelectedCombatModeOpen();
    // Fetched again because the manager may have gone during the waits.
    if ((gm = GameManager::instance.Get())) gm->isGamePlayable = true;
    if (!dontCloseMusic && !isDeath) Show(music, true);
    // Comes last, when the controls, aiming and play are already back, so the boss does not attack
    // during the intro.
    StartCombat();
}

void BossController::StartCombat() {
    EventManager::BossFightStart.Raise();
}

void BossController::Damage(float damage, bool /*headShotDamage*/) {
    if (isDeath) return;
    Health -= damage;
    flash_.Flash(hitEffectRenderers, hitColor, kFlashIn, kFlashOut);
    // Death is handled before damageEvent, so listeners to the killing hit already find isDeath
    // set.
    if (Health <= 0.f) DeathEvent(false);
    SetHealthBarFill();
    damageEvent.Invoke();
}

void BossController::SetHealthBarFill() {
    // 25 of 100 health fills a quarter. A last hit that takes Health to -5 shows 0, and a
    // maxHealth of 0 gives an empty bar without dividing.
    if (Image* fill = bossHealthImage.Get())
        fill->SetFillAmount(maxHealth > 0.f ? std::max(Health / maxHealth, 0.f) : 0.f);
}

void BossController::DeathEvent(bool haveOwnAnim) {
    // Health and a behaviour's own ending can both lead here, as with Boss4's last balloon; only
    // the first call counts.
    if (isDeath) return;
    Show(music, false);
    // Set before the win or timeline starts, so whatever those set off already sees a dead boss.
    isDeath = true;
    if (!haveOwnAnim) SetTrigger("Death");
    Show(bossHealthBar, false);
    // With a timeline no win is raised here: play stops, and timelineEvent fires after
    // timelineTime.
    if (haveTimeline) {
        if (GameManager* gm = GameManager::instance.Get()) gm->isGamePlayable = false;
        StartRoutine(OpenTimelineLater());
    } else if (GameManager* gm = GameManager::instance.Get()) {
        gm->Win();
    } else {
        EventManager::OnWin.Raise();  // a fight set up without a level flow still ends
    }
    // Raised for every ending, after the win or the start of the timeline wait.
    EventManager::OnKillEnemy.Raise();
}

Routine BossController::OpenTimelineLater() {
    co_await Wait(timelineTime);
    OpenTimeline();
}

void BossController::OpenTimeline() {
    timelineEvent.Invoke();
}
