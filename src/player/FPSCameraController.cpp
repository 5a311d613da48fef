#include "player/FPSCameraController.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Registry.h"
#include "platform/ui/EventSystem.h"

using namespace platform;

RAILSHOT_COMPONENT(FPSCameraController) {
    t.Field("draggingPower", &FPSCameraController::draggingPower);
    t.Field("saveDragging", &FPSCameraController::saveDragging);
    t.Op("SensitivySettings", &FPSCameraController::SensitivySettings);
    t.Op("ChangeSensivity", &FPSCameraController::ChangeSensivity);
    t.Op("ResetSensivity", &FPSCameraController::ResetSensivity);
}

vec3 FPSCameraController::PointerPosition() {
    if (Input::TouchSupported()) {
        if (Input::TouchCount() == 0) return vec3(0.f);
        return vec3(Input::GetTouch(0).position, 0.f);
    }
    return vec3(Input::MousePosition(), 0.f);
}

void FPSCameraController::Update() {
    GameManager* game = GameManager::instance.Get();
    if (!game || !game->isGamePlayable) return;

    if (Input::TouchSupported()) {
        if (Input::TouchCount() == 0) return;
        const Touch touch = Input::GetTouch(0);
        if (IsPointerOverUI(touch.fingerId)) {
            // A drag that ends over a button (or is cancelled there) still ends aiming, so
            // the HUD brings its buttons back.
            if (isRotating &&
                (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled))
                EndRotation();
            return;
        }
        switch (touch.phase) {
            case TouchPhase::Began:
                StartRotation();
                return;
            case TouchPhase::Moved:
                break;
            case TouchPhase::Ended:
                EndRotation();
                return;
            case TouchPhase::Canceled:
                // The system took the finger away: the drag is over.
                if (isRotating) EndRotation();
                return;
            default:  // a resting finger
                return;
        }
    } else {
        if (IsPointerOverUI(-1)) {
            if (isRotating && Input::GetMouseButtonUp(0)) EndRotation();
            return;
        }
        if (Input::GetMouseButtonDown(0)) {
            StartRotation();
            return;
        }
        if (!Input::GetMouseButton(0)) {
            if (Input::GetMouseButtonUp(0)) EndRotation();
            return;
        }
    }
    // A drag that began over the UI starts aiming once it leaves the UI.
    if (isRotating)
        UpdateRotation();
    else
        StartRotation();
}

void FPSCameraController::OnDisable() {
    isRotating = false;
}

void FPSCameraController::StartRotation() {
    isRotating = true;
    startMousePosition = PointerPosition();
    startRotation = transform().EulerAngles();
    EventManager::OnAimingStart.Raise();
}

float FPSCameraController::DegreesPerPixel() const {
    const int height = Screen::Height();
    return height > 0 ? draggingPower * kReferenceHeight / static_cast<float>(height)
                      : draggingPower;
}

void FPSCameraController::UpdateRotation() {
    const vec3 pointer = PointerPosition();
    const float perPixel = DegreesPerPixel();
    // Euler angles read back in [0, 360): pitch is clamped as the signed angle from level.
    const float pitch =
        math::DeltaAngle(0.f, startRotation.x) - (pointer.y - startMousePosition.y) * perPixel;
    const float clamped = std::clamp(pitch, -kMaxPitch, kMaxPitch);
    transform().SetEulerAngles(vec3(
        clamped, startRotation.y + (pointer.x - startMousePosition.x) * perPixel, startRotation.z));
    if (clamped != pitch) {
        // Held at the stop: the drag's pitch starts again from here, so the view answers at
        // once when the finger turns back instead of after the overshoot is undone.
        startRotation.x = clamped;
        startMousePosition.y = pointer.y;
    }
}

void FPSCameraController::EndRotation() {
    isRotating = false;
    EventManager::OnAimingStop.Raise();
}

void FPSCameraController::ChangeSensivity(float power) {
    saveDragging = draggingPower;
    draggingPower = power;
}
