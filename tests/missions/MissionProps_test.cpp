// The mission props and the barrels in the real mission scenes: the shooting range, the shell
// game, the crowd, and barrels among enemies.
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "missions/MissionFixture.h"
#include "missions/MissionWinCanvasControl.h"
#include "platform/physics/Collider.h"
#include "player/EnemyParent.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/StopActionCombat.h"
#include "props/Barrel.h"
#include "props/IspanakBox.h"
#include "props/NPCForMission2.h"
#include "props/RandomFindBox.h"
#include "props/TargetParent.h"
#include "props/TargetPuppet.h"
#include "support/BusRecorder.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponData.h"

using platform::PrefsStore;

namespace {

using MissionProps = test::MissionTest;

// Can be asked at any time: no screen or no panel counts as not shown.
bool PanelShown() {
    auto* s = MissionWinCanvasControl::Instance();
    return s && s->_panel && s->_panel->ActiveInHierarchy();
}
// A win and a loss share one panel, and the fail title tells them apart. PanelShown comes first
// because it also makes sure there is an instance to read the title from.
bool Won() {
    return PanelShown() && !MissionWinCanvasControl::Instance()->_failTitle->ActiveInHierarchy();
}
// Reads the GameManager instance without a null check, so a scene must be loaded first.
bool Playable() {
    return GameManager::instance->isGamePlayable;
}

TEST_F(MissionProps, TheLastTargetWinsTheRangeASecondAfterItFalls) {
    Start("Mission_Range");
    auto* range = tw.world.FindObjectOfType<TargetParent>();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->enemyCount, 5);
    // The recorder has to exist before the first target falls, or its kill would be missing from
    // the count of five.
    test::BusRecorder bus;
    auto targets = tw.world.FindObjectsOfType<TargetPuppet>();
    ASSERT_EQ(targets.size(), 5u);
    // Fells all but the last target, which takes the count from 5 to 1.
    for (size_t i = 0; i + 1 < targets.size(); ++i) targets[i]->Death();
    // If a second fall were counted, the range would reach 0 here and be won with one target still
    // standing.
    targets[0]->Death();  // a fallen target counts once
    EXPECT_EQ(range->enemyCount, 1);
    EXPECT_TRUE(Playable());
    targets.back()->Death();
    EXPECT_EQ(bus.Count("OnKillEnemy"), 5);
    // Play stops with the last fall itself, while the panel waits: hidden after 0.9 s, shown after
    // 1.1 s.
    EXPECT_FALSE(Playable());
    tw.Advance(0.9f);
    EXPECT_FALSE(PanelShown());
    tw.Advance(0.2f);
    EXPECT_TRUE(Won());
    EXPECT_FALSE(targets.back()->GetComponent<platform::Collider>()->Enabled());
}

// The shell game after its shuffle, with the player's own gun saved.
class ShellGame : public test::MissionTest {
protected:
    // Saves the pistol as the player's gun before the scene loads, so that the mission has
    // something to replace and give back. A failed ASSERT in here leaves only this helper, not the
    // test that called it.
    void Play() {
        PrefsStore::SetInt("IsBoughtPistol", 1);
        PrefsStore::SetInt("SelectedWeapon", static_cast<int>(WeaponType::Pistol));
        Start("Mission_ShellGame");
        game = tw.world.FindObjectOfType<RandomFindBox>();
        ASSERT_NE(game, nullptr);
        // The walk to the table, then the shuffle, then the shooting.
        for (int i = 0;
             i < 900 && !(Playable() && game->shootCount == 0 &&
                          PlayerController::instance->GetComponent<StopActionCombat>()->Enabled() &&
                          game->PlayedShuffle() >= 0);
             ++i)
            tw.Step();
        // The loop above gives up after 900 steps, so these two checks tell a game that is ready
        // from one that never got there. PlayedShuffle is negative until a shuffle has been
        // played.
        ASSERT_GE(game->PlayedShuffle(), 0);
        ASSERT_TRUE(Playable());
        // Two cartridges, one for each shot the game allows. The revolver is the stored selection
        // while the mission runs, which is why the tests check that the pistol returns.
        EXPECT_EQ(WeaponController::instance->currentBullet, 2);
        EXPECT_EQ(WeaponData::Load()->SelectedWeapon(), static_cast<int>(WeaponType::Revolver));
        // Sorts the boxes by role, not by place, as the shuffle moves them: the right one is the
        // prize, the first wrong one fills miss1 and the next one miss2.
        for (IspanakBox* b : tw.world.FindObjectsOfType<IspanakBox>())
            (b->rightBox ? prize : (miss1 ? miss2 : miss1)) = b;
        ASSERT_TRUE(prize && miss1 && miss2);
    }
    // A shot as the shooting fires it: the bus first, then the box the ray hit.
    void Shoot(IspanakBox* box) {
        // The game counts a shot from the bus, so a shot that hits no box is still used up; a null
        // box stands for that.
        EventManager::OnShoot.Raise();
        if (box) box->Shoot();
    }
    RandomFindBox* game = nullptr;
    IspanakBox* prize = nullptr;
    IspanakBox* miss1 = nullptr;
    IspanakBox* miss2 = nullptr;
};

