#include "level/Door.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(Door) {
    t.Field("RigidOpen", &Door::RigidOpen);
    t.Field("kickForce", &Door::kickForce);
    t.Field("AnimOpen", &Door::AnimOpen);
    t.Field("hideKick", &Door::hideKick);
    t.Op("Open", &Door::Open);
}

void Door::Start() {
    if (!RigidOpen || GetComponent<Rigidbody>()) return;
    // Held in place until the kick.
    auto* body = GetObject()->AddComponent<Rigidbody>();
    body->isKinematic = true;
}

void Door::Open() {
    if (RigidOpen) {
        Object* player = GetWorld()->FindWithTag("Player");
        if (!player) return;
        Rigidbody* body = GetComponent<Rigidbody>();
        if (!body) body = GetObject()->AddComponent<Rigidbody>();
        body->isKinematic = false;
        body->AddForce(player->transform().Forward() * kickForce);
    } else if (AnimOpen) {
        if (auto* anim = GetComponent<Animator>()) anim->SetEnabled(true);
    }
}
