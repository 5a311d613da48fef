// Checks of authored enemies for `railshot --validate`: what would otherwise only show at play
// time as an enemy that cannot be shot, never dies for its group, or stands still.
#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyHitPoint.h"
#include "enemies/EnemyPatrol.h"
#include "enemies/EnemyStats.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/World.h"
#include "player/EnemyParent.h"

using namespace platform;

namespace {

// True when the controller has a parameter of this name and of this type. A null controller gives
// false, and so does a name that exists with another type, for instance "Death" declared as a
// bool.
bool HasParameter(const AnimatorController* c, const char* name, AnimParamType type) {
    const int i = c ? c->FindParameter(name) : -1;
    return i >= 0 && c->parameters[static_cast<size_t>(i)].type == type;
}

// Follows the chain from enemy to animation layer to body controller and stops at the first broken
// link, because the later checks need the earlier ones.
void CheckAnimator(const EnemyController* enemy, ContentReport& report) {
    const EnemyAnimator* layer = enemy->enemyAnimator.Get();
    if (!layer) {
        report.Problem(enemy->GetObject(),
                       "has no EnemyAnimator: it plays no walk, attack or death");
        return;
    }
    const Animator* body = layer->animator.Get();
    if (!body || !body->Controller()) {
        report.Problem(layer->GetObject(), "EnemyAnimator.animator has no animation controller");
        return;
    }
    // Gathers the missing names so that one controller gives one report: without "Run" and
    // "Attack" the message ends in ": Run Attack".
    std::string missing;
    for (const char* b : EnemyAnimator::kBools)
        if (!HasParameter(body->Controller(), b, AnimParamType::Bool))
            missing += std::string(" ") + b;
    for (const char* t : EnemyAnimator::kTriggers)
        if (!HasParameter(body->Controller(), t, AnimParamType::Trigger))
            missing += std::string(" ") + t;
    if (!missing.empty())
        report.Problem(body->GetObject(), "controller '" + body->ControllerName() +
                                              "' lacks the enemy parameters:" + missing);
}

// Without stats nothing else here can be judged, so that case returns at once. The checks after it
// are independent, and one enemy can be reported for several of them.
void CheckStats(const EnemyController* enemy, ContentReport& report) {
    const EnemyStats* s = enemy->enemyStats.Get();
    if (!s) {
        report.Problem(enemy->GetObject(), "has no EnemyStats: it starts with no health");
        return;
    }
    if (s->health <= 0.f)
        report.Problem(enemy->GetObject(),
                       "EnemyStats.health is not above 0: the first hit kills it");
    // The patrol checks leave out enemies with yoktanVarEt set; those get the appearance check
    // below instead.
    if (s->canPatrol && !s->yoktanVarEt) {
        const EnemyPatrol* p = enemy->enemyPatrol.Get();
        if (!p || p->patrolPositions.empty())
            report.Problem(enemy->GetObject(), "canPatrol is set but it has no patrol points");
        if (s->speed <= 0.f)
            report.Problem(enemy->GetObject(), "canPatrol is set but its speed is not above 0");
    }
    if (s->yoktanVarEt) {
        // This is the Animator on the enemy's own object, not the body's animator that
        // EnemyAnimator refers to. A null controller is left to HasParameter, which then reports
        // the trigger as missing.
        const Animator* root = enemy->GetComponent<Animator>();
        if (!root || !HasParameter(root->Controller(), "ScaleUp", AnimParamType::Trigger))
            report.Problem(enemy->GetObject(),
                           "appears from nothing, but its own animator has no trigger \"ScaleUp\"");
    }
    // Matches the condition in EnemyCombat::StartCombat: an enemy with stayInPlace set does not
    // run to cover, so it needs no pose.
    if (s->canCover && !s->stayInPlace && !s->coverPose)
        report.Problem(enemy->GetObject(), "canCover is set but coverPose is not");
}

}  // namespace

// Every hit collider belongs to an enemy and can be hit by a ray.
RAILSHOT_SCENE_CHECK(EnemyHitPoints, world, index, report) {
    for (const EnemyHitPoint* hp : world.FindObjectsOfType<EnemyHitPoint>(true)) {
        if (!hp->GetObject()->GetComponentInParent<EnemyController>())
            report.Problem(hp->GetObject(), "EnemyHitPoint has no EnemyController on or above it");
        // The collider has to be on the hit point's own object; one on a parent or child does not
        // count here. This check does not depend on the one above, so one hit point can be
        // reported twice.
        const Collider* c = hp->GetComponent<Collider>();
        if (!c)
            report.Problem(hp->GetObject(), "EnemyHitPoint has no collider: no shot can reach it");
        else if (c->isTrigger)
            report.Problem(hp->GetObject(),
                           "EnemyHitPoint's collider is a trigger: shots pass through it");
    }
}

// Every enemy can be shot, animates, and counts for the group it stands in.
RAILSHOT_SCENE_CHECK(Enemies, world, index, report) {
    for (const EnemyController* enemy : world.FindObjectsOfType<EnemyController>(true)) {
        CheckStats(enemy, report);
        CheckAnimator(enemy, report);
        if (enemy->GetObject()->GetComponentsInChildren<EnemyHitPoint>(true).empty())
            report.Problem(enemy->GetObject(), "has no EnemyHitPoint below it: it cannot be shot");
        // A group counts its direct children only; one further down would clear it too early.
        const Transform* parent = enemy->transform().Parent();
        // The search starts at the parent, so a group found on the parent itself means a direct
        // child. With group G, folder F below it and the enemy in F, the search from F finds G,
        // which is not F, and the enemy is reported. An enemy without a parent or a group above it
        // passes.
        const EnemyParent* group =
            parent ? parent->GetObject()->GetComponentInParent<EnemyParent>() : nullptr;
        if (group && group->GetObject() != parent->GetObject())
            report.Problem(enemy->GetObject(), "stands below its group '" +
                                                   group->GetObject()->Path() +
                                                   "' but is not its direct child: the group does "
                                                   "not count it");
    }
}
