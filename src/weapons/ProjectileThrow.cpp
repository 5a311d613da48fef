/*
 * Launches a body from a release point and feeds the arc predictor the numbers of that same throw.
 * Every late update gathers the release pose, the force and the body's mass and drag into one
 * ProjectileProperties for the predictor found at enabling. ThrowObject() reads the pose and force
 * afresh when called, so the drawn arc matches the flight only while both take them from Release()
 * and `force`.
 */
#include "weapons/ProjectileThrow.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(ProjectileThrow) {
    t.Field("objectToThrow", &ProjectileThrow::objectToThrow);
    t.Field("force", &ProjectileThrow::force);
    t.Field("StartPosition", &ProjectileThrow::StartPosition);
}

void ProjectileThrow::OnEnable() {
    trajectoryPredictor = GetComponent<TrajectoryPredictor>();
    ReadBody();
}

void ProjectileThrow::LateUpdate() {
    if (TrajectoryPredictor* p = trajectoryPredictor.Get()) p->PredictTrajectory(ProjectileData());
}

Transform& ProjectileThrow::Release() {
    Object* start = StartPosition.Get();
    return start ? start->transform() : transform();
}

// The thrown body's mass and drag, as its template sets them: a copy is built aside (no
// hooks run), read and freed, so nested templates and overrides count as they would.
void ProjectileThrow::ReadBody() {
    // bodyOf_ is set before the build, so a template that fails to build is remembered too: its
    // error is logged once, not on every frame's prediction, and the arc keeps mass 1 and drag 0.
    if (bodyOf_ == objectToThrow.asset) return;
    bodyOf_ = objectToThrow.asset;
    mass_ = 1.f;
    drag_ = 0.f;
    World* world = GetWorld();
    if (!bodyOf_ || !world) return;
    std::string error;
    Object* copy = BuildTemplateInstance(*world, *bodyOf_, nullptr, &error);
    if (!copy) {
        Log::Error("ProjectileThrow '" + GetObject()->Path() + "': " + error);
        return;
    }
    if (const Rigidbody* rb = copy->GetComponent<Rigidbody>()) {
        mass_ = rb->mass;
        drag_ = rb->drag;
    } else {
        Log::Warning("ProjectileThrow '" + GetObject()->Path() + "': template '" +
                     objectToThrow.name + "' has no Rigidbody; the arc assumes mass 1, drag 0");
    }
    world->DiscardBuilt(copy);
}

ProjectileProperties ProjectileThrow::ProjectileData() {
    ReadBody();
    const Transform& start = Release();
    ProjectileProperties p;
    p.direction = start.Forward();
    p.initialPosition = start.Position();
    // An impulse despite the field's name: the predictor divides it by the mass, so force 10 on
    // mass 2 starts the arc at 5 units a second.
    p.initialSpeed = force;
    p.mass = mass_;
    p.drag = drag_;
    return p;
}

Object* ProjectileThrow::ThrowObject() {
    World* world = GetWorld();
    if (!objectToThrow || !world) {
        Log::Warning("ProjectileThrow '" + GetObject()->Path() + "': nothing to throw");
        return nullptr;
    }
    const Transform& start = Release();
    const vec3 forward = start.Forward();
    Object* thrown = world->Instantiate(*objectToThrow.Get(), start.Position(), quat(1, 0, 0, 0));
    if (!thrown) return nullptr;
    if (Rigidbody* rb = thrown->GetComponent<Rigidbody>())
        rb->AddForce(forward * force, ForceMode::Impulse);
    return thrown;
}
