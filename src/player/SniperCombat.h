#pragma once
// Sniper mode: the rifle that replaces the gun at a sniper area. The scope button brings the
// scope up (0.5 s: the view zooms to 19 degrees and the overlay shows); lifting the finger
// then fires one deadly shot through the screen centre. The view zooms back out over 0.5 s
// with the aiming rig off, and the rifle needs 1.5 s more before the scope button returns.
// In cover nothing fires and the scope button stays hidden until cover is left. The mode
// lasts until the scene ends.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class FPSCameraController;

class SniperCombat : public platform::Component {
public:
    // Scene data.
    platform::Ref<platform::Animator> sniperAnimator;  // "Cover", "Aim" (flags), "Shoot"
    platform::Ref<platform::Object> sniperObject;      // the rifle, hidden while scoped
    platform::Ref<platform::Object> arm;               // the arms, hidden while scoped
    platform::Ref<platform::AudioSource> ShootSound;
    platform::Ref<platform::AudioSource> zoomSound;
    platform::Ref<platform::Object> aimUI;        // the scope overlay
    platform::Ref<platform::Object> closedAimUI;  // hidden when the mode starts
    platform::TemplateRef bulletImpactTemplate;
    platform::Ref<platform::Camera> virtualCamera;  // its field of view zooms
    platform::Ref<FPSCameraController> fPSCameraController;
    std::vector<platform::TemplateRef> bloodFX;
    platform::TemplateRef bloodAttachTemplate;

    bool coverIn = false;
    int effectIdx = 0;
    platform::vec3 bloodDirection{0.f};
    bool canShoot = false;  // the rifle is recovering after a shot: no shot now
    bool canBreak = false;  // the scope is up: a lift fires

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The scope button.
    void GetAim();
    void OneShoot();
    void PerformRaycast(const platform::Ray& ray);
    void HandleRaycastHit(const platform::RaycastHit& hit);
    void CoverIn();
    void CoverOut();

    static constexpr float kScopeSeconds = 0.5f;
    static constexpr float kZoomOutSeconds = 0.5f;
    static constexpr float kRecoverSeconds = 1.5f;
    static constexpr float kScopeSensitivity = 0.035f;
    static constexpr float kNormalFov = 60.f;
    static constexpr float kScopedFov = 19.f;
    static constexpr float kEnemyDamage = 1000.f;
    static constexpr float kBossDamage = 100.f;

private:
    platform::Routine ShootSystem();
    platform::Routine ShootFinish();
    platform::Routine CoolDown();
    platform::Routine InstantiateBloodEffect(platform::RaycastHit hit);
    void SetFieldOfView(float fov);
    void SetScopeButton(bool shown);
};
