/*
 * Computes a ballistic arc from a formula, finds where it meets a surface, draws it, and steers
 * and launches along it. BallisticArc is a plain value built afresh from the component's fields
 * for each drawing; Draw() relies on HitPosition(), which in turn relies on FallTime() to know how
 * far to search. The component polls the button per frame, then steers `velocity` and redraws in
 * the fixed step. That one `velocity` shapes the line and is also given to the launched body.
 */
#include "weapons/TrajectoryController.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(TrajectoryController) {
    t.Field("line", &TrajectoryController::line);
    t.Field("resolution", &TrajectoryController::resolution);
    t.Field("velocity", &TrajectoryController::velocity);
    t.Field("yLimit", &TrajectoryController::yLimit);
    t.Field("linecastResolution", &TrajectoryController::linecastResolution);
    t.Field("canHit", &TrajectoryController::canHit);
    t.Field("maxZVelocity", &TrajectoryController::maxZVelocity);
    t.Field("increaseRate", &TrajectoryController::increaseRate);
    t.Field("playerCamera", &TrajectoryController::playerCamera);
    t.Field("projectileTemplate", &TrajectoryController::projectileTemplate);
    t.Field("spawnPoint", &TrajectoryController::spawnPoint);
    t.Field("spawnDelay", &TrajectoryController::spawnDelay);
    t.Op("ThrowDynamite", &TrajectoryController::ThrowDynamite);
}

// ------------------------------------------------------------------ BallisticArc

BallisticArc BallisticArc::At(const vec3& p, const vec3& v, float g, float yLimit,
                              int linecastResolution, int canHit) {
    BallisticArc arc;
    arc.p = p;
    arc.v = v;
    arc.g = g;
    arc.yLimit = yLimit;
    arc.linecastResolution = linecastResolution;
    // The cast keeps the bit pattern, so a canHit of -1 becomes a mask with every layer set.
    arc.canHit = static_cast<uint32_t>(canHit);
    return arc;
}

vec3 BallisticArc::PointAt(float t) const {
    return {p.x + v.x * t, p.y + v.y * t - g * t * t * 0.5f, p.z + v.z * t};
}

// Takes the later root of the height equation, the one on the way down. From height 0 with v.y 4,
// g 9.81 and yLimit -10: (4 + sqrt(16 + 196.2)) / 9.81, about 1.89 s.
float BallisticArc::FallTime() const {
    const float drop = p.y - yLimit;
    float t = 0.f;
    if (g > 1e-6f) {
        // An arc that never comes down to yLimit (it starts below and does not rise enough)
        // has no real root; it ends at its top instead.
        t = (v.y + std::sqrt(std::max(v.y * v.y + 2.f * g * drop, 0.f))) / g;
    } else if (v.y < -1e-6f) {
        t = drop / -v.y;  // no gravity: a straight fall
    }
    return std::isfinite(t) ? std::max(t, 0.f) : 0.f;
}

vec3 BallisticArc::HitPosition(float* hitTime) const {
    const float fall = FallTime();
    const int parts = std::max(linecastResolution, 1);
    const float step = fall / static_cast<float>(parts);
    // With no time to fall there is no segment to test, and the result is the start point itself.
    if (step > 0.f) {
        for (int k = 0; k <= parts; ++k) {
            const float t0 = step * static_cast<float>(k);
            const vec3 a = PointAt(t0);
            const vec3 b = PointAt(t0 + step);
            RaycastHit hit;
            if (Physics::Linecast(a, b, &hit, canHit)) {
                if (hitTime) {
                    // Turns the distance along the straight segment into time: a hit halfway along
                    // a 0.1 s segment that starts at 0.3 s gives 0.35 s.
                    const float len = glm::length(b - a);
                    *hitTime = t0 + (len > 0.f ? step * hit.distance / len : 0.f);
                }
                return hit.point;
            }
        }
    }
    if (hitTime) *hitTime = fall;
    return PointAt(fall);
}

