// Stop areas, enemy groups, kick and look volumes as the walking character meets them.
#include "PlayerFixture.h"

namespace player_test {
namespace {

using Lines = std::vector<std::string>;

// Walks the character into trigger volumes and checks what each does to the walk, the facing, the
// enemies and combat. A test usually makes the player, then the volumes and groups, then calls
// StartWalking and waits in WalkIntoStop, which watches the recorded events and not a position.
// Many tests clear the recorder on arrival, so that later counts cover just what clearing the area
// raised. Enemy deaths are played by calling DecreaseEnemyCount on the group, and a scene action
// by calling EnemyAreaClear on the area itself.
class StopAreaTest : public PlayerTest {
protected:
    // Walks until the character stands still in an area (or `seconds` pass).
    bool WalkIntoStop(float seconds = 10.f) {
        // The count is cumulative, so after one arrival the condition already holds. A second wait
        // in the same test needs bus.Clear() first.
        return StepUntil([&] { return bus.Count("OnPlayerInStopArea") > 0; }, seconds);
    }
    // An area switches its own collider off once the player has used it, so the enabled flag tells
    // whether it can still fire.
    bool VolumeArmed(StopBox* box) { return box->GetComponent<BoxCollider>()->Enabled(); }
};

TEST_F(StopAreaTest, AreaStopsTheWalkTurnsToItsPoseAndOpensCombatLater) {
    MakePlayer();
    StopBox* stop = MakeStop("Stop1", 10.f, 40.f, [](StopBox* s) { s->exitRotateSpeed = 0.7f; });
    EnemyParent* group = MakeGroup("Group1", stop, 2);
    StartWalking();
    ASSERT_TRUE(WalkIntoStop());
    EXPECT_FALSE(follower->Enabled());
    EXPECT_TRUE(stop->playerHasReached);
    EXPECT_FALSE(VolumeArmed(stop));
    EXPECT_FLOAT_EQ(path->smoothExitValue, 0.7f);
    EXPECT_EQ(group->enemyCount, 2);
    for (Transform* enemy : group->transform().Children())
        EXPECT_TRUE(enemy->GetObject()->GetComponent<EnemyDetecting>()->isDetecting);
    const float z = Z();
    EXPECT_FALSE(shooting->Enabled());
    // Combat is still closed on arrival and opens within 0.12 s. The turn takes longer: it is
    // checked 0.42 s after arrival.
    tw.Advance(0.12f);
    EXPECT_TRUE(shooting->Enabled());
    tw.Advance(0.3f);
    EXPECT_NEAR(Yaw(player->transform().Rotation()), 40.f, 0.5f);
    // The turn happens on the spot. Walking on at 5 units a second would have added about 2 units
    // by now.
    EXPECT_FLOAT_EQ(Z(), z);
    EXPECT_NEAR(z, 9.f, 0.5f);  // at the volume's near side
}

TEST_F(StopAreaTest, ClearingTheGroupInsideAPlainAreaRaisesTheClearTwiceAndWalksOn) {
    MakePlayer();
    StopBox* stop = MakeStop("Stop1", 10.f);
    EnemyParent* group = MakeGroup("Group1", stop, 2);
    StartWalking();
    ASSERT_TRUE(WalkIntoStop());
    bus.Clear();
    // Two enemies, so the first death leaves one and raises nothing; the second brings the count
    // to zero and clears the area.
    group->DecreaseEnemyCount();
    EXPECT_EQ(bus.Count("OnEnemyAreaClear"), 0);
    group->DecreaseEnemyCount();
    // The group and the area each raise the event. Each raise starts its own smooth exit, which is
    // why two exits are counted below.
    EXPECT_EQ(bus.Count("OnEnemyAreaClear"), 2);
    EXPECT_TRUE(tw.Logged("DecreaseEnemy"));
    EXPECT_TRUE(stop->enemyAreaCleared);
    EXPECT_TRUE(!shooting || !shooting->Enabled());
    const float z = Z();
    tw.Advance(1.5f);
    EXPECT_EQ(bus.Count("OnPlayerExitStopArea"), 2);
    // At 5 units a second, 2 units take 0.4 s, so the walk must have restarted within about 1.1 s
    // of the clear.
    EXPECT_GT(Z(), z + 2.f);
}

TEST_F(StopAreaTest, LastEnemyOfTheFinishAreaWinsWithoutAnAreaClear) {
    MakePlayer();
    StopBox* stop = MakeStop("Finish", 10.f, 0.f, [](StopBox* s) { s->FinishPoint = true; });
    EnemyParent* group = MakeGroup("Group", stop, 1);
    StartWalking();
    ASSERT_TRUE(WalkIntoStop());
    bus.Clear();
    group->DecreaseEnemyCount();
    EXPECT_EQ(bus.Count("OnWin"), 1);
    EXPECT_EQ(bus.Count("OnEnemyAreaClear"), 0);
    // As long as the plain area's test waits before it finds the character walking again, so
    // standing still here means that no exit was started.
    tw.Advance(1.5f);
    EXPECT_FALSE(follower->Enabled());
    EXPECT_EQ(bus.Count("OnPlayerExitStopArea"), 0);
}

TEST_F(StopAreaTest, ATimelineAreaRaisesTheClearOnceFromItsGroup) {
    MakePlayer();
    StopBox* stop = MakeStop("Stop", 10.f, 0.f, [](StopBox* s) { s->haveTimeline = true; });
    EnemyParent* group = MakeGroup("Group", stop, 1);
    StartWalking();
    ASSERT_TRUE(WalkIntoStop());
    bus.Clear();
    group->DecreaseEnemyCount();
    // A plain area gives two raises here. With haveTimeline set the area adds none of its own.
    EXPECT_EQ(bus.Count("OnEnemyAreaClear"), 1);
}

TEST_F(StopAreaTest, AnAreaClearedBeforeArrivalIsWalkedThrough) {
    MakePlayer();
    StopBox* stop = MakeStop("Stop1", 10.f, 45.f);
    EnemyParent* group = MakeGroup("Group1", stop, 1);
    StartWalking();
    group->DecreaseEnemyCount();  // shot from afar
    // The character has barely left z = 0, so the area is not holding it and just one raise comes,
    // against two when it stands inside.
    EXPECT_EQ(bus.Count("OnEnemyAreaClear"), 1);
    bus.Clear();
    ASSERT_TRUE(StepUntil([&] { return Z() > 12.f; }, 5.f));
    EXPECT_EQ(bus.Count("OnPlayerInStopArea"), 0);
    // The group's raise was cleared above, so this one comes from the area as the character walks
    // in. The volume is used up, yet playerHasReached stays false because nobody stopped there.
    EXPECT_EQ(bus.Count("OnEnemyAreaClear"), 1);  // on entry
    EXPECT_FALSE(VolumeArmed(stop));
    EXPECT_FALSE(stop->playerHasReached);
    EXPECT_TRUE(!shooting || !shooting->Enabled());
    EXPECT_TRUE(follower->Enabled());
}

TEST_F(StopAreaTest, AGroupFelledFromAnotherStopDoesNotSendTheCharacterOn) {
    MakePlayer();
    StopBox* first = MakeStop("Stop1", 10.f);
    MakeGroup("Group1", first, 1);
    StopBox* next = MakeStop("Stop2", 20.f);
    EnemyParent* nextGroup = MakeGroup("Group2", next, 1);
    StartWalking();
    ASSERT_TRUE(WalkIntoStop());
    bus.Clear();
    nextGroup->DecreaseEnemyCount();  // a blast reaches the next street
    // The event carries no area, so raising it now would release the character from Stop1 while
    // that group is still alive. The second area just remembers that it is cleared.
    EXPECT_EQ(bus.Count("OnEnemyAreaClear"), 0);
    EXPECT_TRUE(next->enemyAreaCleared);
    tw.Advance(1.f);
    EXPECT_FALSE(follower->Enabled());
    // Once this area is cleared the character walks on, and through the cleared one.
    first->EnemyAreaClear();
    ASSERT_TRUE(StepUntil([&] { return Z() > 22.f; }, 6.f));
    EXPECT_EQ(bus.Count("OnPlayerInStopArea"), 0);
    // One raise comes from the direct call on the first area, the other from the second area when
    // the character enters it already cleared.
    EXPECT_EQ(bus.Count("OnEnemyAreaClear"), 2);
}

TEST_F(StopAreaTest, CoverAreaPlacesTheCoverPoseBeforeWakingTheEnemies) {
    UIManager* ui = MakeHud();
    MakePlayer();
    Object* pose = tw.Create("CoverSpot");
    StopBox* stop = MakeStop("Stop1", 10.f, 0.f, [&](StopBox* s) {
        s->CanCover = true;
        s->CoverReferencePose = pose;
    });
    EnemyParent* group = MakeGroup("Group1", stop, 1);
    StartWalking();
    ASSERT_TRUE(WalkIntoStop());
    EXPECT_TRUE(controller->canCover);
    EXPECT_EQ(cover->currentCoverPose.Get(), pose);
    EXPECT_TRUE(
        group->transform().Children()[0]->GetObject()->GetComponent<EnemyDetecting>()->isDetecting);
    auto* buttons = ui->coverButton->GetComponent<CoverButtons>();
    // MakeHud leaves the cover panel hidden, so finding it active shows that the arrival opened
    // it.
    EXPECT_TRUE(ui->coverButton->ActiveSelf());
    EXPECT_TRUE(buttons->coverInButton->GetObject()->ActiveSelf());
    // The walk's restart takes the cover offer away again and the body back to standing.
    stop->EnemyAreaClear();
    // One second covers the exit's wait and turn. Both buttons are checked afterwards, so neither
    // may stay behind whichever one was showing.
    tw.Advance(1.f);
    EXPECT_FALSE(controller->canCover);
    EXPECT_FALSE(buttons->coverInButton->GetObject()->ActiveSelf());
    EXPECT_FALSE(buttons->coverOutButton->GetObject()->ActiveSelf());
}

TEST_F(StopAreaTest, AnotherBodyLeavesAPlainAreaArmed) {
    MakePlayer();
    StopBox* stop = MakeStop("Stop1", 10.f);
    Object* cart = tw.Create("Cart");
    cart->AddComponent<Rigidbody>()->isKinematic = true;
    cart->AddComponent<BoxCollider>();
    // The cart sits right in the volume, with a kinematic body and a collider of its own. It must
    // not use the area up, which the player's later stop proves.
    cart->transform().SetPosition({0, 1, 10});
    tw.Step(3);
    EXPECT_TRUE(bus.Names().empty());
    EXPECT_TRUE(VolumeArmed(stop));
    EXPECT_FALSE(stop->playerHasReached);
    StartWalking();
    EXPECT_TRUE(WalkIntoStop());
}

TEST_F(StopAreaTest, DesignerVolumes) {
    MakePlayer();
    Object* flag = tw.Create("Flag");
    // The flag starts active, so finding it inactive after the stop shows that entering the volume
    // ran the action.
    StopBox* event = MakeStop("Event", 5.f, 0.f, [&](StopBox* s) {
        s->developerVariableEvent = true;
        s->areaEvent.actions.push_back({flag, "", "SetActive", Value(false)});
    });
    StartWalking();
    ASSERT_TRUE(WalkIntoStop());
    EXPECT_FALSE(flag->ActiveSelf());
    EXPECT_TRUE(event->playerHasReached);
    EXPECT_FALSE(VolumeArmed(event));
    // A scene action sends the character on; the finish volume ends the level on entry.
    StopBox* finish =
        MakeStop("End", 12.f, 0.f, [](StopBox* s) { s->developerVariableFinish = true; });
    // Cleared before the scene action, so that the first recorded name can only be the clear, and
    // the stop counted below belongs to the finish volume and not to the first one.
    bus.Clear();
    event->EnemyAreaClear();
    ASSERT_TRUE(StepUntil([&] { return bus.Count("OnWin") > 0; }, 5.f));
    EXPECT_EQ(bus.Names().front(), "OnEnemyAreaClear");
    EXPECT_EQ(bus.Count("OnPlayerInStopArea"), 1);
    EXPECT_TRUE(finish->playerHasReached);
    // The stop's turn would open combat a moment later; the win keeps it closed.
    tw.Advance(0.5f);
    EXPECT_FALSE(shooting->Enabled());
    // A direct call as well: the win makes opening combat itself refuse, and does not merely drop
    // the delayed opening.
    controller->OpenCombatMode();
    EXPECT_FALSE(shooting->Enabled());
}

TEST_F(StopAreaTest, CoverPoseIsMadeForAnAreaWhoseGroupIsAnUnplacedTemplate) {
    // The asset is default-made; for this test it is enough that the reference is set.
    TemplateRef some;
    some.name = "level/StopArea";
    some.asset = std::make_shared<TemplateAsset>();
    StopBox* stop =
        MakeStop("Stop7", 30.f, 0.f, [&](StopBox* s) { s->enemyParentTemplate = some; });
    ASSERT_TRUE(stop->CoverReferencePose);
    EXPECT_EQ(stop->CoverReferencePose->Name(), "CoverPose_Stop7");
    EXPECT_EQ(stop->CoverReferencePose->transform().Position(), vec3(0, 1, 30));
    EnemyParent* group = MakeGroup("G", nullptr, 0);
    // The same template, but with a placed group. That is enough for no pose to be made, even
    // though the group has no enemies.
    StopBox* withGroup = MakeStop("Stop8", 40.f, 0.f, [&](StopBox* s) {
        s->enemyParentTemplate = some;
        s->EnemyParent = group;
    });
    EXPECT_FALSE(withGroup->CoverReferencePose);
    StopBox* designer = MakeStop("Stop9", 50.f, 0.f, [&](StopBox* s) {
        s->enemyParentTemplate = some;
        s->developerVariableFinish = true;
    });
    EXPECT_FALSE(designer->CoverReferencePose);
}

TEST_F(StopAreaTest, KickBoxStopsKicksAndWalksOn) {
    MakePlayer();
    Object* doorObj = tw.Create("Door");
    auto* door = doorObj->AddComponent<Door>();
    door->hideKick = true;
    Object* kick = tw.Create("Kick");
    // Inactive while it is put together, so that the box wakes with its collider and door already
    // set.
    kick->SetActive(false);
    kick->transform().SetPosition({0, 1, 8});
    kick->transform().SetEulerAngles({0, 20, 0});
    auto* box = kick->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 3, 1};
    kick->AddComponent<KickBox>()->kickDoor = door;
    kick->SetActive(true);
    StartWalking();
    ASSERT_TRUE(StepUntil([&] { return bus.Count("OnStopForKick") > 0; }, 5.f));
    EXPECT_EQ(controller->currentDoor.Get(), door);
    EXPECT_FALSE(controller->kickOpen);
    EXPECT_FALSE(follower->Enabled());
    // The leg object is switched on even for a door with hideKick; only its renderer is hidden.
    EXPECT_TRUE(kickLeg->ActiveSelf());
    EXPECT_FALSE(anim->kickRenderer->ActiveSelf());  // this door hides the leg
    tw.Advance(0.5f);
    EXPECT_NEAR(Yaw(player->transform().Rotation()), 20.f, 0.5f);
    // 1.1 s since the stop in all, just past the kick's one-second halt.
    tw.Advance(0.6f);
    EXPECT_TRUE(follower->Enabled());
    EXPECT_EQ(bus.Count("OnPlayerInStopArea"), 0);
}

TEST_F(StopAreaTest, LookAtPoseTurnsTheCharacterWhileItWalksOn) {
    MakePlayer();
    Object* look = tw.Create("Look");
    look->SetActive(false);
    look->transform().SetPosition({0, 1, 6});
    look->transform().SetEulerAngles({0, -50, 0});
    auto* box = look->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 3, 1};
    auto* pose = look->AddComponent<LookAtPose>();
    pose->lookTime = 1.f;
    pose->exitRotateSpeed = 0.9f;
    look->SetActive(true);
    StartWalking();
    // stopPathRot is set while the pose holds the facing, so it marks the moment the volume was
    // entered.
    ASSERT_TRUE(StepUntil([&] { return follower->stopPathRot; }, 5.f));
    EXPECT_FLOAT_EQ(path->smoothExitValue, 0.9f);
    const float z = Z();
    tw.Advance(0.6f);
    EXPECT_NEAR(Yaw(player->transform().Rotation()), -50.f, 0.5f);
    // Walking for 0.6 s covers 3 units, so more than 2.5 shows that the turn did not halt the
    // walk.
    EXPECT_GT(Z(), z + 2.5f);
    // The hold ended about 1.6 s before the next check, which leaves time to swing from -50 back
    // to within 15 degrees of the route.
    tw.Advance(2.f);
    EXPECT_LT(std::fabs(Yaw(player->transform().Rotation())), 15.f);
}

TEST_F(StopAreaTest, SniperAreaThatIsAlsoAPlainAreaOpensTheSniperAndStops) {
    MakePlayer();
    Object* sniper = tw.Create("Sniper");
    sniper->SetActive(false);
    auto* weapons = tw.Make<WeaponManager>("Weapons");
    weapons->sniper = sniper;
    // sniperArea is added to an otherwise plain area, so both effects are expected: the usual stop
    // and the opened sniper.
    StopBox* stop = MakeStop("SniperArea", 10.f, 0.f, [](StopBox* s) { s->sniperArea = true; });
    StartWalking();
    ASSERT_TRUE(WalkIntoStop());
    EXPECT_TRUE(stop->playerHasReached);
    EXPECT_TRUE(weapons->sniperOpen);
    EXPECT_TRUE(sniper->ActiveSelf());
    EXPECT_EQ(bus.Count("OnSniperOpen"), 1);
}

}  // namespace
}  // namespace player_test
