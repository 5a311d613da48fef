// Flying icons into the money panel, and the diamond-to-gold exchange offer.
#include <gtest/gtest.h>

#include "WalletFixture.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "economy/ShopBuyGold.h"
#include "platform/ui/Button.h"

// Checks the icons that fly into a wallet's panel and the offer that trades diamonds for gold.
// SetCoinUIs takes icons out of the pool and puts them under the wallet, where the fixture counts
// them frame by frame, and landed icons return to the pool. The offer tests put a second wallet
// and a ShopBuyGold into the gold fixture's world, then change balances and watch the button, the
// stored money and the icons sent. Icons move only while the world is stepped, so counts are taken
// over a span of time.
TEST(WalletIcons, GoldSendsExactlyTheCountAndDiamondsAtLeastTwo) {
    struct Case {
        bool diamond;
        int asked, flown;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{false, 1, 1}, Case{false, 5, 5}, Case{true, 0, 2},
                          Case{true, 1, 2}, Case{true, 4, 4}}) {
        int flown = 0;
        if (c.diamond) {
            WalletFixture<DiamondManager> f(0, "ui/DiamondIcon");
            f.wallet->SetCoinUIs(f.icon, c.asked, false, true);
            flown = f.IconsLaunched(1.f);
        } else {
            WalletFixture<GoldManager> f(0);
            f.wallet->SetCoinUIs(f.icon, c.asked, false, true);
            flown = f.IconsLaunched(1.f);
        }
        EXPECT_EQ(flown, c.flown) << (c.diamond ? "diamond " : "gold ") << c.asked;
    }
}

TEST(WalletIcons, IconsFlyFromTheSpawnPointIntoThePanelAndGoBackToThePool) {
    WalletFixture<GoldManager> f(0);
    // The chest is an active child of the wallet, which IconsLaunched would count as an icon, so
    // this test looks at the pool instead.
    platform::Object* chest =
        test::AddRect(f.w, f.wallet->GetObject(), "Chest", {500, -900}, {100, 100})->GetObject();
    const platform::vec3 from = chest->transform().Position();
    const platform::vec3 to = f.icon->transform().Position();
    f.wallet->SetCoinUIs(chest, 3, false, true);
    // Three icons exist before the first is taken; it waits 0.05 s at the spawn point.
    platform::Transform* first = nullptr;
    // An icon in use hangs under the wallet rather than the pool, which is how the launched one is
    // told from the spares.
    for (platform::Transform* c : f.wallet->transform().Children())
        if (c->GetObject()->Name() == "CoinIcon") first = c;
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->Position().x, from.x, 0.01f);
    EXPECT_NEAR(first->Position().y, from.y, 0.01f);
    EXPECT_EQ(f.pool->transform().ChildCount(), 2u);
    f.w.Advance(1.f);
    // All landed: inactive and back in the pool, which keeps two spares beside them.
    EXPECT_EQ(f.pool->transform().ChildCount(), 5u);
    for (platform::Transform* c : f.pool->transform().Children()) {
        EXPECT_FALSE(c->GetObject()->ActiveSelf());
    }
    bool anyAtTarget = false;
    // One match is enough, since the two spares in the pool never flew. Only x and y are compared.
    for (platform::Transform* c : f.pool->transform().Children())
        if (glm::distance(glm::vec2(c->Position()), glm::vec2(to)) < 0.5f) anyAtTarget = true;
    EXPECT_TRUE(anyAtTarget);
}

TEST(WalletIcons, AMissingTemplateSendsNothingAndSaysSo) {
    WalletFixture<GoldManager> f(0);
    // Clears both the name and the loaded template that the fixture had set.
    f.wallet->_coinUI = {};
    f.wallet->SetCoinUIs(f.icon, 3, false, true);
    EXPECT_EQ(f.IconsLaunched(0.5f), 0);
    EXPECT_TRUE(f.w.Logged("no icons sent"));
}

