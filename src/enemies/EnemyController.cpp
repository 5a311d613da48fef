/*
 * Keeps one enemy's health and turns hits, blasts and detection into calls on its sibling
 * components. A hit enters through Damage, which goes on to Death once the health reaches zero,
 * while a blast goes straight to BombDeath. Both deaths set isDeath before doing anything else,
 * and that flag then turns away later hits, deaths and detections. Start has to run before the
 * first hit, because it fills the health from the stats.
 */
#include "enemies/EnemyController.h"

#include "core/EventManager.h"
#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyCombat.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/EnemyPatrol.h"
#include "enemies/EnemyStats.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"
#include "player/EnemyParent.h"
#include "player/PlayerController.h"

using namespace platform;

// Scene data refers to the fields by the quoted names, so a spelling such as healtBarFill has to
// stay as long as scenes use it.
RAILSHOT_COMPONENT(EnemyController) {
    t.Field("enemyStats", &EnemyController::enemyStats);
    t.Field("enemyAnimator", &EnemyController::enemyAnimator);
    t.Field("enemyPatrol", &EnemyController::enemyPatrol);
    t.Field("enemyCombat", &EnemyController::enemyCombat);
    t.Field("hitEffectRenderers", &EnemyController::hitEffectRenderers);
    t.Field("head", &EnemyController::head);
    t.Field("head2", &EnemyController::head2);
    t.Field("allMesh", &EnemyController::allMesh);
    t.Field("charParent", &EnemyController::charParent);
    t.Field("bombVFX", &EnemyController::bombVFX);
    t.Field("healthBar", &EnemyController::healthBar);
    t.Field("healtBarFill", &EnemyController::healtBarFill);
    t.Field("shootNotify", &EnemyController::shootNotify);
    t.Field("hitColor", &EnemyController::hitColor);
    t.Op("Death", &EnemyController::Death);
    t.Op("BombDeath", &EnemyController::BombDeath);
    t.Op("PlayerDetected", &EnemyController::PlayerDetected);
    t.Op("ShootNotify", &EnemyController::ShootNotify);
    t.Op("CloseNotify", &EnemyController::CloseNotify);
    t.Op("YoktanVarEt", &EnemyController::YoktanVarEt);
}

namespace {

void SetActive(const Ref<Object>& o, bool active) {
    if (Object* obj = o.Get()) obj->SetActive(active);
}

}  // namespace

void EnemyController::Awake() {
    if (!enemyStats) enemyStats = GetComponent<EnemyStats>();
    if (!enemyAnimator) enemyAnimator = GetComponent<EnemyAnimator>();
    if (!enemyPatrol) enemyPatrol = GetComponent<EnemyPatrol>();
    if (!enemyCombat) enemyCombat = GetComponent<EnemyCombat>();
    // The resting colours are read before a hit can tint the renderers; read during a flash, the
    // tint itself would become the colour to return to.
    flash_.Capture(hitEffectRenderers);
}

void EnemyController::Start() {
    EnemyStats* stats = enemyStats.Get();
    // Without stats both values are 0, so the first hit of zero damage or more kills.
    enemyHealth = enemyMaxHealth = stats ? stats->health : 0.f;
    if (stats && stats->yoktanVarEt) {
        // It waits hidden for the player, so it does not walk about; its appearing
        // animator has been kept off until now.
        stats->canPatrol = false;
        if (Animator* a = GetComponent<Animator>()) a->SetEnabled(true);
    }
    if (stats && stats->canPatrol)
        if (EnemyPatrol* p = enemyPatrol.Get()) p->StartPatrol();
}

// With a maximum of 100, a hit of 30 leaves 70 and a bar at 0.7; a further hit of 80 gives -10,
// which is raised to 0 before the bar is set.
void EnemyController::Damage(float damage, bool headShot) {
    if (isDeath) return;
    enemyHealth -= damage;
    HitFlash();
    if (enemyHealth <= 0.f) {
        if (headShot) {
            if (Renderer* h = head.Get()) h->SetEnabled(false);
            if (Renderer* h = head2.Get()) h->SetEnabled(false);
        }
        enemyHealth = 0.f;
        SetActive(healthBar, false);
        Death(headShot);
    } else {
        SetActive(healthBar, true);
    }
    SetHealthBarFill();
}

