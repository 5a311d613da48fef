/*
 * Switches the throw rig on and off as a whole object, and passes a throw on to the
 * ProjectileThrow it carries.
 */
#include "weapons/TrajectoryManager.h"

#include "platform/scene/Registry.h"

using namespace platform;

RAILSHOT_COMPONENT(TrajectoryManager) {
    t.Base<SingletonBase>();
    t.Field("_projectileThrow", &TrajectoryManager::_projectileThrow);
    t.Field("_projectile", &TrajectoryManager::_projectile);
    t.Op("OpenTrajectory", &TrajectoryManager::OpenTrajectory);
    t.Op("CloseTrajectory", &TrajectoryManager::CloseTrajectory);
}

void TrajectoryManager::OpenTrajectory() {
    if (Object* rig = _projectileThrow.Get()) rig->SetActive(true);
}

void TrajectoryManager::CloseTrajectory() {
    if (Object* rig = _projectileThrow.Get()) rig->SetActive(false);
}

// The component found on the rig is kept in _projectile, so pointing _projectileThrow at another
// rig later does not change which one throws.
Object* TrajectoryManager::Throw() {
    if (!_projectile)
        if (Object* rig = _projectileThrow.Get())
            _projectile = rig->GetComponent<ProjectileThrow>();
    ProjectileThrow* p = _projectile.Get();
    return p ? p->ThrowObject() : nullptr;
}
