/*
 * Steers the held finger so that the camera turns onto a world point, and lifts it to shoot. Step
 * is meant to be called every frame: it presses when the hand is free, drags by the remaining
 * angle, and lifts after the view has stayed on target. The only state kept between calls is the
 * time the view came on target.
 */
#include "app/bot/BotAim.h"

#include <algorithm>
#include <cmath>

#include "app/bot/Bot.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Math.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "player/FPSCameraController.h"

namespace app {

using namespace platform;

namespace {
// On target this long before the lift. A lift is a shot, so the hand never lets go to take a
// new grip: it drags on until the view is there.
constexpr double kSettleSeconds = 0.05;

float Yaw(const vec3& d) {
    return std::atan2(d.x, d.z) * math::kRad2Deg;
}
float Pitch(const vec3& d) {
    const float l = glm::length(d);
    return l > 0 ? -std::asin(std::clamp(d.y / l, -1.f, 1.f)) * math::kRad2Deg : 0.f;
}
}  // namespace

vec3 BotAim::ColliderCentre(const Object* o) {
    if (auto* c = o->GetComponent<Collider>()) return c->transform().TransformPoint(c->center);
    return o->transform().Position();
}

// A hit on a child of the target counts as the target. The distance check also keeps the division
// below from dividing by zero.
bool BotAim::InSight(const vec3& point, const Object* target) {
    Camera* cam = Camera::Main();
    if (!cam || !target) return false;
    const vec3 eye = cam->transform().Position();
    const float d = glm::length(point - eye);
    RaycastHit hit;
    if (d < 0.01f || !Physics::Raycast(eye, (point - eye) / d, &hit, d + 1.f)) return false;
    const Object* o = hit.object();
    return o && (o == target || o->transform().IsChildOf(&target->transform()));
}

bool BotAim::Step(Bot& bot, World& world, const vec3& point, float tolerance, bool mayShoot) {
    Camera* cam = Camera::Main();
    if (!cam) return false;
    const double now = Time::RealTime();
    if (bot.hand() == Bot::Hand::Free) {
        vec2 p;
        if (bot.Ready() && bot.FreePoint(world, &p)) {
            bot.PressAndHold(p);
            onSince_ = -1;
        }
        return false;
    }
    auto* rig = world.FindObjectOfType<FPSCameraController>();
    float power = rig ? rig->DegreesPerPixel() : 0.f;
    if (power <= 0.f) power = 0.05f;
    const vec3 eye = cam->transform().Position();
    const vec3 f = cam->transform().Forward();
    const float dYaw = math::DeltaAngle(Yaw(f), Yaw(point - eye));
    const float dPitch = math::DeltaAngle(Pitch(f), Pitch(point - eye));
    // One degree at 0.05 degrees per pixel moves the pointer 20 pixels. Pitch is negative upwards,
    // hence the sign.
    bot.MoveTo(bot.Pointer() + vec2(dYaw / power, -dPitch / power));
    if (std::abs(dYaw) >= tolerance || std::abs(dPitch) >= tolerance) {
        onSince_ = -1;
        return false;
    }
    if (onSince_ < 0) onSince_ = now;
    // The time on target keeps running while shooting is not allowed, so the lift can come on the
    // first frame it is.
    if (!mayShoot || now - onSince_ < kSettleSeconds) return false;
    bot.Release();
    bot.WaitUntil(now + 0.1);
    onSince_ = -1;
    return true;
}

}  // namespace app