void EnemyController::HitFlash() {
    flash_.Flash(hitEffectRenderers, hitColor, kFlashIn, kFlashOut);
}

void EnemyController::SetHealthBarFill() {
    // The maximum is 0 when the stats are absent, hence the guard against dividing by it.
    if (Image* fill = healtBarFill.Get())
        fill->SetFillAmount(enemyMaxHealth > 0.f ? enemyHealth / enemyMaxHealth : 0.f);
}

void EnemyController::StopPatrolAndCombat() {
    if (EnemyPatrol* p = enemyPatrol.Get()) p->StopPatrol();
    if (EnemyCombat* c = enemyCombat.Get()) c->StopCombat();
}

void EnemyController::DecreaseGroupCount() {
    // The nearest group above the enemy; an enemy in no group counts towards nothing.
    Transform* parent = transform().Parent();
    if (!parent) return;
    if (EnemyParent* group = parent->GetObject()->GetComponentInParent<EnemyParent>())
        group->DecreaseEnemyCount();
}

void EnemyController::Death(bool headShot) {
    if (isDeath) return;
    isDeath = true;
    // Stopped before the death clip starts, because StopPatrol also ends the walk animation and
    // should not do so on top of the clip.
    StopPatrolAndCombat();
    if (EnemyAnimator* a = enemyAnimator.Get()) {
        if (headShot)
            a->HeadShot();
        else
            a->Death();
    }
    DecreaseGroupCount();
    SetActive(healthBar, false);
    SetActive(shootNotify, false);
    // An attack routine may still show the marker in the meantime.
    if (GetObject()->ActiveInHierarchy()) Invoke(kCloseNotifyDelay, [this] { CloseNotify(); });
    // Listeners run with isDeath already set and the group already told of the loss.
    EventManager::OnKillEnemy.Raise();
    // The body stays where it fell but takes no more hits.
    for (EnemyHitPoint* hp : GetObject()->GetComponentsInChildren<EnemyHitPoint>(true))
        if (Collider* c = hp->GetComponent<Collider>()) c->SetEnabled(false);
}

// Unlike Death, this plays no death clip and does not raise OnKillEnemy.
void EnemyController::BombDeath() {
    if (isDeath) return;
    isDeath = true;
    StopPatrolAndCombat();
    SetActive(allMesh, false);
    // The effect must not sit below allMesh, or hiding the model would hide it too.
    SetActive(bombVFX, true);
    DecreaseGroupCount();
    SetActive(shootNotify, false);
    SetActive(healthBar, false);
}

void EnemyController::PlayerDetected(Object*) {
    // A body in the group is not woken up again.
    if (isDeath) return;
    EnemyStats* stats = enemyStats.Get();
    // This is a delayed call, so the lines below do not wait for it: with a delay of 2,
    // StartCombat runs now and the trigger follows 2 seconds later.
    if (stats && stats->yoktanVarEt) Invoke(stats->yoktanVarEtDelay, [this] { YoktanVarEt(); });
    // Has to come before StartCombat, since StopPatrol kills the position and rotation tweens on
    // this object and would otherwise cancel a walk or turn the fight has just begun.
    if (EnemyPatrol* p = enemyPatrol.Get()) p->StopPatrol();
    Object* character = nullptr;
    if (PlayerController* pc = PlayerController::instance.Get())
        character = pc->CharacterTransform.Get();
    // The character is null when there is no player controller, and the fight is still started
    // with it.
    if (EnemyCombat* c = enemyCombat.Get()) c->StartCombat(character);
}

void EnemyController::ShootNotify(bool value) {
    SetActive(shootNotify, value);
}

void EnemyController::CloseNotify() {
    SetActive(shootNotify, false);
}

void EnemyController::YoktanVarEt() {
    if (Animator* a = GetComponent<Animator>()) a->SetTrigger("ScaleUp");
}
