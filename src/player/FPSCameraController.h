#pragma once
// Turns the first-person camera rig with a drag anywhere on the screen and tells the HUD when
// aiming starts and stops. The rig follows the drag from the orientation it had when the drag
// began, with no limits: 100 px to the right turns it draggingPower x 100 degrees in yaw, 100 px
// up pitches it as much upwards (pitch decreases). Works only while the level is playable.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

class FPSCameraController : public platform::Component {
public:
    float draggingPower = 0.05f;  // degrees of turn per pixel of drag (the sensitivity)
    float saveDragging = 0.05f;   // the sensitivity saved while a temporary one is in force
    bool isRotating = false;
    platform::vec3 startMousePosition{0.f};  // pixels, when the drag began
    platform::vec3 startRotation{0.f};       // the rig's world Euler angles when the drag began

    void Update() override;
    // Disabled mid-drag: the drag is forgotten without OnAimingStop (the HUD buttons stay
    // hidden until the next aiming stop or the stop area's exit).
    void OnDisable() override;

    void StartRotation();
    void UpdateRotation();
    void EndRotation();
    void SensitivySettings(float power) { draggingPower = power; }
    // A temporary sensitivity (the sniper scope); ResetSensivity() brings the saved one back.
    void ChangeSensivity(float power);
    void ResetSensivity() { draggingPower = saveDragging; }

    // The pointer in pixels: finger 0 on touch devices, the mouse otherwise.
    static platform::vec3 PointerPosition();
};
