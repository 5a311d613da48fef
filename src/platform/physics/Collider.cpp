/*
 * Ties a 3D collider's lifetime to its world's PhysicsWorld and turns its fields and transform
 * into a world-space volume. Enabling registers it, which sets the world_ and state_ pointers that
 * the other methods test; disabling unregisters it and reports exits. WorldShape works from the
 * live fields and transform at each call, through the same ShapeInWorld that PhysicsWorld uses.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/Geometry.h"
#include "platform/scene/Registry.h"

namespace platform {

namespace {
uint64_t g_nextColliderSerial = 1;
}

RAILSHOT_COMPONENT(Collider) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

Collider::Collider() : serial_(g_nextColliderSerial++) {}

Collider::~Collider() {
    // No exits are reported here: the derived part is already gone, so listeners would get a
    // collider whose shape can't be asked for.
    if (world_ && state_) world_->Unregister(this, false);
}

void Collider::OnEnable() {
    if (World* w = GetWorld()) w->GetSystem<PhysicsWorld>()->Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this, true);
}

void Collider::ShapeChanged() {
    if (world_) world_->ShapeChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_ && state_) return world_->BodyOf(this);
    // Not in the physics world (disabled): the nearest enabled body above, as it would be.
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (auto& c : t->GetObject()->Components())
            if (auto* rb = ComponentCast<Rigidbody>(c.get()); rb && rb->IsActiveAndEnabled())
                return rb;
    return nullptr;
}

ColliderShape ShapeInWorld(ColliderShape::Kind kind, const vec4& params, const vec3& center,
                           const Transform& t) {
    ColliderShape s;
    s.kind = kind;
    s.centre = t.TransformPoint(center);
    s.rotation = t.Rotation();
    const vec3 scale = t.LossyScale();
    const vec3 sc = glm::abs(scale);
    switch (kind) {
        case ColliderShape::Kind::Box:
            // The floor keeps a box with a zero size or scale from having no thickness.
            s.halfExtents = glm::max(glm::abs(vec3(params) * scale) * 0.5f, vec3(1e-4f));
            break;
        case ColliderShape::Kind::Sphere:
            s.radius = std::max(std::abs(params.x) * std::max({sc.x, sc.y, sc.z}), 1e-4f);
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(static_cast<int>(params.z), 0, 2);
            s.axis = axis;
            // The two axes across the capsule: for axis 1 these are 2 and 0, so the larger of z
            // and x scales the radius.
            const float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
            s.radius = std::max(std::abs(params.x) * across, 1e-4f);
            // Height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5; height 0.8 gives 0.4 - 0.5,
            // cut to 0, a sphere.
            s.halfSegment = std::max(0.f, std::abs(params.y) * sc[axis] * 0.5f - s.radius);
            break;
        }
    }
    return s;
}

ColliderShape Collider::WorldShape() const {
    return ShapeInWorld(ShapeKind(), ShapeParams(), center, transform());
}

vec3 Collider::ClosestPoint(const vec3& point) const {
    return geometry::ClosestPoint(WorldShape(), point);
}

}  // namespace platform
