/*
 * Builds the level that shooting tests run in, and the gun records and templates they feed into
 * it. The constructor creates the manager, camera and player objects, adds a listener that copies
 * a cast ray together with the shot count, magazine and time of that moment, then arms the gun and
 * steps one frame. Tests add boxes as targets and look up top-level objects by name afterwards.
 */
#include "support/CombatRig.h"

#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/Time.h"

namespace test {

using namespace platform;

Weapon MakeGun(ShootType style, int magazine, int damage, float cooldown, float reload) {
    Weapon w;
    w.weaponShootStyle = style;
    w.fireCoolDown = cooldown;
    w.reloadTime = reload;
    w._weaponInfos.push_back({0, magazine, damage});
    return w;
}

CombatRig::CombatRig(ShootType style, int magazine, int damage, float cooldown, float reload) {
    game = w.Make<GameManager>("GameManager");
    game->isGameStart = true;

    Object* cam = w.Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    aim = cam->AddComponent<FPSCameraController>();

    player = w.Create("Player");
    gun = player->AddComponent<WeaponController>();
    combat = player->AddComponent<StopActionCombat>();
    // Wired as a scene would be: enabling combat brings the rig with it.
    combat->SetEnabled(false);
    combat->fPSCameraController = aim;
    combat->SetEnabled(true);
    // The lambda holds the rig's address, so the rig must not be copied or moved while combat can
    // still cast.
    combat->OnPerformRaycast.Listen([this](const Ray& r) {
        rays.push_back({r, bus.Count("OnShoot"), gun->currentBullet, Time::RealTime()});
    });
    Arm(MakeGun(style, magazine, damage, cooldown, reload));
    w.Step();  // starts
}

Object* CombatRig::Box(const std::string& name, vec3 position, vec3 size, Object* parent) {
    Object* o = w.Create(name, parent);
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

std::vector<Object*> CombatRig::Roots(const std::string& name) const {
    std::vector<Object*> out;
    for (Object* o : w.world.Roots())
        if (o->Name() == name && !o->IsDestroying()) out.push_back(o);
    return out;
}

int CombatRig::CountRoots(const std::string& name) const {
    return static_cast<int>(Roots(name).size());
}

TemplateRef MemoryTemplate(const std::string& name, nlohmann::json extra) {
    auto t = std::make_shared<TemplateAsset>();
    t->name = name;
    t->file = "<memory>/" + name + ".json";
    // The default argument is a JSON null, which becomes an empty object here so that a key can be
    // written into it.
    t->root = extra.is_object() ? extra : nlohmann::json::object();
    // Written last, so the argument wins over a "name" inside `extra`.
    t->root["name"] = name;
    TemplateRef ref;
    ref.name = name;
    ref.asset = t;
    return ref;
}

TemplateRef AssetTemplate(const std::string& name) {
    TemplateRef ref;
    ref.name = name;
    std::string error;
    // A failed load leaves the name set and the asset empty, so callers test `ref.asset`.
    ref.asset = TemplateAsset::Load(name, &error);
    return ref;
}

}  // namespace test
