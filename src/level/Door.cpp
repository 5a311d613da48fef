/*
 * Opens a door by a physics push or by animation, and runs the timing of its glass. Open gives a
 * body door its push and, when there is glass, starts GlassTimer, which switches canBreakable;
 * OnCollisionEnter reads that flag to decide whether a wall hit counts. Wall hit and timer both
 * end in BreakGlass, where glassBroken_ lets just the first one swap the panes.
 */
#include "level/Door.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(Door) {
    t.Field("RigidOpen", &Door::RigidOpen);
    t.Field("kickForce", &Door::kickForce);
    t.Field("AnimOpen", &Door::AnimOpen);
    t.Field("hideKick", &Door::hideKick);
    t.Field("kickSound", &Door::kickSound);
    t.Field("doorBody", &Door::doorBody);
    t.Field("haveGlass", &Door::haveGlass);
    t.Field("breakableGlass", &Door::breakableGlass);
    t.Field("classicGlass", &Door::classicGlass);
    t.Field("breakTimer", &Door::breakTimer);
    t.Field("canBreakable", &Door::canBreakable);
    t.Op("Open", &Door::Open);
    t.Op("BreakGlass", &Door::BreakGlass);
}

// A body set in the scene or already on the object keeps its own kinematic setting; just an added
// one is made kinematic here.
void Door::Start() {
    if (!RigidOpen || doorBody) return;
    doorBody = GetComponent<Rigidbody>();
    if (doorBody) return;
    // Held in place until the kick.
    Rigidbody* body = GetObject()->AddComponent<Rigidbody>();
    body->isKinematic = true;
    doorBody = body;
}

void Door::Open() {
    if (RigidOpen) {
        Object* player = GetWorld()->FindWithTag("Player");
        if (!player) return;
        Rigidbody* body = doorBody.Get();
        if (!body) {
            // Kicked before its first frame (or its body was removed): take one now.
            body = GetComponent<Rigidbody>();
            if (!body) body = GetObject()->AddComponent<Rigidbody>();
            doorBody = body;
        }
        // Must come before AddForce, since a kinematic body does not react to forces.
        body->isKinematic = false;
        body->AddForce(player->transform().Forward() * kickForce);
        if (AudioSource* sound = kickSound.Get()) sound->Play();
        if (haveGlass) {
            // A second kick restarts the timer rather than running two side by side.
            StopRoutine(glassTimer_);
            glassTimer_ = StartRoutine(GlassTimer());
        }
    } else if (AnimOpen) {
        if (auto* anim = GetComponent<Animator>()) anim->SetEnabled(true);
    }
}

// With a breakTimer of 0.5, wall hits are ignored until 0.5 s after the kick, count from then on,
// and at 4.5 s the pane breaks anyway.
Routine Door::GlassTimer() {
    canBreakable = false;
    co_await Wait(breakTimer);
    canBreakable = true;
    co_await Wait(kGlassLastChance);
    BreakGlass();
}

void Door::OnCollisionEnter(const Collision& collision) {
    if (!canBreakable || !haveGlass) return;
    Object* other = collision.collider ? collision.collider->GetObject() : nullptr;
    // A negative index means there is no such layer, and then no contact counts as a wall.
    const int wall = Layers::NameToLayer("Wall");
    if (other && wall >= 0 && other->Layer() == wall) BreakGlass();
}

void Door::BreakGlass() {
    if (glassBroken_) return;
    glassBroken_ = true;
    if (Object* shattered = breakableGlass.Get()) shattered->SetActive(true);
    if (Object* pane = classicGlass.Get()) pane->SetActive(false);
}
