/*
 * Shakes the camera on each OnShoot event while enabled, passing cameraImpulseValue to the impulse
 * source as the force.
 */
#include "player/CameraManager.h"

#include "core/EventManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace platform;

RAILSHOT_COMPONENT(CameraManager) {
    t.Field("impulseSource", &CameraManager::impulseSource);
    t.Field("cameraImpulseValue", &CameraManager::cameraImpulseValue);
    t.Op("ShootCameraImpulse", &CameraManager::ShootCameraImpulse);
}

void CameraManager::Awake() {
    instance = this;
}

void CameraManager::Start() {
    // A source set in scene data is kept; the world is searched only when there is none.
    if (!impulseSource) impulseSource = GetWorld()->FindObjectOfType<CameraImpulseSource>();
}

void CameraManager::OnEnable() {
    EventManager::OnShoot.Subscribe(this, &CameraManager::ShootCameraImpulse);
}

void CameraManager::OnDisable() {
    EventManager::OnShoot.Unsubscribe(this, &CameraManager::ShootCameraImpulse);
}

void CameraManager::OnDestroy() {
    // Cleared only if it still points here, so destroying an older manager leaves a newer one's
    // registration in place.
    if (instance.Get() == this) instance = nullptr;
}

void CameraManager::ShootCameraImpulse() {
    CameraImpulseSource* source = impulseSource.Get();
    // Without a source the shot is logged and gives no shake.
    if (!source) {
        Log::Warning("CameraManager: the camera impulse source is missing");
        return;
    }
    source->GenerateImpulseWithForce(cameraImpulseValue);
}
