#pragma once
// A stop area's shooting in a few lines: a started level (GameManager), the main camera at the
// origin looking along +z carrying the aiming rig, and the character with its gun and
// StopActionCombat (enabled, with the rig wired). Every ray the shooting casts is recorded
// through StopActionCombat::OnPerformRaycast, with the OnShoot count and the magazine at the
// moment it was cast.
//   test::CombatRig rig(ShootType::Shotgun);
//   rig.w.Tap(100, 100);
//   EXPECT_EQ(rig.rays.size(), 5u);
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/FieldCodec.h"
#include "player/FPSCameraController.h"
#include "player/StopActionCombat.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"

namespace test {

struct CastRay {
    platform::Ray ray;
    int shotsRaised = 0;  // OnShoot raises so far
    int bulletsLeft = 0;  // the magazine as the ray was cast
    double realTime = 0;  // unscaled seconds
};

// A gun record with one upgrade level.
Weapon MakeGun(ShootType style, int magazine = 10, int damage = 30, float cooldown = 0.2f,
               float reload = 1.f);

class CombatRig {
public:
    explicit CombatRig(ShootType style = ShootType::OneShot, int magazine = 10, int damage = 30,
                       float cooldown = 0.2f, float reload = 1.f);

    TestWorld w;
    BusRecorder bus;
    GameManager* game = nullptr;
    platform::Camera* camera = nullptr;
    FPSCameraController* aim = nullptr;
    platform::Object* player = nullptr;
    WeaponController* gun = nullptr;
    StopActionCombat* combat = nullptr;
    std::vector<CastRay> rays;

    void Arm(const Weapon& weapon) { gun->SetWeapon(&weapon); }
    // A solid box collider centred at `position`.
    platform::Object* Box(const std::string& name, platform::vec3 position,
                          platform::vec3 size = platform::vec3(1.f),
                          platform::Object* parent = nullptr);
    // Top-level objects named `name` that are not being destroyed.
    int CountRoots(const std::string& name) const;
    std::vector<platform::Object*> Roots(const std::string& name) const;
};

// An object template built in memory: {"name": name, ...extra}.
platform::TemplateRef MemoryTemplate(const std::string& name, nlohmann::json extra = {});
// A template of assets/templates/ by name ("effects/BulletImpact").
platform::TemplateRef AssetTemplate(const std::string& name);

}  // namespace test