TEST_F(ShellGame, ThePrizeWithTheFirstShotWinsAndTheGunComesBack) {
    Play();
    Shoot(prize);
    EXPECT_FALSE(Playable());
    EXPECT_TRUE(prize->crackedBox->ActiveInHierarchy());
    // The saved gun is back as soon as the prize is hit, well before the panel appears between 1.9
    // and 2.1 s.
    EXPECT_EQ(WeaponData::Load()->SelectedWeapon(), static_cast<int>(WeaponType::Pistol));
    tw.Advance(1.9f);
    EXPECT_FALSE(PanelShown());
    tw.Advance(0.2f);
    EXPECT_TRUE(Won());
}

TEST_F(ShellGame, TwoMissesLoseTwoSecondsAfterTheCheck) {
    Play();
    Shoot(miss1);
    EXPECT_TRUE(Playable());
    Shoot(nullptr);  // the second shot hits nothing
    EXPECT_FALSE(Playable());
    // A win would show its panel by 2.1 s after the shot. A loss comes slightly later, between
    // 2.05 and 2.15 s, because the check that decides it runs a moment after the last shot and the
    // two seconds start from there.
    tw.Advance(2.05f);
    EXPECT_FALSE(PanelShown());
    tw.Advance(0.1f);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(Won());
    EXPECT_EQ(WeaponData::Load()->SelectedWeapon(), static_cast<int>(WeaponType::Pistol));
    EXPECT_FALSE(PlayerController::instance->lockReload);
}

TEST_F(ShellGame, ASecondShotOnThePrizeStillWins) {
    Play();
    Shoot(miss2);
    // The bus reports the second and last shot before the box is hit. The game must not settle on
    // a loss at that point, or a prize found with the last cartridge would be lost.
    Shoot(prize);
    tw.Advance(2.2f);
    EXPECT_TRUE(Won());
}

TEST_F(MissionProps, ShootingAnyoneInTheCrowdEndsItASecondLater) {
    // Each pass loads the scene afresh: first a wrong person is shot, which loses, then the right
    // one, which wins.
    for (bool right : {false, true}) {
        Start("Mission_Crowd");
        tw.Advance(1.5f);
        NPCForMission2* shot = nullptr;
        NPCForMission2* other = nullptr;
        for (NPCForMission2* p : tw.world.FindObjectsOfType<NPCForMission2>()) {
            // Takes the first person of the wanted kind as the one to shoot and the first of the
            // remaining people as the other, who may be of either kind.
            if (p->rightPerson == right && !shot)
                shot = p;
            else if (!other)
                other = p;
        }
        ASSERT_TRUE(shot && other);
        const platform::vec3 at = shot->transform().Position();
        shot->Shoot();
        EXPECT_FALSE(Playable());
        other->Shoot();  // play has stopped: a second shot cannot change the outcome
        tw.Advance(0.9f);
        EXPECT_FALSE(PanelShown());
        // 0.9 s of walking would carry the person further than this small tolerance.
        EXPECT_LT(glm::distance(shot->transform().Position(), at), 0.05f);  // stopped walking
        tw.Advance(0.2f);
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(Won(), right);
    }
}

// Runs in an empty world without a mission scene, so the person has no route. The position is
// compared exactly because nothing may move it at all.
TEST(MissionPerson, WithoutRoutePointsAPersonStandsStill) {
    test::TestWorld tw;
    auto* person = tw.Make<NPCForMission2>("Person");
    person->transform().SetPosition(platform::vec3(1, 0, 2));
    tw.Advance(2.f);
    EXPECT_FALSE(person->isPatrolling);
    EXPECT_EQ(person->transform().Position(), platform::vec3(1, 0, 2));
}

TEST_F(MissionProps, ABarrelKillsTheEnemiesAroundItAndNothingElse) {
    Start("Mission_Barrels");
    tw.Advance(0.5f);
    Barrel* barrel = tw.world.Find("Level/Barrel1")->GetComponent<Barrel>();
    auto* group = tw.world.Find("Level/Enemies1")->GetComponent<EnemyParent>();
    const int before = group->enemyCount;
    // Splits the enemies by distance with half a unit of margin: for a radius of 4, one at 3.4 is
    // near and one at 3.6 is far. An enemy in that last half unit is therefore expected to live.
    std::vector<EnemyController*> near, far;
    for (EnemyController* e : tw.world.FindObjectsOfType<EnemyController>())
        (glm::distance(e->transform().Position(), barrel->transform().Position()) <
                 barrel->explosionRadius - 0.5f
             ? near
             : far)
            .push_back(e);
    ASSERT_FALSE(near.empty());
    ASSERT_FALSE(far.empty());
    const int health = PlayerController::instance->GetComponent<PlayerHealth>()->playerHealth;
    test::BusRecorder bus;
    // The barrel is removed only in the next step, so a second call in the same frame still finds
    // it and sets off another blast.
    barrel->Explosive();
    barrel->Explosive();  // two hits in one frame: two blasts, one barrel
    for (EnemyController* e : near) EXPECT_TRUE(e->isDeath);
    for (EnemyController* e : far) EXPECT_FALSE(e->isDeath);
    // A barrel's kills do not go out on the bus as the player's do.
    EXPECT_EQ(bus.Count("OnKillEnemy"), 0);
    // The group shrinks by one for each near enemy although two blasts reached them. The sum holds
    // only while all near enemies belong to Enemies1.
    EXPECT_EQ(group->enemyCount, before - static_cast<int>(near.size()));
    EXPECT_EQ(PlayerController::instance->GetComponent<PlayerHealth>()->playerHealth, health);
    EXPECT_NE(tw.world.Find("Level/Barrel2"), nullptr);  // other barrels are left alone
    tw.Step();
    EXPECT_EQ(tw.world.Find("Level/Barrel1"), nullptr);
}

}  // namespace
