/*
 * Runs a timed hold on the projectile this component sits on: half a second of flight with its
 * colliders off, then 5 s with its tweens paused, then onward. It starts ThrowObjTutorial at the
 * pause and tells it when the flight resumes.
 */
#include "tutorial/SpawnObjectHitTutorial.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "tutorial/ThrowObjTutorial.h"

using namespace platform;

RAILSHOT_COMPONENT(SpawnObjectHitTutorial) {
    t.Field("openTutorial", &SpawnObjectHitTutorial::openTutorial);
    t.Op("StarTutorial", &SpawnObjectHitTutorial::StarTutorial);
}

void SpawnObjectHitTutorial::SetColliders(bool enabled) {
    for (Collider* c : GetObject()->GetComponents<Collider>()) c->SetEnabled(enabled);
}

void SpawnObjectHitTutorial::StarTutorial() {
    StartRoutine(Lesson());
}

Routine SpawnObjectHitTutorial::Lesson() {
    if (Object* hint = openTutorial.Get()) hint->SetActive(true);
    if (PlayerController* pc = PlayerController::instance.Get()) pc->CloseCombatMode();
    SetColliders(false);
    co_await Wait(kColliderOffSeconds);
    SetColliders(true);
    // The pause comes after the first wait, so the projectile has already travelled for 0.5 s when
    // it halts.
    Tweens::Pause(GetObject());
    Ref<ThrowObjTutorial> lesson = GetWorld()->FindObjectOfType<ThrowObjTutorial>();
    if (ThrowObjTutorial* l = lesson.Get()) l->StartLesson();
    co_await Wait(kHoldSeconds);
    if (Object* hint = openTutorial.Get()) hint->SetActive(false);
    Tweens::Play(GetObject());
    // Fetched from the Ref again, as the lesson object may have gone during the wait.
    if (ThrowObjTutorial* l = lesson.Get()) l->ThrowResumed();
}
