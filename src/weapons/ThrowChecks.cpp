// Checks of the gun and the throwables in a scene for `railshot --validate`: what would otherwise
// only show at play time as a silent shot, a stick that is never ready, an arc that is never
// drawn or a throw of nothing.
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/World.h"
#include "weapons/Dynamite.h"
#include "weapons/ProjectileThrow.h"
#include "weapons/TrajectoryManager.h"
#include "weapons/WeaponController.h"

using namespace platform;

namespace {

// The hand's controller must fire "Prepare" and end it with PrepareFinish, or the stick is
// never ready.
bool Readies(const AnimatorController& c) {
    const int prepare = c.FindParameter("Prepare");
    if (prepare < 0 || c.parameters[static_cast<size_t>(prepare)].type != AnimParamType::Trigger)
        return false;
    for (const AnimState& s : c.states)
        for (const AnimEvent& e : s.events)
            if (e.op == "PrepareFinish") return true;
    return false;
}

}  // namespace

// Each single shot makes the shot sound object; a gun without one is silent but for automatic
// fire.
RAILSHOT_SCENE_CHECK(GunShotSound, world, index, report) {
    for (const WeaponController* gun : world.FindObjectsOfType<WeaponController>(true))
        if (!gun->shootSFX)
            report.Problem(gun,
                           "WeaponController has no shootSFX (the shot sound object): "
                           "single shots are silent");
}

RAILSHOT_SCENE_CHECK(Throwables, world, index, report) {
    for (const ProjectileThrow* t : world.FindObjectsOfType<ProjectileThrow>(true)) {
        if (!t->objectToThrow)
            report.Problem(t->GetObject(), "ProjectileThrow has no objectToThrow");
        if (!t->GetComponent<TrajectoryPredictor>())
            report.Problem(t->GetObject(),
                           "ProjectileThrow has no TrajectoryPredictor beside it: no arc is drawn");
    }
    const auto managers = world.FindObjectsOfType<TrajectoryManager>(true);
    for (const TrajectoryManager* m : managers) {
        const Object* rig = m->_projectileThrow.Get();
        if (!rig || !rig->GetComponent<ProjectileThrow>())
            report.Problem(m->GetObject(),
                           "TrajectoryManager._projectileThrow carries no ProjectileThrow");
    }
    for (const Dynamite* d : world.FindObjectsOfType<Dynamite>(true)) {
        if (managers.empty())
            report.Problem(d->GetObject(),
                           "the scene has no TrajectoryManager: the stick is never thrown");
        const Animator* hand = d->animator.Get();
        if (!hand) continue;  // no hand to animate: the stick is ready at once
        if (hand->GetObject() != d->GetObject())
            report.Problem(d->GetObject(),
                           "the hand's Animator must sit beside Dynamite, where its events land");
        else if (!hand->Controller() || !Readies(*hand->Controller()))
            report.Problem(
                hand->GetObject(),
                "the hand's controller needs a \"Prepare\" trigger and a PrepareFinish event");
    }
}
