/*
 * Shows a brief marker for a landed hit, plus a call-out when the head was struck. HitLanded
 * starts one ShowFor routine per sign, and each sign has its own serial so that overlapping hits
 * extend it.
 */
#include "hud/HitMarker.h"

#include "enemies/EnemyHitPoint.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"

using namespace platform;

RAILSHOT_COMPONENT(HitMarker) {
    t.Field("marker", &HitMarker::marker)
        .Field("headShotCallout", &HitMarker::headShotCallout)
        .Field("markerSeconds", &HitMarker::markerSeconds)
        .Field("calloutSeconds", &HitMarker::calloutSeconds);
}

namespace {
constexpr float kCalloutPop = 1.25f;  // the call-out comes in this big and settles
constexpr float kCalloutSettle = 0.12f;
}  // namespace

void HitMarker::Awake() {
    for (Object* o : {marker.Get(), headShotCallout.Get()})
        if (o) o->SetActive(false);
}

void HitMarker::OnEnable() {
    EnemyHitPoint::OnHitLanded.Subscribe(this, &HitMarker::HitLanded);
}

void HitMarker::OnDisable() {
    EnemyHitPoint::OnHitLanded.Unsubscribe(this, &HitMarker::HitLanded);
    // Hides both signs at once, so neither depends on a pending wait to be put away.
    for (Object* o : {marker.Get(), headShotCallout.Get()})
        if (o) o->SetActive(false);
}

void HitMarker::HitLanded(HitPointType part) {
    StartRoutine(ShowFor(marker, markerSeconds, &markerSerial_));
    if (part != HitPointType::Head) return;
    if (Object* callout = headShotCallout.Get()) {
        Transform& t = callout->transform();
        Tweens::Kill(callout);
        // Starts at 1.25 times size and shrinks to 1 in 0.12 s, again for each head shot.
        t.SetLocalScale(vec3(kCalloutPop));
        Tweens::Scale(t, vec3(1.f), kCalloutSettle);
    }
    StartRoutine(ShowFor(headShotCallout, calloutSeconds, &calloutSerial_));
}

Routine HitMarker::ShowFor(Ref<Object> sign, float seconds, int* serial) {
    // Two quick hits take serials 1 and 2. When the first wait ends, 2 differs from its own 1 and
    // it leaves the sign on; the second finds a match and hides it.
    const int mine = ++*serial;
    if (Object* o = sign.Get()) o->SetActive(true);
    co_await Wait(seconds);
    if (*serial != mine) co_return;  // a later hit shows it on
    if (Object* o = sign.Get()) o->SetActive(false);
}
