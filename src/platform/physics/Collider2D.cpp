/*
 * Tests 2D shapes for overlap and enters 2D colliders into their world's Physics2DWorld or takes
 * them out. Overlaps picks a test by the kinds of the two shapes, and shapes that just touch count
 * as overlapping in each of them. Registering sets world_ and unregistering clears it, so the
 * destructor does nothing for a collider that was disabled before.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Registry.h"

namespace platform {

namespace {
uint64_t g_nextSerial = 1;

// Half the length of the box's shadow on a unit axis: an unturned box with half extents (2, 1)
// gives about 2.12 on a 45° axis.
float Project(const Collider2DShape& s, const vec2& axis) {
    return s.halfExtents.x * std::abs(glm::dot(s.axisX, axis)) +
           s.halfExtents.y * std::abs(glm::dot(s.axisY, axis));
}

bool BoxCircle(const Collider2DShape& box, const vec2& c, float r) {
    const vec2 d = c - box.centre;
    const vec2 local(glm::dot(d, box.axisX), glm::dot(d, box.axisY));
    // A centre inside the box is its own nearest point, so the distance is 0 and even radius 0
    // overlaps.
    const vec2 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const vec2 diff = local - nearest;
    return glm::dot(diff, diff) <= r * r;
}
}  // namespace

RAILSHOT_COMPONENT(Collider2D) {
    t.Field("isTrigger", &Collider2D::isTrigger);
    t.Field("offset", &Collider2D::offset);
}

bool Overlaps(const Collider2DShape& a, const Collider2DShape& b) {
    if (a.circle && b.circle) {
        const vec2 d = a.centre - b.centre;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (a.circle) return BoxCircle(b, a.centre, a.radius);
    if (b.circle) return BoxCircle(a, b.centre, b.radius);
    // Separating axes: the two boxes' own axes.
    const vec2 d = b.centre - a.centre;
    // One axis with a gap proves the boxes apart; rectangles need no axes beyond their edge
    // directions.
    for (const vec2& axis : {a.axisX, a.axisY, b.axisX, b.axisY})
        if (std::abs(glm::dot(d, axis)) > Project(a, axis) + Project(b, axis)) return false;
    return true;
}

Collider2D::Collider2D() : serial_(g_nextSerial++) {}

Collider2D::~Collider2D() {
    if (world_) world_->Unregister(this, false);
}

void Collider2D::OnEnable() {
    if (World* w = GetWorld()) w->GetSystem<Physics2DWorld>()->Register(this);
}

void Collider2D::OnDisable() {
    if (world_) world_->Unregister(this, true);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // A disabled body is passed over, so an enabled one further up takes its place.
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (auto& c : t->GetObject()->Components())
            if (auto* rb = ComponentCast<Rigidbody2D>(c.get()); rb && rb->IsActiveAndEnabled())
                return rb;
    return nullptr;
}

bool Collider2D::OverlapPoint(const vec2& point) const {
    Collider2DShape p;
    p.circle = true;
    p.centre = point;
    // Radius 0 turns the circle test into a point test, edges included.
    p.radius = 0;
    return Overlaps(WorldShape(), p);
}

}  // namespace platform
