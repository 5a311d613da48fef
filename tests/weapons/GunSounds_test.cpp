// The sounds on the gun models and the shot sound objects.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"
#include "weapons/GunShotSFX.h"
#include "weapons/GunSounds.h"
#include "weapons/WeaponController.h"

namespace {

using namespace platform;

// Two sources fill slots 0 and 1, and PlaySound must start the one it is given and leave the other
// silent. A slot outside the list is logged by number and plays nothing.
TEST(GunSounds, PlaysTheSlotItIsToldAndWarnsAboutAMissingOne) {
    test::TestWorld w;
    GunSounds* sounds = w.Make<GunSounds>("Gun");
    for (const char* clip : {"reload", "empty_click"}) {
        AudioSource* s = w.Make<AudioSource>(clip, sounds->GetObject());
        // With playing on awake switched off, a playing source can be put down to PlaySound alone.
        s->playOnAwake = false;
        s->clip = AudioClip::Load(clip);
        sounds->Sounds.push_back(s);
    }
    sounds->PlaySound(1);
    EXPECT_FALSE(sounds->Sounds[0]->IsPlaying());
    EXPECT_TRUE(sounds->Sounds[1]->IsPlaying());
    // With two sounds these are the nearest bad slots on either side of the valid range 0 to 1.
    for (int bad : {-1, 2}) sounds->PlaySound(bad);
    EXPECT_TRUE(w.Logged("no sound in slot 2"));
    EXPECT_TRUE(w.Logged("no sound in slot -1"));
}

// Puts a gun in the world before any sound object is spawned, because the object takes its clip
// from that gun's shootSound. Set shootSound before calling Spawn.
struct Shot {
    test::TestWorld w;
    WeaponController* gun = w.Make<WeaponController>("Player");
    Object* Spawn() {
        std::string error;
        auto t = TemplateAsset::Load("effects/GunShotSFX", &error);
        // A fatal assertion cannot be used in a function that returns a value, so a failed load is
        // recorded here and null is returned for the caller to check.
        EXPECT_TRUE(t) << error;
        return t ? w.world.Instantiate(*t, vec3(0), quat(1, 0, 0, 0)) : nullptr;
    }
};

TEST(GunShotSFX, PlaysTheGunsSoundAndRemovesItselfAfterThreeSeconds) {
    Shot s;
    s.gun->shootSound = "gun_shotgun";
    Object* sfx = s.Spawn();
    ASSERT_NE(sfx, nullptr);
    AudioSource* source = sfx->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // No frame has passed since Spawn, so the clip is chosen and started during instantiation
    // itself.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip->Name(), "gun_shotgun");
    // The raw pointer would dangle once the object removes itself. The Ref turns false instead, so
    // it can be tested at 2.9 s (still there) and at 3.1 s (gone).
    Ref<Object> ref = sfx;
    s.w.Advance(2.9f);
    EXPECT_TRUE(ref);
    s.w.Advance(0.2f);
    EXPECT_FALSE(ref);
}

TEST(GunShotSFX, AnUnknownSoundFallsBackToItsOwnClipWarningOnce) {
    Shot s;
    s.gun->shootSound = "no_such_shot_sound";
    Object* first = s.Spawn();
    // The second object asks for the same missing sound, which is what shows that the warning is
    // not repeated.
    s.Spawn();
    ASSERT_NE(first, nullptr);
    AudioSource* source = first->GetComponent<AudioSource>();
    EXPECT_TRUE(source->IsPlaying());
    // This clip is the one the template carries, kept because the gun's name could not be loaded.
    EXPECT_EQ(source->clip->Name(), "gun_oneshot");
    int warnings = 0;
    for (const auto& line : s.w.logs)
        if (line.find("no_such_shot_sound") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// The character's rig, as every level has it.
struct Rig {
    test::TestWorld w;
    Object* player = nullptr;
    WeaponController* gun = nullptr;
    Rig() {
        std::string error;
        auto t = TemplateAsset::Load("player/Player", &error);
        // A constructor cannot hold a fatal assertion either, so after a failed load the gun may
        // be null and each test asserts it before use.
        EXPECT_TRUE(t) << error;
        if (t) player = w.world.Instantiate(*t, vec3(0), quat(1, 0, 0, 0));
        w.Step();  // the weapon manager loads the selected gun
        gun = WeaponController::instance.Get();
    }
    void Select(WeaponType type) {
        // The choice goes through the weapon data, as a selection by the player would, and the
        // frame after it lets the rig take up the new gun.
        gun->weaponData->SetGun(static_cast<int>(type));
        w.Step();
    }
    void Fire() {
        EventManager::OnShoot.Raise();
        w.Step();
    }
    std::vector<std::string> ShotSoundsPlaying() {
        // One name is added for each playing sound object, duplicates included, so comparing the
        // whole list catches a missing sound as well as an extra one.
        std::vector<std::string> names;
        for (GunShotSFX* sfx : w.world.FindObjectsOfType<GunShotSFX>())
            if (auto* source = sfx->GetComponent<AudioSource>(); source && source->IsPlaying())
                names.push_back(source->clip->Name());
        return names;
    }
};

TEST(PlayerRig, EveryShotIsHeardWithTheSoundOfItsGunsStyle) {
    Rig r;
    ASSERT_NE(r.gun, nullptr);
    struct Case {
        WeaponType gun;
        const char* sound;
    } cases[] = {{WeaponType::Pistol, "gun_pistol"},
                 {WeaponType::Revolver, "gun_revolver"},
                 {WeaponType::Shotgun, "gun_shotgun"},
                 {WeaponType::OldGun, "gun_rifle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        r.Select(c.gun);
        // A sound object lives 3 s, so 3.1 s clears those of the gun before. Otherwise their clips
        // could still be in the list compared below.
        r.w.Advance(3.1f);  // the sound objects of the last gun are gone
        r.Fire();
        EXPECT_EQ(r.ShotSoundsPlaying(), std::vector<std::string>{c.sound});
    }
    // An automatic gun plays each round from the character itself, over the ones before.
    r.Select(WeaponType::Thompson);
    r.w.Advance(3.1f);
    auto* own = r.player->GetComponent<AudioSource>();
    ASSERT_NE(own, nullptr);
    // The rounds are one frame apart, so the earlier ones are still sounding when the third
    // starts. Three voices on the one source show that a new round does not cut off the last.
    for (int round = 0; round < 3; ++round) r.Fire();
    EXPECT_TRUE(r.ShotSoundsPlaying().empty());
    EXPECT_EQ(r.w.world.GetSystem<AudioSystem>()->ActiveVoiceCountOf(own), 3);
}

TEST(PlayerRig, TheReloadIsHeardWhenTheArmsReachTheirReloadEvent) {
    Rig r;
    ASSERT_NE(r.gun, nullptr);
    // The path must match the rig's hierarchy name by name, since the result of Find is used at
    // once without a null check.
    AudioSource* reload = r.w.world.Find("Player/CameraHeight/AimCamera/CameraRig/Bob/Arms/Reload")
                              ->GetComponent<AudioSource>();
    ASSERT_NE(reload, nullptr);
    r.gun->Reload();
    r.w.Step();
    EXPECT_FALSE(reload->IsPlaying());  // the hand has not reached the magazine yet
    // The sound hangs on an event in the arms' animation, not on the call to Reload, so it is
    // silent after one frame and playing 0.15 s later.
    r.w.Advance(0.15f);
    EXPECT_TRUE(reload->IsPlaying());
    EXPECT_EQ(reload->clip->Name(), "reload");
}

}  // namespace

// The player rig every level uses makes a shot sound object for each single shot, playing the
// selected gun's sound (no level had to set it for itself).
TEST(GunShotSFX, EachSingleShotOfThePlayerRigIsHeard) {
    test::TestWorld w;
    std::string error;
    auto rig = TemplateAsset::Load("player/Player", &error);
    ASSERT_TRUE(rig) << error;
    Object* player = w.world.Instantiate(*rig, vec3(0), quat(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    WeaponController* gun = player->GetComponentInChildren<WeaponController>(true);
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->shootSFX) << "the rig sets the shot sound object";
    // The catalog is held in a local for the whole test because the gun is given the address of
    // one of its records.
    auto data = WeaponData::Load();
    gun->SetWeapon(&data->GetWeapon(WeaponType::Revolver));
    // Shoot is called directly, without the OnShoot event and without a frame after it, so the
    // sound object has to exist as soon as the call returns.
    gun->Shoot();
    std::vector<GunShotSFX*> shots = w.world.FindObjectsOfType<GunShotSFX>();
    ASSERT_EQ(shots.size(), 1u);
    AudioSource* source = shots[0]->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_TRUE(source->clip);
    // The expected name is read from the catalog, so giving the revolver another sound there does
    // not break this test.
    EXPECT_EQ(source->clip->Name(), data->GetWeapon(WeaponType::Revolver).shootSfx);
}
