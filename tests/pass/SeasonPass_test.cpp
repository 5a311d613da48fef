// The season pass: the rank walk over the ladder, and the panel of the level scene's main menu
// used through taps: claiming, doubling by ad, items owned already, the badge.
#include <gtest/gtest.h>

#include <functional>

#include "core/LevelData.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "outfits/OutfitData.h"
#include "pass/PaidPassButton.h"
#include "pass/PaidPassControl.h"
#include "pass/PaidPassPopUp.h"
#include "pass/PaidPassRewarded.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "services/AdsFixture.h"
#include "support/TestWorld.h"

using platform::Object;
using platform::PrefsStore;

TEST(SeasonPassRank, TiersAreReachedByTheSumOfTheirPoints) {
    // The needs are per tier, so the sums to reach are 100, 250 and 450.
    PaidPassData data;
    for (int need : {100, 150, 200}) data.paidPasses.push_back({{}, need});
    struct Case {
        int total, level, xp;
    };
    // 260 passes two tiers and leaves 260 - 250 = 10. Exactly 100 counts as reached with nothing
    // left over, while 99 is still all progress. Past the last tier the level stops at 3 and the
    // surplus goes on growing: 1000 - 450 = 550.
    for (Case c : {Case{0, 0, 0}, Case{99, 0, 99}, Case{100, 1, 0}, Case{260, 2, 10},
                   Case{450, 3, 0}, Case{1000, 3, 550}}) {
        SCOPED_TRACE(c.total);
        const PaidPassData::Rank r = data.RankFor(c.total);
        EXPECT_EQ(r.rankLevel, c.level);
        EXPECT_EQ(r.currentXp, c.xp);
    }
}

TEST(SeasonPassRank, TheLadderHasThirtyTiersAndChapterOneReachesOneEveryLevelOrTwo) {
    test::TestWorld tw;
    const auto data = PaidPassData::Load();
    EXPECT_TRUE(data->Validate().empty());
    ASSERT_GE(data->paidPasses.size(), 30u);
    const auto levels = LevelData::Load();
    ASSERT_GE(levels->GetChapterCount(), 1);
    int total = 0, reached = 0, sinceLast = 0;
    for (const LevelInfo& level : levels->_chapters[0]._levels) {
        total += level.rank;
        const int now = data->RankFor(total).rankLevel;
        // Counts the levels in a row that brought no new tier. One such level gives 1 and is
        // accepted, a second in a row gives 2 and fails below. A level that reaches several tiers
        // at once also sets it back to 0.
        sinceLast = now > reached ? 0 : sinceLast + 1;
        reached = now;
        EXPECT_LE(sinceLast, 1) << "after " << total << " points";
    }
    EXPECT_GE(reached, 3);
}

