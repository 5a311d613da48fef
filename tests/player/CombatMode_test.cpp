// Which combat component and aiming rig are on for each mode.
#include "PlayerFixture.h"

namespace player_test {
namespace {

// Looks the fast component up on each call, since the fixture keeps no pointer to it as it does
// for shooting.
class CombatModeTest : public PlayerTest {
protected:
    FastPacedCombat* fast() { return player->GetComponent<FastPacedCombat>(); }
};

TEST_F(CombatModeTest, OpenEnablesTheModesComponentAndCloseDisablesAll) {
    MakePlayer();
    struct Case {
        int mode;
        bool shootingOn, fastOn, rigOn;
    };
    // Mode 7 is not a known mode and must behave exactly as mode 0, including what
    // GetCurrentCombatMode reports.
    for (const Case& c :
         {Case{0, true, false, true}, Case{1, false, true, false}, Case{7, true, false, true}}) {
        SCOPED_TRACE(c.mode);
        combat->SelectNewCombatMode(c.mode);
        EXPECT_EQ(shooting->Enabled(), c.shootingOn);
        EXPECT_EQ(fast()->Enabled(), c.fastOn);
        EXPECT_EQ(rig->Enabled(), c.rigOn);
        EXPECT_EQ(static_cast<int>(combat->GetCurrentCombatMode()), c.mode == 1 ? 1 : 0);
        // Closing inside the loop also gives the next case a start with all three off.
        combat->CombatModeClose();
        EXPECT_FALSE(shooting->Enabled());
        EXPECT_FALSE(fast()->Enabled());
        EXPECT_FALSE(rig->Enabled());
    }
}

TEST_F(CombatModeTest, CoverClosesCombatAndLeavingCoverOpensIt) {
    MakePlayer();
    controller->OpenCombatMode();
    EventManager::OnCoverIn.Raise();
    EXPECT_TRUE(controller->inCover);
    EXPECT_FALSE(shooting->Enabled());
    EXPECT_TRUE(arms->GetBool("Cover"));
    EventManager::OnCoverExit.Raise();
    EXPECT_FALSE(controller->inCover);
    EXPECT_TRUE(shooting->Enabled());
    EXPECT_FALSE(arms->GetBool("Cover"));
    // Raised after cover has been left, while shooting is on, so the check shows that the win
    // itself closes combat.
    EventManager::OnWin.Raise();
    EXPECT_FALSE(shooting->Enabled());
    EXPECT_TRUE(arms->GetBool("Finish"));
}

TEST_F(CombatModeTest, WithoutTheRigOrShootingCombatStillSwitches) {
    MakePlayer();
    // Both selecting and closing reach for the rig, so each must cope with a null one and still
    // switch the combat component.
    combat->fPSCameraController = nullptr;
    combat->SelectNewCombatMode(1);
    EXPECT_TRUE(fast()->Enabled());
    combat->CombatModeClose();
    EXPECT_FALSE(fast()->Enabled());
}

}  // namespace
}  // namespace player_test
