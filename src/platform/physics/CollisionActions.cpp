/*
 * Runs an action list when a contact passes the tag filter. Each callback asks Accepts about the
 * other object, then goes through Run, which counts the contact.
 */
#include "platform/physics/CollisionActions.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Registry.h"

namespace platform {

RAILSHOT_COMPONENT(CollisionActions) {
    t.Field("onlyTag", &CollisionActions::onlyTag);
    t.Field("once", &CollisionActions::once);
    t.Field("onTriggerEnter", &CollisionActions::onTriggerEnter);
    t.Field("onTriggerExit", &CollisionActions::onTriggerExit);
    t.Field("onCollisionEnter", &CollisionActions::onCollisionEnter);
}

bool CollisionActions::Accepts(const Object* other) const {
    return other && (onlyTag.empty() || other->CompareTag(onlyTag));
}

void CollisionActions::Run(const ActionList& list) {
    ++contacts;
    list.Invoke();
    // Entry, exit and collision share this switch: after an entry has used it up, the exit runs
    // nothing while the component stays disabled.
    if (once) SetEnabled(false);
}

void CollisionActions::OnTriggerEnter(Collider* other) {
    if (other && Accepts(other->GetObject())) Run(onTriggerEnter);
}

void CollisionActions::OnTriggerExit(Collider* other) {
    if (other && Accepts(other->GetObject())) Run(onTriggerExit);
}

void CollisionActions::OnCollisionEnter(const Collision& collision) {
    // With a body, the tag is looked for on the body's object; the trigger callbacks look at the
    // collider's own object.
    if (Accepts(collision.object())) Run(onCollisionEnter);
}

}  // namespace platform
