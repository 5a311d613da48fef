// Checks of authored bosses for `railshot --validate`: what would otherwise only show in the
// fight as a boss that cannot be hurt, never starts, or stops moving at its second point.
#include "bosses/Boss2.h"
#include "bosses/Boss3.h"
#include "bosses/Boss5.h"
#include "bosses/Boss6.h"
#include "bosses/Boss7.h"
#include "bosses/Boss8.h"
#include "bosses/Boss8Armor.h"
#include "bosses/BossBehaviour.h"
#include "bosses/BossController.h"
#include "bosses/BossHitPoint.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/World.h"

using namespace platform;

namespace {

// Counts the entries that refer to an object, so a list of the right length with gaps still fails:
// two objects and an empty entry give 2.
size_t Set(const std::vector<Ref<Object>>& refs) {
    size_t n = 0;
    for (const auto& r : refs) n += r ? 1 : 0;
    return n;
}

void CheckBoss(const BossController* boss, ContentReport& report) {
    Object* o = boss->GetObject();
    // Written as "not above 0" so that NaN is reported as well.
    if (!(boss->Health > 0.f)) report.Problem(o, "BossController.Health is not above 0");
    const Animator* anim = boss->bossAnimator.Get();
    // Without a controller there are no parameters to search, so the trigger checks are left to
    // the other branch.
    if (!anim || !anim->Controller()) {
        report.Problem(o, "BossController.bossAnimator has no animation controller");
    } else {
        // BossController sets these two itself, in its intro and in DeathEvent. Triggers that
        // belong to a single behaviour are not looked up here.
        for (const char* t : {"Taunt", "Death"})
            if (anim->Controller()->FindParameter(t) < 0)
                report.Problem(anim->GetObject(), "controller '" + anim->ControllerName() +
                                                      "' has no \"" + t + "\" for the boss");
    }
    if (o->GetComponentsInChildren<BossHitPoint>(true).empty())
        report.Problem(o, "has no BossHitPoint: no shot can hurt it");
    const auto behaviours = o->GetComponents<BossBehaviour>();
    // With none, nothing answers BossFightStart; with two, both would, and their routines would
    // set triggers on the same animator.
    if (behaviours.size() != 1)
        report.Problem(o, "has " + std::to_string(behaviours.size()) +
                              " boss behaviours; a boss fights with exactly one");
}

void CheckBehaviour(const BossBehaviour* b, ContentReport& report) {
    Object* o = b->GetObject();
    // Dead() is true without a controller, so the behaviour could neither throw nor hurt the
    // player.
    if (!b->bossController) report.Problem(o, "the boss behaviour finds no BossController");
    if (auto* b2 = o->GetComponent<Boss2>()) {
        // Only filled cover points count, while coverTypes is judged by its length alone.
        if (Set(b2->coverPoints) < Boss2::kCycleLength ||
            b2->coverTypes.size() < Boss2::kCycleLength)
            report.Problem(o, "Boss2 needs three cover points, each with its coverTypes entry");
    }
    if (o->GetComponent<Boss3>() || o->GetComponent<Boss7>())
        if (Set(b->coverPoints) < 2)
            report.Problem(o, "a boss that moves between cover needs two cover points or more");
    if (auto* b5 = o->GetComponent<Boss5>())
        if (!b5->enemyTemplate || Set(b5->enemyPoses) < 3)
            report.Problem(o, "Boss5 needs an enemyTemplate and three enemyPoses");
    // ShowBlast passes over a missing step in silence, so the player would be hurt with less
    // warning.
    if (auto* b6 = o->GetComponent<Boss6>())
        if (Set(b6->blastVFX) < 4) report.Problem(o, "Boss6 needs its four blastVFX steps");
    if (auto* b8 = o->GetComponent<Boss8>()) {
        if (!b8->goPose) report.Problem(o, "Boss8 needs the goPose it walks to");
        if (!b8->crackControll) report.Problem(o, "Boss8 needs the crackControll of its quake");
        int plates = 0;
        // A plate reports to its own boss8 reference, so one that sits under this boss but refers
        // to another, or to none, does not count. Inactive plates are included.
        for (const Boss8Armor* a : o->GetComponentsInChildren<Boss8Armor>(true))
            plates += a->boss8.Get() == b8 ? 1 : 0;
        // ArmorBreak waits for exactly the third report: with two plates the boss would stay in
        // its first phase for good.
        if (plates != Boss8::kArmorPieces)
            report.Problem(o,
                           "Boss8 has " + std::to_string(plates) +
                               " armour plates of its own; its second phase comes with the third");
    }
}

}  // namespace

// Bosses in any scene.
RAILSHOT_SCENE_CHECK(Bosses, world, index, report) {
    for (const BossController* boss : world.FindObjectsOfType<BossController>(true))
        CheckBoss(boss, report);
    // Searched apart from the controllers, so a behaviour whose object has no controller is
    // checked too.
    for (const BossBehaviour* b : world.FindObjectsOfType<BossBehaviour>(true))
        CheckBehaviour(b, report);
    for (const BossHitPoint* hp : world.FindObjectsOfType<BossHitPoint>(true)) {
        // Hit points that are not shown yet (under armour) find their boss when they are.
        bool found = false;
        // Climbs from the hit point's own object towards the root and stops at the first
        // controller found.
        for (const Transform* t = &hp->transform(); t && !found; t = t->Parent())
            found = t->GetObject()->GetComponent<BossController>() != nullptr;
        if (!found)
            report.Problem(hp->GetObject(), "BossHitPoint has no BossController on or above it");
        const Collider* c = hp->GetObject()->GetComponent<Collider>();
        // A trigger collider is as useless here as none at all.
        if (!c || c->isTrigger)
            report.Problem(hp->GetObject(),
                           "BossHitPoint needs a solid collider: shots pass triggers");
    }
}
