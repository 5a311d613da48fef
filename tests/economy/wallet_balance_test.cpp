// The wallets' balances: stored at once, never below 0, never past the 32-bit maximum, and
// the counting display that brings the label to the new balance.
#include <climits>

#include <gtest/gtest.h>

#include "WalletFixture.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "platform/storage/Prefs.h"

using platform::PrefsStore;

TEST(Wallet, AFreshInstallShowsNoGoldAndNoDiamonds) {
    WalletFixture<GoldManager> gold;
    EXPECT_EQ(GoldManager::Gold(), 0);
    EXPECT_EQ(DiamondManager::Diamond(), 0);
    EXPECT_EQ(gold.label->text, "0");
    EXPECT_EQ(GoldManager::Instance(), gold.wallet);
}

TEST(Wallet, EarningCountsTheLabelUpToTheNewBalance) {
    WalletFixture<GoldManager> f(250);
    EXPECT_EQ(f.label->text, "250");
    std::vector<int> told;
    f.wallet->OnChangeGold.Listen([&](int balance) { told.push_back(balance); });
    f.wallet->EarnGoldWithBuy(100);
    // Stored at once; the label shows the new total for one frame.
    EXPECT_EQ(GoldManager::Gold(), 350);
    EXPECT_EQ(PrefsStore::GetInt("Gold"), 350);
    EXPECT_EQ(told, (std::vector<int>{350}));
    EXPECT_EQ(f.label->text, "350");

    auto shown = f.CountFrames();
    // 26 steps of 2, 49 steps of 1, then the frame that restores the colour.
    ASSERT_EQ(shown.size(), 76u);
    EXPECT_EQ(shown[0].number, 250);
    EXPECT_EQ(shown[25].number, 300);
    EXPECT_EQ(shown[26].number, 302);
    EXPECT_EQ(shown[74].number, 350);
    for (size_t i = 1; i < 75; ++i) EXPECT_GT(shown[i].number, shown[i - 1].number) << i;
    for (size_t i = 0; i < 75; ++i) EXPECT_EQ(shown[i].color, f.wallet->_earnColor) << i;
    EXPECT_EQ(shown.back().number, 350);
    EXPECT_EQ(shown.back().color, f.wallet->_defaultColor);
}

TEST(Wallet, APaymentCountsDownInTheSpendColourAndCoarselyWhileFarOff) {
    WalletFixture<GoldManager> f(10000);
    f.wallet->EarnGoldWithBuy(-5000);
    EXPECT_EQ(GoldManager::Gold(), 5000);
    auto shown = f.CountFrames();
    EXPECT_EQ(shown.front().number, 10000);
    EXPECT_EQ(shown.front().color, f.wallet->_spendColor);
    EXPECT_EQ(shown[1].number, 10000 - 400);  // 400 a frame while 3200 or more remain
    EXPECT_EQ(shown.back().number, 5000);
    for (size_t i = 1; i + 1 < shown.size(); ++i) EXPECT_LT(shown[i].number, shown[i - 1].number);
    // 5 steps of 400, 3 of 300, 6 of 200, 6 of 100, 6 of 20, 66 of 2, 49 of 1, and the
    // frame that restores the colour: 142 frames for 5000 gold.
    EXPECT_EQ(shown.size(), 142u);
}

TEST(Wallet, ANewEarnStopsTheRunningDisplayAndEndsOnTheCombinedBalance) {
    WalletFixture<GoldManager> f(0);
    f.wallet->EarnGoldWithBuy(1000);
    f.w.Step(10);
    const long long midway = std::stoll(f.label->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    f.wallet->EarnGoldWithBuy(500);
    EXPECT_EQ(GoldManager::Gold(), 1500);
    auto shown = f.CountFrames();
    // The second display carries on from where the first one stood.
    EXPECT_GE(shown.front().number, midway);
    EXPECT_EQ(shown.back().number, 1500);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i].number, shown[i - 1].number);
}

// Every way of changing the balance, at both ends of the range. A sum past the 32-bit maximum
// stops at the maximum (it would wrap to a negative number and be stored as 0, wiping the
// player's money); a change below 0 stops at 0.
struct Edge {
    const char* what;
    int start;
    int change;  // EarnGoldWithBuy(change), or SpendGold(-change)
    bool spend;
    int expected;
};

