#pragma once
// The shooting at a stop area. Every shot is a ray from the main camera through the screen
// centre (shotgun pellets around it): lift the finger to fire a single-shot, shotgun or burst
// gun, hold it down to fire an automatic gun. What the ray hits decides the effect: enemy hit
// points take damage and bleed, shootable props react, walls show an impact. Guns with
// projectiles launch one from the muzzle along the ray instead.
//
// The magazine is counted before the hit is applied: OnShoot reaches the WeaponController
// (which counts the cartridge and may start a reload) before the ray is cast.
//
// OnPerformRaycast is raised with every ray the shooting casts, before it is cast: the test
// seam that counts the rays and reads their directions (and a hook for debug drawing).
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

class FPSCameraController;
class WeaponController;

class StopActionCombat : public platform::Component {
public:
    // Scene data.
    platform::Ref<FPSCameraController> fPSCameraController;  // enabled and disabled with this
    std::vector<platform::TemplateRef> bloodFX;  // splashes, used in turn (at least two)
    platform::TemplateRef bloodAttachTemplate;   // decal attached to the hit body part

    // Found on the same object at start (the level's WeaponController when it is elsewhere).
    platform::Ref<WeaponController> weaponController;

    double nextFireTime = 0.0;           // unscaled seconds: earliest next automatic shot
    bool dynamiteOpen = false;           // dynamite is in hand: no shooting
    int effectIdx = 0;                   // next bloodFX entry
    platform::vec3 bloodDirection{0.f};  // normal of the last blood decal

    // Every ray PerformRaycast casts, before it is cast.
    platform::Notification<const platform::Ray&> OnPerformRaycast;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void DynamiteOpen() { dynamiteOpen = true; }
    void DynamiteClose() { dynamiteOpen = false; }

    void OneShoot();
    void ShotgunShoot();
    // Starts the burst routine: one muzzle flash, then 4 x (OnShoot, ray, 0.1 s).
    void BurstShoot();
    void AutomaticShoot();
    void PerformRaycast(const platform::Ray& ray);
    void HandleRaycastHit(const platform::RaycastHit& hit);
    void SpawnMovingObject(const platform::vec3& position, const platform::vec3& direction);
    // The blood splash and decal for a hit, 0.2 s later.
    platform::Routine InstantiateBloodEffect(platform::RaycastHit hit);

    // Among root and all its descendants (hierarchy order), the object nearest to point
    // closer than 100 units; ties keep the first found. nullptr when there is none.
    static platform::Object* GetNearestObject(platform::Object* root, const platform::vec3& point);

    // The screen centre in pixels: half the width and half the height, in integers.
    static platform::vec2 ScreenCenter();
    // Finger 0 (touch devices) or the pointer is over a UI element.
    static bool PointerOverUI();
    // Finger 0 lifted or was cancelled this frame, or the primary button was released.
    static bool LiftedThisFrame();
    // The splash (the next of `splashes`, in turn) and the decal on the body part nearest to
    // the hit, removed after kBloodDecalLife; the blood routines call it after their delay.
    static void SpawnBlood(platform::World* world, const platform::RaycastHit& hit,
                           const std::vector<platform::TemplateRef>& splashes,
                           const platform::TemplateRef& decalTemplate, int* effectIdx,
                           platform::vec3* bloodDirection);

    static constexpr int kShotgunPellets = 5;
    static constexpr float kPelletSpread = 0.035f;  // ellipse radii: 3.5 % of width and height
    static constexpr int kBurstRays = 4;
    static constexpr float kBurstInterval = 0.1f;
    static constexpr float kBloodDelay = 0.2f;
    static constexpr float kBloodDecalLife = 4.f;
    static constexpr float kNearestPartRange = 100.f;
    static constexpr double kTimeEpsilon = 1e-6;  // as the routines' waits compare

private:
    platform::Routine BurstRoutine();
    void ShootMechanism();
    void FireOnRelease();
    void CastThrough(const platform::vec2& screenPoint);
    WeaponController* Gun();
};
