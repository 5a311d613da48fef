/*
 * Drives one enemy's fight from the call that starts it until it is stopped or dies. StartCombat
 * picks cover, a delayed approach or a direct one; a movement tween brings the enemy into place,
 * and its completion starts an attack loop that runs once per frame. The loop sets animation
 * triggers and the warning marker, while damage comes later, when the clip's event reaches
 * DamageToPlayer through EnemyAttack. The isAttacking flag and the controller's isDeath are the
 * shared stop signals, and lastAttackTime paces the attacks.
 */
#include "enemies/EnemyCombat.h"

#include <algorithm>

#include "core/EventManager.h"
#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyStats.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"

using namespace platform;

RAILSHOT_COMPONENT(EnemyCombat) {
    t.Op("ApproachPlayer", &EnemyCombat::ApproachPlayer);
    t.Op("TakeCover", &EnemyCombat::TakeCover);
    t.Op("AimEvent", &EnemyCombat::AimEvent);
    t.Op("LookAtPlayer", &EnemyCombat::LookAtPlayer);
    t.Op("Attack", &EnemyCombat::Attack);
    t.Op("Shoot", &EnemyCombat::Shoot);
    t.Op("StopCombat", &EnemyCombat::StopCombat);
    t.Op("DamageToPlayer", &EnemyCombat::DamageToPlayer);
}

