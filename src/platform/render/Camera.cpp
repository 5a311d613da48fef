/*
 * Tracks the enabled cameras and converts between world space, viewport coordinates and screen
 * pixels. OnEnable and OnDisable maintain one shared list, which Main and AllCameras read. Screen
 * points are divided by the screen size, turned into a camera-space direction and then placed by
 * the object's transform; world points take the reverse path. The view and projection matrices are
 * computed afresh from the transform and the fields on each call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/input/Screen.h"
#include "platform/scene/Registry.h"

namespace platform {
namespace {

// The list holds plain pointers and owns nothing, so a camera has to leave it through OnDisable
// before it is destroyed.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

float TanHalfFov(float fovDegrees) {
    // The limits keep the tangent finite and above zero, since WorldToViewportPoint divides by it.
    // A field of view of 60 gives about 0.577.
    const float fov = std::clamp(fovDegrees, 0.01f, 179.f);
    return std::tan(fov * 0.5f * math::kDeg2Rad);
}

}  // namespace

RAILSHOT_ENUM(CameraClearFlags, {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});

RAILSHOT_COMPONENT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("depth", &Camera::depth);
}

Camera* Camera::Main() {
    const auto& all = EnabledCameras();
    for (Camera* c : all)
        if (c->GetObject()->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

// The reference is to the live list, so enabling or disabling a camera while looping over it
// changes the vector underneath the loop.
const std::vector<Camera*>& Camera::AllCameras() {
    return EnabledCameras();
}

void Camera::OnEnable() {
    auto& all = EnabledCameras();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

// Camera-space direction (z = 1) through a viewport point.
vec3 Camera::ViewportToCameraDirection(const vec2& viewport) const {
    const float tanHalf = TanHalfFov(fieldOfView);
    // Viewport 0 to 1 becomes -1 to 1. With a field of view of 60 and an aspect of 2, the point
    // (1, 0.5) gives the direction (1.155, 0, 1).
    const vec2 ndc = viewport * 2.f - 1.f;
    return {ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.f};
}

Ray Camera::ViewportPointToRay(const vec2& viewport) const {
    const vec3 d = ViewportToCameraDirection(viewport);
    const Transform& t = transform();
    const quat rot = t.Rotation();
    Ray ray;
    // This needs d before it is normalised: its z is 1, so the scaled point lies on the near plane
    // even for rays towards the screen's edge.
    ray.origin = t.Position() + rot * (d * nearClipPlane);
    ray.direction = glm::normalize(rot * d);
    return ray;
}

Ray Camera::ScreenPointToRay(const vec2& pixels) const {
    return ViewportPointToRay({pixels.x / static_cast<float>(Screen::Width()),
                               pixels.y / static_cast<float>(Screen::Height())});
}

vec3 Camera::WorldToViewportPoint(const vec3& world) const {
    const Transform& t = transform();
    const vec3 c = glm::inverse(t.Rotation()) * (world - t.Position());
    float z = c.z;
    // Keeps the division finite for points level with the camera while preserving the side they
    // are on. The returned z is still the unmodified c.z.
    if (std::abs(z) < 1e-6f) z = z < 0.f ? -1e-6f : 1e-6f;
    const float tanHalf = TanHalfFov(fieldOfView);
    const vec2 ndc(c.x / (z * tanHalf * Aspect()), c.y / (z * tanHalf));
    return {(ndc.x + 1.f) * 0.5f, (ndc.y + 1.f) * 0.5f, c.z};
}

vec3 Camera::WorldToScreenPoint(const vec3& world) const {
    const vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()),
            v.z};
}

vec3 Camera::ScreenToWorldPoint(const vec3& screen) const {
    const vec2 viewport(screen.x / static_cast<float>(Screen::Width()),
                        screen.y / static_cast<float>(Screen::Height()));
    // Because the direction has z = 1, screen.z acts as depth along the forward axis, not as
    // length along the ray.
    const vec3 d = ViewportToCameraDirection(viewport) * screen.z;
    const Transform& t = transform();
    return t.Position() + t.Rotation() * d;
}

mat4 Camera::ViewMatrix() const {
    // The inverse of the camera's placement without its scale.
    const Transform& t = transform();
    return glm::mat4_cast(glm::conjugate(glm::normalize(t.Rotation()))) *
           glm::translate(mat4(1.f), -t.Position());
}

mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, 0.01f, 179.f) * math::kDeg2Rad;
    const float nearZ = std::max(nearClipPlane, 1e-4f);
    // Near and far must differ or the projection divides by zero. A near of 5 with a far of 2
    // becomes 5 to 5.001.
    const float farZ = std::max(farClipPlane, nearZ + 1e-3f);
    return glm::perspectiveLH_NO(fov, aspect > 0.f ? aspect : 1.f, nearZ, farZ);
}

}  // namespace platform
