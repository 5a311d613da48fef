#pragma once
// Shows and hides the throw rig (the predicted arc) and throws from it.
#include "core/Singleton.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Ref.h"
#include "weapons/ProjectileThrow.h"

class TrajectoryManager : public Singleton<TrajectoryManager> {
public:
    platform::Ref<platform::Object> _projectileThrow;  // the throw rig
    platform::Ref<ProjectileThrow> _projectile;  // its ProjectileThrow; found on the rig when unset

    // Activates the rig: its arc is drawn from the next frame's late update on.
    void OpenTrajectory();
    void CloseTrajectory();
    // The rig's ProjectileThrow throws; the thrown object, or null.
    platform::Object* Throw();
    void SetDynamite(platform::Rigidbody* body) {}
};
