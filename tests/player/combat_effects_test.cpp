// The shooting's effect templates and the practice board, played as a level would use them.
#include <gtest/gtest.h>

#include "enemies/EnemyHitPoint.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneFile.h"
#include "support/CombatRig.h"
#include "weapons/GunShotSFX.h"

namespace {

using namespace platform;
using test::CombatRig;

// Every case gets its own world, so logs and objects from one template can't reach the next. The
// capture-less lambdas convert to plain function pointers, which lets the table hold them.
TEST(CombatEffects, EveryTemplateBuildsWithWhatItShows) {
    struct Case {
        const char* name;
        bool (*shows)(Object*);
    } cases[] = {
        {"effects/BulletImpact",
         [](Object* o) {
             return o->GetComponentInChildren<MeshRenderer>() &&
                    o->GetComponentInChildren<ParticleSystem>();
         }},
        {"effects/MuzzleFlash",
         [](Object* o) { return o->GetComponent<ParticleSystem>() && o->GetComponent<Light>(); }},
        {"effects/BloodSplash",
         [](Object* o) { return !!o->GetComponentInChildren<ParticleSystem>(); }},
        {"effects/BloodSpray",
         [](Object* o) { return !!o->GetComponentInChildren<ParticleSystem>(); }},
        {"effects/BloodDecal",
         [](Object* o) { return !!o->GetComponentInChildren<MeshRenderer>(); }},
        {"effects/GunShotSFX",
         [](Object* o) { return o->GetComponent<AudioSource>() && o->GetComponent<GunShotSFX>(); }},
        {"props/ShootingTarget",
         [](Object* o) {
             // The layer matters as much as the collider: a ray hit shows a bullet impact on the
             // Wall layer, and OnlyWallsShowImpacts checks that other boxes stay unmarked.
             return o->GetComponent<BoxCollider>() && o->Layer() == Layers::NameToLayer("Wall");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        std::string error;
        auto t = TemplateAsset::Load(c.name, &error);
        // A fatal assertion returns from the whole test, so a template that fails to load also
        // skips the cases after it.
        ASSERT_TRUE(t) << error;
        Object* o = w.world.Instantiate(*t, vec3(0), quat(1, 0, 0, 0));
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(c.shows(o));
        w.Step(3);
        // The few frames above give the components time to start and update; a single line logged
        // by then fails the case.
        for (const auto& line : w.logs) ADD_FAILURE() << line;
    }
}

TEST(CombatEffects, ShootingThePracticeBoardLeavesAnImpactOnItsFace) {
    CombatRig rig(ShootType::OneShot);
    rig.gun->bulletImpactTemplate = test::AssetTemplate("effects/BulletImpact");
    ASSERT_TRUE(rig.gun->bulletImpactTemplate);
    // The board's centre is 1.4 above its foot: stand it so the centre is ahead of the camera.
    Object* board =
        rig.w.world.Instantiate("props/ShootingTarget", {0, -1.4f, 6}, quat(1, 0, 0, 0));
    ASSERT_NE(board, nullptr);
    rig.w.Tap(540, 960);
    ASSERT_EQ(rig.CountRoots("BulletImpact"), 1);
    Object* impact = rig.Roots("BulletImpact")[0];
    // The board stands at z 6 and the ray comes from the camera's side, so 5.94 means the face
    // lies 0.06 in front of the board's own position.
    EXPECT_NEAR(impact->transform().Position().z, 5.94f, 1e-3f);  // the collider's front face
    rig.w.Step(2);
    EXPECT_TRUE(impact->GetComponentInChildren<ParticleSystem>()->IsAlive());
    // The impact must have removed itself by now; the check two frames after the shot shows that
    // it was alive first.
    rig.w.Advance(6.1f);
    EXPECT_EQ(rig.CountRoots("BulletImpact"), 0);
}

TEST(CombatEffects, BloodTemplatesSplashAndStainTheBodyPart) {
    CombatRig rig(ShootType::OneShot);
    // Splashes are taken in turn from the first entry, so this single shot spawns BloodSplash and
    // not BloodSpray.
    rig.combat->bloodFX = {test::AssetTemplate("effects/BloodSplash"),
                           test::AssetTemplate("effects/BloodSpray")};
    rig.combat->bloodAttachTemplate = test::AssetTemplate("effects/BloodDecal");
    Object* enemy = rig.w.Create("Enemy");
    // The front face is at 8 - 0.4 / 2 = 7.8, just 0.2 from the chest's own position. That makes
    // the chest the nearest part, and the decal becomes its child.
    Object* chest = rig.Box("Chest", {0, 0, 8}, {0.6f, 0.8f, 0.4f}, enemy);
    chest->AddComponent<EnemyHitPoint>();
    rig.w.Tap(540, 960);
    // Blood follows a hit after 0.2 s, so this wait ends shortly after it appears.
    rig.w.Advance(0.25f);
    ASSERT_EQ(rig.CountRoots("BloodSplash"), 1);
    rig.w.Step();
    EXPECT_FALSE(
        rig.Roots("BloodSplash")[0]->GetComponentInChildren<ParticleSystem>()->Particles().empty());
    ASSERT_EQ(chest->transform().ChildCount(), 1u);
    EXPECT_EQ(chest->transform().GetChild(0)->GetObject()->Name(), "BloodDecal");
    // With the 0.25 s already passed, this outlasts the 0.2 s delay plus the decal's 4 s life.
    rig.w.Advance(4.f);
    EXPECT_EQ(rig.CountRoots("BloodSplash"), 0);
    EXPECT_EQ(chest->transform().ChildCount(), 0u);
    for (const auto& line : rig.w.logs) ADD_FAILURE() << line;
}

}  // namespace