namespace {

// Opens the panel the way a player does and works it by taps at screen positions. `ads` is
// declared before `tw`, so the world is destroyed first, and TearDown takes the service pointer
// back while `ads` still exists.
class PassTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AdMediationService::SetInstanceForTests(&ads);
        ads.initialized = true;
        LevelData::ClearCache();
        std::string error;
        ASSERT_TRUE(tw.world.LoadBuildList(&error)) << error;
        PrefsStore::SetInt("PlayedCinematicLevel", 1);
    }
    void TearDown() override { platform::AdMediationService::SetInstanceForTests(nullptr); }
    // Stores the rank total before the scene loads, so that scene start and panel both see it,
    // then goes through the menu button. Tests read `panel` only after this call.
    void Open(int totalRank) {
        PrefsStore::SetInt("TotalRank", totalRank);
        std::string error;
        ASSERT_TRUE(tw.world.LoadScene(2, &error)) << error;
        tw.Advance(1.5f);
        if (auto* remote = tw.world.FindObjectOfType<RemoteConfigManager>())
            remote->_RWRemainingCount = 5;
        Tap(tw.world.Find("UI/MainMenu/PassButton"));
        panel = tw.world.Find("UI/SeasonPass")->GetComponent<PaidPassControl>();
        ASSERT_TRUE(panel && panel->GetObject()->ActiveInHierarchy());
    }
    // Fails when the object is null or has no place on the screen. The 0.6 s afterwards give the
    // press and what it starts time to play out before the next check.
    void Tap(Object* o) {
        platform::vec2 at;
        ASSERT_TRUE(o && platform::UiScreenCenter(o, &at));
        tw.Tap(at.x, at.y);
        tw.Advance(0.6f);
    }
    // The reward of tier `tier` (from 1): 0 free, 1 premium.
    PaidPassButton* Reward(int tier, int track) {
        // Rows are the children of the content in tier order, so tier 1 is child 0; within a row
        // the free button comes before the premium one. The tier has to exist in the ladder.
        Object* row =
            panel->_content->transform().GetChild(static_cast<size_t>(tier - 1))->GetObject();
        return row->GetComponentsInChildren<PaidPassButton>()[static_cast<size_t>(track)];
    }
    // Brings the tier's row to the middle of the list and taps the reward (or its ad button).
    void Claim(int tier, int track, bool withAd = false) {
        // Steps the list one tap at a time towards index tier - 1, in whichever direction is
        // needed. The limit of 40 ends the loop if the list stops moving.
        for (int i = 0; i < 40 && panel->_list->CurrentIndex() != tier - 1; ++i)
            Tap(tw.world.Find(panel->_list->CurrentIndex() < tier - 1 ? "UI/SeasonPass/Down"
                                                                      : "UI/SeasonPass/Up"));
        PaidPassButton* reward = Reward(tier, track);
        Tap(withAd ? reward->_doubleButton->GetObject() : reward->GetObject());
    }
    std::string Text(const char* path) {
        auto* t = tw.world.Find(path)->GetComponent<platform::Text>();
        return t->PlainText();
    }

    ScriptedAds ads;
    test::TestWorld tw;
    PaidPassControl* panel = nullptr;
};

}  // namespace

TEST_F(PassTest, ThePanelShowsTheRankAndOpensAtTheTierInProgress) {
    Open(260);  // tiers of 10, 15, 20, ...: eight reached (220 points), 40 into the ninth
    EXPECT_EQ(Text("UI/SeasonPass/Rank/Level/Label"), "8");
    EXPECT_EQ(Text("UI/SeasonPass/Rank/Progress/Current"), "40");
    EXPECT_EQ(Text("UI/SeasonPass/Rank/Progress/Need"), "/50 Xp");
    // The index counts from 0, so 8 is the ninth tier, the one being worked on.
    EXPECT_EQ(panel->_list->CurrentIndex(), 8);
    EXPECT_TRUE(Reward(8, 0)->CanClaim());
    EXPECT_FALSE(Reward(9, 0)->CanClaim());
    // Eight reached tiers with two unclaimed rewards each.
    EXPECT_EQ(panel->_isNotificationCount, 16);
}