vec3 BallisticArc::Draw(LineRenderer* out, int resolution) const {
    float hitTime = 0.f;
    const vec3 hit = HitPosition(&hitTime);
    const int segments = std::max(resolution, 1);
    // The time of the hit read back from its horizontal offset. An axis the arc hardly moves
    // along says nothing about time (dividing by a stand-in for a zero speed would squash the
    // line to a point), so only axes with a real speed count.
    constexpr float kTinySpeed = 0.0001f;
    // Horizontal speed is constant, so offset over speed is time: 3 units at speed 2 is 1.5 s. A
    // throw straight up or down leaves this infinite and falls back on hitTime.
    float time = INFINITY;
    if (std::abs(v.x) >= kTinySpeed) time = std::min(time, (hit.x - p.x) / v.x);
    if (std::abs(v.z) >= kTinySpeed) time = std::min(time, (hit.z - p.z) / v.z);
    if (!std::isfinite(time) || time < 0.f) time = hitTime;
    const float step = time / static_cast<float>(segments);
    // The line is optional; without one the hit position is still computed and returned.
    if (out) {
        out->SetPositionCount(segments + 1);
        for (int k = 0; k <= segments; ++k)
            out->SetPosition(k, PointAt(step * static_cast<float>(k)));
    }
    return hit;
}

// ------------------------------------------------------------------ TrajectoryController

void TrajectoryController::Start() {
    // BallisticArc subtracts g, so it has to be positive here although gravity points down.
    g = std::abs(Physics::Gravity().y);
}

void TrajectoryController::Update() {
    isMousePressed = Input::GetMouseButton(0);
}

void TrajectoryController::FixedUpdate() {
    Steer(Time::DeltaTime());
    Arc().Draw(line.Get(), resolution);
}

BallisticArc TrajectoryController::Arc() const {
    return BallisticArc::At(transform().Position(), velocity, g, yLimit, linecastResolution,
                            canHit);
}

void TrajectoryController::Steer(float dt) {
    Object* cam = playerCamera.Get();
    if (!cam)
        if (Camera* main = Camera::Main()) cam = main->GetObject();
    const vec3 f = cam ? cam->transform().Forward() : math::kForward;
    // The share of the gap to the target closed in this step: 0.1 for a dt of 0.02. The clamp
    // keeps a step longer than 0.2 s from overshooting.
    const float s = std::clamp(dt * 5.f, 0.f, 1.f);
    velocity.x += (f.x * glm::length(velocity) - 0.5f - velocity.x) * s;
    // The length is taken again after x has changed, so swapping these two lines changes the
    // result slightly.
    velocity.y += (f.y * glm::length(velocity) + 4.f - velocity.y) * s;
    // Holding the button only adds forward speed, up to the cap: with the defaults, 8 to 20 at 1
    // per second takes 12 s.
    if (isMousePressed) velocity.z = std::min(velocity.z + increaseRate * dt, maxZVelocity);
}

void TrajectoryController::ThrowDynamite() {
    if (!canSpawn) return;
    StartRoutine(SpawnRoutine());
}

Routine TrajectoryController::SpawnRoutine() {
    // canSpawn stays down until the wait is over, which is what makes ThrowDynamite() ignore calls
    // in between. The wait runs even if nothing could be spawned. The body gets its velocity
    // directly, so its mass plays no part in the launch.
    canSpawn = false;
    Object* at = spawnPoint.Get();
    const vec3 from = at ? at->transform().Position() : transform().Position();
    if (World* w = GetWorld(); w && projectileTemplate) {
        if (Object* thrown = w->Instantiate(*projectileTemplate.Get(), from, quat(1, 0, 0, 0)))
            if (Rigidbody* rb = thrown->GetComponent<Rigidbody>()) rb->SetVelocity(velocity);
    }
    co_await Wait(spawnDelay);
    canSpawn = true;
}
