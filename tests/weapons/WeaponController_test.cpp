// The gun's state as the shooting code drives it: every OnShoot counts a cartridge first.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/scene/Time.h"
#include "support/BusRecorder.h"
#include "support/TestWorld.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponManager.h"

namespace {

// Makes a gun with a single free level, so the magazine and damage given here are the ones in
// force. The tests keep the result in a local, hand its address to SetWeapon, then drive the
// controller with OnShoot events and simulated time and read back its state and the events it
// raised.
Weapon Gun(ShootType style, int magazine, int damage, float reload = 1.f, float cooldown = 0.2f) {
    Weapon w;
    w.weaponShootStyle = style;
    w.reloadTime = reload;
    w.fireCoolDown = cooldown;
    w._weaponInfos.push_back({0, magazine, damage});
    return w;
}

// The recorder is declared before the gun, so it is already listening when the gun is made and
// set. Fire raises OnShoot without asking CanShoot, so tests about the cool-down query the gun
// themselves.
struct Fixture {
    test::TestWorld w;
    test::BusRecorder bus;
    WeaponController* gun = w.Make<WeaponController>("Player");
    void Fire() {
        EventManager::OnShoot.Raise();
        w.Step();
    }
};

TEST(WeaponController, OneShotMagazineOfTenWarnsAtTheEighthShot) {
    Fixture f;
    Weapon g = Gun(ShootType::OneShot, 10, 30);
    f.gun->SetWeapon(&g);
    EXPECT_EQ(f.gun->currentBullet, 10);
    for (int shot = 1; shot <= 7; ++shot) f.Fire();
    EXPECT_EQ(f.bus.Count("BulletIsLow"), 0);  // 3 left: 3 > 3 does not hold
    f.Fire();
    EXPECT_EQ(f.bus.Count("BulletIsLow"), 1);  // 2 left
    // Each of the eight shots asks for the aim animation, while the low warning came just once.
    EXPECT_EQ(f.bus.Count("AimAnimation"), 8);
}

TEST(WeaponController, EmptyMagazineReloadsByItselfOnceAndRefills) {
    Fixture f;
    Weapon g = Gun(ShootType::OneShot, 2, 30, 1.f);
    f.gun->SetWeapon(&g);
    f.Fire();
    f.Fire();
    EXPECT_TRUE(f.gun->isReloading);
    EXPECT_FALSE(f.gun->CanShoot());
    EXPECT_EQ(f.gun->currentBullet, 0);
    // Were this call accepted, OnReload would be counted twice below.
    f.gun->Reload();  // ignored: a reload runs
    f.w.Advance(1.05f);
    EXPECT_FALSE(f.gun->isReloading);
    EXPECT_EQ(f.gun->currentBullet, 2);
    EXPECT_EQ(f.bus.Count("OnReload"), 1);
}

TEST(WeaponController, CoolDownRefusesShotsUntilItEnds) {
    Fixture f;
    Weapon g = Gun(ShootType::OneShot, 10, 30, 1.f, 0.5f);
    f.gun->SetWeapon(&g);
    f.Fire();
    EXPECT_FALSE(f.gun->CanShoot());
    // The 0.5 s cool-down is bracketed: about 0.45 s after the shot it still refuses, about 0.55 s
    // after it allows.
    f.w.Advance(0.45f);
    EXPECT_FALSE(f.gun->CanShoot());
    f.w.Advance(0.1f);
    EXPECT_TRUE(f.gun->CanShoot());
}

TEST(WeaponController, AGunFiredWheneverItCanFiresAsOftenAtAnyFrameRate) {
    // 0.21 s is 6.3 frames at 30 a second: a cool-down ending with a frame would let the gun
    // fire only every 7 frames (0.233 s). From the first shot, 19 more come within 19.5
    // cool-downs at every rate.
    constexpr float kCoolDown = 0.21f;
    for (float fps : {30.f, 45.f, 60.f, 120.f}) {
        SCOPED_TRACE(fps);
        Fixture f;
        // The frame length is set before the first shot, so the whole run uses one frame rate.
        f.w.dt = 1.f / fps;
        // A magazine of 1000 keeps a reload from interrupting the count.
        Weapon g = Gun(ShootType::OneShot, 1000, 30, 1.f, kCoolDown);
        f.gun->SetWeapon(&g);
        const double start = platform::Time::GameTime();
        int shots = 0;
        // The window is 19.5 × 0.21 = 4.095 s. Shot 20 is due at 19 × 0.21 = 3.99 s and shot 21 at
        // 4.2 s, so exactly 20 fit, with room for a frame of delay. At one shot every 7 frames of
        // 1/30 s, just 18 would.
        while (platform::Time::GameTime() - start < 19.5 * kCoolDown) {
            if (f.gun->CanShoot()) {
                EventManager::OnShoot.Raise();
                ++shots;
            }
            f.w.Step();
        }
        EXPECT_EQ(shots, 20);
    }
}

TEST(WeaponController, ABurstsCoolDownRunsFromItsFirstRay) {
    Fixture f;
    Weapon g = Gun(ShootType::Brust, 20, 30, 1.f, 0.5f);
    f.gun->SetWeapon(&g);
    f.Fire();
    f.w.Advance(0.1f);
    f.Fire();  // the burst's second ray, inside the cool-down
    // About 0.42 s have passed since the first ray, plus the frames of the two Fire calls, so the
    // gun still refuses. After 0.1 s more the 0.5 s are over. Counted from the second ray, they
    // would not be.
    f.w.Advance(0.32f);
    EXPECT_FALSE(f.gun->CanShoot());
    f.w.Advance(0.1f);
    EXPECT_TRUE(f.gun->CanShoot());
}

TEST(WeaponController, ShotgunsAndBurstsDealAThirdPerRay) {
    struct Case {
        ShootType style;
        // Body damage 30 gives head damage 55. A third of those is 10 and 18.33, and the head
        // value is held as the whole number 18.
        int body, head;
    } cases[] = {{ShootType::OneShot, 30, 55},
                 {ShootType::Automatic, 30, 55},
                 {ShootType::Shotgun, 10, 18},
                 {ShootType::Brust, 10, 18}};
    for (const auto& c : cases) {
        Fixture f;
        Weapon g = Gun(c.style, 10, 30);
        f.gun->SetWeapon(&g);
        EXPECT_EQ(f.gun->damageBody, c.body) << static_cast<int>(c.style);
        EXPECT_EQ(f.gun->damageHead, c.head) << static_cast<int>(c.style);
        EXPECT_EQ(f.bus.Count("OnWeaponSet"), 1);
    }
}

TEST(WeaponController, BurstWarnsOnTheFirstShotOfAFullMagazine) {
    Fixture f;
    Weapon g = Gun(ShootType::Brust, 12, 30);
    f.gun->SetWeapon(&g);
    f.Fire();
    // 11 of 12 cartridges are left, far above the point where a one-shot gun warns, so the low
    // limit depends on the shooting style. The second shot does not repeat the warning.
    EXPECT_EQ(f.bus.Count("BulletIsLow"), 1);
    f.Fire();
    EXPECT_EQ(f.bus.Count("BulletIsLow"), 1);
}

TEST(WeaponController, SniperShotsAreNotCountedAndDynamiteLabelStartsAtOne) {
    Fixture f;
    Weapon g = Gun(ShootType::OneShot, 10, 30);
    f.gun->SetWeapon(&g);
    // This must follow SetWeapon, which sets the damage from the gun's level (30 here). The sniper
    // value of 1000 then replaces it.
    f.gun->SetSniper();
    f.Fire();
    EXPECT_EQ(f.gun->currentBullet, 10);
    EXPECT_EQ(f.gun->damageBody, 1000);
    EXPECT_EQ(f.gun->DynamiteLabel(), "1/0");
}

TEST(WeaponController, DynamiteSwapsTheModelInHandAndBack) {
    test::TestWorld w;
    test::BusRecorder bus;
    auto* gun = w.Make<WeaponController>("Player");
    auto* mgr = w.Make<WeaponManager>("Weapons");
    auto* pistol = w.Create("Pistol");
    auto* stick = w.Create("Dynamite");
    mgr->weaponList.assign(15, nullptr);
    // The list is indexed by the weapon type's value, so the pistol goes in slot 1 to match
    // currentWeapon below. The other slots stay null.
    mgr->weaponList[1] = pistol;
    mgr->dynamiteObject = stick;
    mgr->currentWeapon = WeaponType::Pistol;
    gun->UsingDynamiteSkill();
    EXPECT_FALSE(pistol->ActiveSelf());
    EXPECT_TRUE(stick->ActiveSelf());
    gun->DynamiteClose();
    EXPECT_TRUE(pistol->ActiveSelf());
    EXPECT_FALSE(stick->ActiveSelf());
    // The whole record is compared, so the order counts and an additional event would fail the
    // test.
    EXPECT_EQ(bus.Names(), (std::vector<std::string>{"OnUsingDynamite", "OnDynamiteThrowed"}));
}

}  // namespace
