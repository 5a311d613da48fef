#include "level/EventStarter.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Registry.h"
#include "player/PlayerController.h"

using namespace platform;

RAILSHOT_COMPONENT(EventStarter) {
    t.Field("StartEvent", &EventStarter::StartEvent);
}

void EventStarter::OnTriggerEnter(Collider* other) {
    if (!other) return;
    // The body's object: the player's capsule may sit on a child of the body.
    Rigidbody* body = other->attachedRigidbody();
    Object* entered = body ? body->GetObject() : other->GetObject();
    if (!entered || !entered->GetComponent<PlayerController>()) return;
    StartEvent.Invoke();
}