TEST_F(PassTest, AClaimPaysOnceAndTheBadgeIsCountedAgainAtEveryVisit) {
    Open(10);
    EXPECT_EQ(panel->_isNotificationCount, 2);
    EXPECT_TRUE(tw.world.Find("UI/SeasonPass/Rank/Badge")->ActiveInHierarchy());
    Claim(1, 0);  // 150 gold
    EXPECT_EQ(GoldManager::Gold(), 150);
    // The claim is kept under reward kind, tier and track: "False" is the free track, as "True" in
    // "Outfit3True" further down is the premium one.
    EXPECT_EQ(PrefsStore::GetInt("Gold1False"), 1);
    EXPECT_FALSE(Reward(1, 0)->CanClaim());
    // Called directly, past the button, so the refusal has to come from Claim itself.
    Reward(1, 0)->Claim();  // a second press pays nothing
    EXPECT_EQ(GoldManager::Gold(), 150);
    EXPECT_EQ(panel->_isNotificationCount, 1);
    // Closed and opened again: the same count, not twice it.
    Tap(tw.world.Find("UI/SeasonPass/CloseButton"));
    Tap(tw.world.Find("UI/MainMenu/PassButton"));
    EXPECT_EQ(panel->_isNotificationCount, 1);
    // The static count is worked out apart from the panel's own counter, and the two have to
    // agree.
    EXPECT_EQ(PaidPassControl::ClaimableCount(), 1);
    Claim(1, 1);  // 2 diamonds
    EXPECT_EQ(DiamondManager::Diamond(), 2);
    EXPECT_EQ(panel->_isNotificationCount, 0);
    EXPECT_FALSE(tw.world.Find("UI/SeasonPass/Rank/Badge")->ActiveInHierarchy());
    // A locked tier pays nothing even when its action is reached.
    Reward(2, 0)->Claim();
    EXPECT_EQ(GoldManager::Gold(), 150);
}

TEST_F(PassTest, AnOutfitIsGivenAndOneOwnedAlreadyPaysItsDiamondsThroughThePopUp) {
    Open(45);  // three tiers; the third premium reward is the Star Ranger outfit
    Claim(3, 1);
    EXPECT_EQ(PrefsStore::GetInt("IsBoughtSpaceHand"), 1);
    EXPECT_EQ(OutfitData::Load()->SelectedOutfit(), static_cast<int>(OutfitType::SpaceHand));
    // An outfit that is new to the player comes without its diamonds.
    EXPECT_EQ(DiamondManager::Diamond(), 0);
    // Another player who owns it already: 6 diamonds instead, shown by the pop-up.
    PrefsStore::DeleteKey("Outfit3True");
    // With the claim key gone the reward can be claimed again, while the outfit stays owned. The
    // prefs change behind the open panel, so it is closed and opened before the second claim.
    PrefsStore::SetInt("IsBoughtSpaceHand", 1);
    Tap(tw.world.Find("UI/SeasonPass/CloseButton"));
    Tap(tw.world.Find("UI/MainMenu/PassButton"));
    Claim(3, 1);
    EXPECT_EQ(DiamondManager::Diamond(), 6);
    EXPECT_TRUE(tw.world.Find("UI/SeasonPass/PopUpHost/PopUp")->ActiveInHierarchy());
    EXPECT_EQ(Text("UI/SeasonPass/PopUpHost/PopUp/Card/Amount"), "6");
    EXPECT_TRUE(tw.world.Find("UI/SeasonPass/PopUpHost/PopUp/Card/Close")->ActiveInHierarchy());
}

TEST_F(PassTest, AWatchedAdDoublesAGoldRewardAndAFailedOneLeavesItClaimable) {
    Open(10);
    ads.ready = true;
    ScriptedAds::Loaded();
    Claim(1, 0, true);
    // The tap on the ad button showed an ad; the gold waits for its outcome.
    EXPECT_EQ(ads.shows, 1);
    ScriptedAds::Hidden();  // closed early
    tw.Advance(0.2f);
    // Hidden without Rewarded before it means no reward was earned: nothing is paid and the claim
    // is not used up.
    EXPECT_TRUE(Reward(1, 0)->CanClaim());
    EXPECT_EQ(GoldManager::Gold(), 0);
    ads.ready = true;
    ScriptedAds::Loaded();
    Claim(1, 0, true);
    ScriptedAds::Rewarded();
    tw.Advance(0.2f);
    // Twice the 150 gold of the plain claim, paid in one go, and the label shows the doubled
    // amount as well.
    EXPECT_EQ(GoldManager::Gold(), 300);
    EXPECT_EQ(Reward(1, 0)->_amountText->PlainText(), "300");
    EXPECT_FALSE(Reward(1, 0)->CanClaim());
}
