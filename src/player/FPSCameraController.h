#pragma once
// Turns the first-person camera rig with a drag anywhere on the screen and tells the HUD when
// aiming starts and stops. The rig follows the drag from the orientation it had when the drag
// began: 100 reference pixels to the right turn it draggingPower x 100 degrees in yaw, 100 up
// pitch it as much upwards (pitch decreases). Yaw is free; pitch stops at kMaxPitch either way,
// so a long drag never turns the view past vertical and upside down. A drag is measured against
// the 1920-pixel-high reference screen, so the same finger movement turns the view as far on a
// small phone as on a tablet. Works only while the level is playable.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

class FPSCameraController : public platform::Component {
public:
    float draggingPower = 0.05f;  // degrees of turn per reference pixel of drag (the sensitivity)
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
    // Degrees of turn per screen pixel of drag on this screen: draggingPower scaled by the
    // reference height over the screen's height.
    float DegreesPerPixel() const;

    static constexpr float kMaxPitch = 80.f;  // degrees up or down from level
    static constexpr float kReferenceHeight = 1920.f;
};