namespace {

vec3 Flat(vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace

// A fireCoolDown of 3 gives a lastAttackTime of -3, so the first attack counts as due from time 0.
void EnemyCombat::Awake() {
    enemyController = GetComponent<EnemyController>();
    enemyAnimator = GetComponent<EnemyAnimator>();
    enemyStats = GetComponent<EnemyStats>();
    // The first attack may come as soon as the first wait is over.
    lastAttackTime = enemyStats ? -enemyStats->fireCoolDown : 0.f;
}

// Must stay paired with OnDisable, or the event would go on turning a disabled enemy.
void EnemyCombat::OnEnable() {
    EventManager::UpdateEnemyRotation.Subscribe(this, &EnemyCombat::LookAtPlayer);
}

void EnemyCombat::OnDisable() {
    EventManager::UpdateEnemyRotation.Unsubscribe(this, &EnemyCombat::LookAtPlayer);
}

// An enemy without a controller counts as alive, since nothing could have marked it dead.
bool EnemyCombat::IsAlive() const {
    const EnemyController* c = enemyController.Get();
    return !c || !c->isDeath;
}

// A missing player counts as alive as well, so the loops keep running; DamageToPlayer checks for
// the player itself.
bool EnemyCombat::PlayerAlive() const {
    const PlayerController* pc = PlayerController::instance.Get();
    return !pc || !pc->isDeath;
}

void EnemyCombat::SetMarker(bool shown) {
    if (EnemyController* c = enemyController.Get()) c->ShootNotify(shown);
}

void EnemyCombat::StartCombat(Object* target) {
    player = target;
    // Set before any branch, because the turn in LookAtPlayer and the steps after each move do
    // nothing while it is false.
    isAttacking = true;
    EnemyStats* stats = enemyStats.Get();
    if (!stats) {
        Log::Warning("EnemyCombat on '" + GetObject()->Name() + "' has no EnemyStats");
        return;
    }
    // Cover is tested first, so it wins over the delayed appearance, while stayInPlace rules it
    // out.
    if (stats->canCover && !stats->stayInPlace) {
        TakeCover();
        return;
    }
    if (stats->yoktanVarEt) {
        // It has to appear first; a body is not sent walking.
        Invoke(kAppearApproachDelay, [this] {
            if (IsAlive()) ApproachPlayer();
        });
        return;
    }
    ApproachPlayer();
}

void EnemyCombat::ApproachPlayer() {
    EnemyStats* stats = enemyStats.Get();
    if (!stats || !IsAlive()) return;
    EnemyAnimator* anim = enemyAnimator.Get();
    // An enemy that holds its place needs no tween, so its attack starts in this same call.
    if (stats->stayInPlace) {
        StartTypeAttack();
        if (anim) anim->StopWalk();
    } else if (Object* target = Character()) {
        Transform& me = transform();
        vec3 direction = Flat(target->transform().Position() - me.Position());
        const float length = glm::length(direction);
        // Guards the division when both stand on nearly the same spot; the goal is then the
        // player's own position.
        direction = length < kMinApproachDistance ? vec3(0.f) : direction / length;
        // The goal is fixed now: the player does not move while the area fights.
        vec3 goal = target->transform().Position() - direction * stats->attackRange;
        // Keeps the enemy at its own height. From (0, 0, 0) with the player at (0, 1, 10) and
        // attackRange 2, the goal is (0, 0, 8). With the player 1 unit away it would be (0, 0,
        // -1): the enemy backs off to its range.
        goal.y = me.Position().y;
        Tweens::Move(me, goal, stats->speed)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .OnComplete([this] {
                if (EnemyAnimator* a = enemyAnimator.Get()) a->StopWalk();
                // The fight may have ended during the walk, so the state is checked again before a
                // loop starts.
                if (isAttacking && IsAlive()) StartTypeAttack();
            });
        if (anim) anim->StartWalk();
    }
    LookAtPlayer();
}

// Chooses the loop by enemy type. Boss starts none here, and missing stats are treated the same
// way.
void EnemyCombat::StartTypeAttack() {
    switch (enemyStats ? enemyStats->enemyType : EnemyTypes::Boss) {
        case EnemyTypes::Meele:
            StartRoutine(AttackLoop(Loop::Meele));
            break;
        case EnemyTypes::LongDistance:
            AimEvent();
            break;
        case EnemyTypes::Thrower:
            StartRoutine(AttackLoop(Loop::Throw));
            break;
        case EnemyTypes::Explode:
            StartRoutine(AttackLoop(Loop::Explode));
            break;
        case EnemyTypes::Boss:
            break;
    }
}

void EnemyCombat::AimEvent() {
    if (!IsAlive()) return;
    if (EnemyAnimator* a = enemyAnimator.Get()) a->Aim();
    StartRoutine(AttackLoop(Loop::Ranged));
}

void EnemyCombat::TakeCover() {
    EnemyStats* stats = enemyStats.Get();
    if (!stats || !IsAlive()) return;
    if (EnemyAnimator* a = enemyAnimator.Get()) a->StartRun();
    Object* pose = stats->coverPose.Get();
    if (!pose) {
        // No pose to run to: the cover fight happens where it stands.
        Log::Warning("Enemy '" + GetObject()->Name() + "' can cover but has no coverPose");
        CoverArrived();
        return;
    }
    Transform& me = transform();
    const vec3 to = pose->transform().Position();
    const vec3 facing = Flat(to - me.Position());
    // A direction this short gives LookRotation nothing to work with, so the enemy keeps its
    // rotation.
    if (!stats->rotationFreeze && glm::length(facing) > kMinApproachDistance)
        me.SetRotation(math::LookRotation(facing));
    // Runs one unit per second faster than it walks: speed 3 becomes 4. Unlike the approach, the
    // move also takes on the pose's height.
    Tweens::Move(me, to, stats->speed + 1.f)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnComplete([this] { CoverArrived(); });
}

// Reached when the run ends, or straight from TakeCover when there is no pose. The fight may have
// stopped on the way, so the state is checked before the enemy turns, takes its stance and starts
// the cover loop.
void EnemyCombat::CoverArrived() {
    EnemyStats* stats = enemyStats.Get();
    if (!stats || !isAttacking || !IsAlive()) return;
    if (Object* pose = stats->coverPose.Get())
        Tweens::Rotate(transform(), pose->transform().Rotation(), kTurnDuration);
    if (EnemyAnimator* a = enemyAnimator.Get()) {
        a->StopRun();
        switch (stats->coverType) {
            case CoverType::BendCover:
                a->BendCover();
                break;
            case CoverType::LeftCover:
                a->LeftCover();
                break;
            case CoverType::RightCover:
                a->RightCover();
                break;
            case CoverType::Normal:
                a->Aim();
                break;
        }
    }
    StartRoutine(AttackLoop(Loop::Cover));
}

void EnemyCombat::LookAtPlayer() {
    Object* target = Character();
    if (!isAttacking || !IsAlive() || !target) return;
    // The latest turn wins: one still running would fight it.
    Tweens::Kill(GetObject(), false, TweenProperty::Rotation);
    Tweens::LookAt(transform(), target->transform().Position(), kTurnDuration, true);
}

void EnemyCombat::Attack() {
    if (!IsAlive()) return;
    if (EnemyAnimator* a = enemyAnimator.Get()) a->Attack();
}

// Sets the same animator trigger as Attack(); what the clip then does is up to its events.
void EnemyCombat::Shoot() {
    if (!IsAlive()) return;
    if (EnemyAnimator* a = enemyAnimator.Get()) a->Attack();
}

// A running loop is not cut off here: it sees the cleared flag on its next pass, or after its
// first wait, and returns. The tweens would not notice the flag, so they are killed directly.
void EnemyCombat::StopCombat() {
    isAttacking = false;
    Tweens::Kill(GetObject(), false, TweenProperty::Position | TweenProperty::Rotation);
}

// Distance is not measured: a clip that reaches its hit event deals the damage.
void EnemyCombat::DamageToPlayer() {
    EnemyStats* stats = enemyStats.Get();
    if (!stats) return;
    if (PlayerController* pc = PlayerController::instance.Get()) pc->DamagePlayer(stats->damage);
    if (stats->enemyType == EnemyTypes::Meele) EventManager::OnPlayerGetMeeleDamage.Raise();
}

// One routine serves all attack kinds; `loop` decides the warning, the waits and the action. Melee
// and exploding enemies give no warning through the marker.
Routine EnemyCombat::AttackLoop(Loop loop) {
    const bool warns = loop == Loop::Ranged || loop == Loop::Throw || loop == Loop::Cover;
    const float lead = loop == Loop::Cover ? kCoverMarkerLead : kMarkerLead;
    if (loop == Loop::Ranged) SetMarker(true);  // up during the whole first wait
    co_await WaitRealtime(enemyStats ? enemyStats->delayForFirstShoot : 0.f);
    if (loop == Loop::Cover) co_await WaitRealtime(kCoverExtraWait);
    // The first attack is due now even if the cooldown was rewritten since the enemy woke up
    // (a tutorial makes its enemies slower): the start value came from the old cooldown.
    if (EnemyStats* stats = enemyStats.Get())
        lastAttackTime = std::min(lastAttackTime, Time::time() - stats->fireCoolDown);
    // Example for the line above: the clock reads 2 and the cooldown went from 1 to 5. The old
    // start value -1 would make the first attack due at 4; the minimum of -1 and 2 - 5 = -3 makes
    // it due at 2, which is now.
    for (;;) {
        // Fetched again on each pass, because the component may be gone after a wait.
        EnemyStats* stats = enemyStats.Get();
        if (!isAttacking || !IsAlive() || !stats) co_return;
        const bool playerAlive = PlayerAlive();
        // The cover loop ends with the player, while the other kinds idle and attack again if the
        // player is alive later.
        if (loop == Loop::Cover && !playerAlive) co_return;
        if (playerAlive) {
            const float now = Time::time();
            const float due = lastAttackTime + stats->fireCoolDown;
            // With the last attack at 10, a cooldown of 3 and a lead of, say, 1, the marker goes
            // up from 12 and the attack follows at 13.
            if (warns && now >= due - lead) SetMarker(true);
            if (now >= due) {
                // Seen in the first frame it was due, the attack keeps to the enemy's cadence:
                // the part of a frame it came late does not push the next one back, so an
                // enemy attacks as often at 30 frames a second as at 120.
                const bool onCadence = stats->fireCoolDown > 0.f && now - due < Time::DeltaTime();
                // Due at 13.00 and seen at 13.01 in a 0.03 second frame, the attack is booked at
                // 13.00 and the next is due at 16.00. Seen at 15, it is booked at 15, so missed
                // attacks are not made up in a burst.
                lastAttackTime = onCadence ? due : now;
                switch (loop) {
                    case Loop::Meele:
                    case Loop::Throw:
                        Attack();
                        break;
                    case Loop::Ranged:
                        // A ranged enemy turns to the player before each shot; one in cover keeps
                        // the rotation of its pose.
                        LookAtPlayer();
                        Shoot();
                        break;
                    case Loop::Cover:
                        Shoot();
                        break;
                    case Loop::Explode:
                        Attack();
                        // It goes up with its own blast, and that counts as a kill.
                        if (EnemyController* c = enemyController.Get()) c->Death(false);
                        break;
                }
            }
        }
        // Gives up the rest of the frame, so a loop attacks at most once per frame even with a
        // cooldown of 0.
        co_await NextFrame();
    }
}