class WalletEdges : public ::testing::TestWithParam<Edge> {};

TEST_P(WalletEdges, TheBalanceStaysBetweenZeroAndTheMaximum) {
    const Edge& e = GetParam();
    WalletFixture<GoldManager> f(e.start);
    if (e.spend)
        f.wallet->SpendGold(-e.change);
    else
        f.wallet->EarnGoldWithBuy(e.change);
    EXPECT_EQ(GoldManager::Gold(), e.expected);
    auto shown = f.CountFrames();
    EXPECT_EQ(std::stoll(f.label->text), e.expected);
    // The display never shows a number outside what the player had and has.
    for (auto& s : shown) {
        EXPECT_GE(s.number, std::min(e.start, e.expected));
        EXPECT_LE(s.number, std::max(e.start, e.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalletEdges,
    ::testing::Values(Edge{"OverdrawByEarn", 300, -500, false, 0},
                      Edge{"OverdrawBySpend", 300, -500, true, 0},
                      Edge{"ExactlyAll", 70, -70, true, 0},
                      Edge{"MostNegativeEarn", 5, INT_MIN, false, 0},
                      Edge{"MostNegativeSpend", 5, INT_MIN + 1, true, 0},
                      Edge{"SpendOfMostNegative", 5, INT_MAX, true, INT_MAX},
                      Edge{"EarnPastTheMaximum", INT_MAX - 10, 100, false, INT_MAX},
                      Edge{"EarnTheMaximumOnTop", INT_MAX, INT_MAX, false, INT_MAX},
                      Edge{"EarnUpToTheMaximum", INT_MAX - 100, 100, false, INT_MAX}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Wallet, AStoredNegativeOrASetBelowZeroReadsAndShowsZero) {
    WalletFixture<GoldManager> f(100);
    f.wallet->SetGold(-20);
    EXPECT_EQ(GoldManager::Gold(), 0);
    EXPECT_EQ(f.label->text, "0");
}

TEST(Wallet, SpendingIsStraightWithNoCountingDisplay) {
    WalletFixture<GoldManager> f(2500);
    f.wallet->SpendGold(2000);
    EXPECT_EQ(GoldManager::Gold(), 500);
    EXPECT_EQ(f.label->text, "500");
    f.w.Step(3);
    EXPECT_EQ(f.label->text, "500");
    EXPECT_EQ(f.label->color, f.wallet->_defaultColor);
}

TEST(Wallet, AnEarnOnAHiddenPanelIsStoredAndShownAtOnce) {
    WalletFixture<GoldManager> f(10);
    f.wallet->GetObject()->SetActive(false);
    f.wallet->EarnGoldWithBuy(90);
    EXPECT_EQ(GoldManager::Gold(), 100);
    EXPECT_EQ(f.label->text, "100");
}

TEST(Wallet, ListenersOfTheBalanceComeFromCodeAndGoWhenTheWalletIsDisabled) {
    WalletFixture<DiamondManager> f(5, "ui/DiamondIcon");
    int calls = 0;
    f.wallet->OnChangeGold.Listen([&](int) { ++calls; });
    f.wallet->SpendGold(1);
    EXPECT_EQ(calls, 1);
    f.wallet->SetEnabled(false);
    f.wallet->SetEnabled(true);
    f.wallet->SpendGold(1);
    EXPECT_EQ(calls, 1);
}

TEST(Wallet, EveryDiamondStoreIsLogged) {
    WalletFixture<DiamondManager> f(100, "ui/DiamondIcon");
    f.wallet->SpendGold(70);
    f.wallet->EarnGoldWithBuy(-500);
    EXPECT_EQ(DiamondManager::Diamond(), 0);
    EXPECT_TRUE(f.w.Logged("Diamond : 30"));
    EXPECT_TRUE(f.w.Logged("Diamond : 0"));
}

TEST(Wallet, TheSecondWalletOfAKindGivesWay) {
    WalletFixture<GoldManager> f(0);
    platform::Ref<platform::Object> second = f.w.Make<GoldManager>("SecondPanel")->GetObject();
    EXPECT_EQ(GoldManager::Instance(), f.wallet);
    f.w.Step();
    EXPECT_FALSE(second);
}