// The gold fixture's world also holds the diamond wallet, the button and the offer, so gold has to
// be built first; the pointers own nothing.
struct ExchangeFixture {
    WalletFixture<GoldManager> gold{0};
    DiamondManager* diamonds = nullptr;
    ShopBuyGold* offer = nullptr;
    platform::Button* button = nullptr;

    ExchangeFixture(int diamondBalance, int cost, int amount) {
        platform::PrefsStore::SetInt("Diamond", diamondBalance);
        diamonds = gold.w.Make<DiamondManager>("Diamonds");
        auto* btnRect = test::AddRect(gold.w, nullptr, "Offer", {540, 900}, {300, 150});
        button = btnRect->GetObject()->AddComponent<platform::Button>();
        platform::Object* off = gold.w.Create("OfferLogic");
        // Kept inactive until the cost, amount and button are set, so the offer does not come
        // alive with empty fields.
        off->SetActive(false);
        offer = off->AddComponent<ShopBuyGold>();
        offer->_cost = cost;
        offer->_amount = amount;
        offer->_button = button;
        offer->_goldIcon = btnRect->GetObject();
        off->SetActive(true);
        gold.w.Step();
    }
};

TEST(ExchangeOffer, TheButtonFollowsTheDiamondBalanceWithoutReopening) {
    // The cost is 50. Earning 20 brings 30 to exactly 50, which is enough; spending 1 leaves 49,
    // which is not.
    ExchangeFixture f(30, 50, 100);
    EXPECT_FALSE(f.button->interactable);
    EXPECT_FALSE(f.offer->ControlState());
    f.diamonds->EarnGoldWithBuy(20);  // any earn: a reward, a purchase
    EXPECT_TRUE(f.button->interactable);
    f.diamonds->SpendGold(1);
    EXPECT_FALSE(f.button->interactable);
}

TEST(ExchangeOffer, BuyingTradesTheDiamondsForTheGold) {
    ExchangeFixture f(120, 50, 1000);
    f.button->onClick.Invoke();
    EXPECT_EQ(DiamondManager::Diamond(), 70);
    EXPECT_EQ(GoldManager::Gold(), 1000);
    EXPECT_EQ(f.gold.IconsLaunched(1.2f), 15);
    // The balance goes from 70 to 20 here, and the next call finds too little, so gold stops at
    // 2000.
    f.offer->BuyGold();
    f.offer->BuyGold();  // 20 diamonds left: refused
    EXPECT_EQ(DiamondManager::Diamond(), 20);
    EXPECT_EQ(GoldManager::Gold(), 2000);
    EXPECT_FALSE(f.button->interactable);
}

TEST(ExchangeOffer, CoinsFlownGoByTheGoldReceived) {
    struct Case {
        int amount, coins;
    };
    // The rows fit one coin per 20 gold, held between 2 and 15: 60 gives 3, 20 would give 1 but
    // gets 2, and 1000 would give 50 but gets 15.
    for (const Case& c :
         {Case{100, 5}, Case{20, 2}, Case{1000, 15}, Case{0, 2}, Case{60, 3}, Case{100000, 15}})
        EXPECT_EQ(ShopBuyGold::CoinCount(c.amount), c.coins) << c.amount;
}

TEST(ExchangeOffer, WithoutAGoldWalletNothingCanBeBought) {
    // A bare world, because ExchangeFixture would bring a gold wallet with it. The 500 diamonds
    // easily cover the cost of 10, so the refusal can only come from the missing wallet.
    test::TestWorld w;
    platform::PrefsStore::SetInt("Diamond", 500);
    w.Make<DiamondManager>("Diamonds");
    auto* offer = w.Make<ShopBuyGold>("Offer");
    offer->_cost = 10;
    offer->_amount = 100;
    EXPECT_FALSE(offer->ControlState());
    offer->BuyGold();
    EXPECT_EQ(DiamondManager::Diamond(), 500);
}
