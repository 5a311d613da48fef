#include "platform/physics/Collider.h"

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

vec3 Collider::ClosestPoint(const vec3& point) const {
    return geometry::ClosestPoint(WorldShape(), point);
}

}  // namespace platform
