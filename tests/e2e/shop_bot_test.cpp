// The bot's shop visit never leaves it holding a gun weaker than the one it came with: a weaker
// gun that grows into more is bought only when the diamonds left pay the upgrades that make it
// as strong, and those are bought in the same visit; an owned gun stronger than the one in hand
// is taken up again.
#include <gtest/gtest.h>

#include <functional>

#include "app/GameHooks.h"
#include "app/bot/Bot.h"
#include "core/GameManager.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "pass/PaidPassData.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/outside/DeviceClock.h"
#include "platform/storage/Prefs.h"
#include "support/SeasonedPlayer.h"
#include "support/TestWorld.h"
#include "weapons/WeaponData.h"

namespace {

using platform::PrefsStore;

// A player at the fifth level's menu with every menu feature open and today's free gold taken,
// holding `held` at `level` (0-based) with these wallets.
void MenuPlayer(WeaponType held, int level, int gold, int diamonds) {
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    PrefsStore::SetInt("LastLevel", 4);
    test::SeasonedPlayer();
    PrefsStore::SetInt("CompletedDynamiteCanvas", 100);
    PrefsStore::SetString("DailyFreeGoldTime", platform::DeviceClock::FormatIso8601(
                                                   platform::DeviceClock::UtcNowSeconds()));
    const auto weapons = WeaponData::Load();
    weapons->GetWeapon(held).SetIsBoughtWeapon(true);
    weapons->GetWeapon(held).SetUpgradeLevel(level);
    weapons->SetSelectedWeapon(static_cast<int>(held));
    PrefsStore::SetInt(GoldManager::kBalanceKey, gold);
    PrefsStore::SetInt(DiamondManager::kBalanceKey, diamonds);
}

// Loads the level and lets the bot play its menu until `done` (at most a minute of frames).
void RunMenu(test::TestWorld& w, const std::function<bool()>& done) {
    platform::Screen::SetSize(1080, 1920);
    app::Bot bot(1);
    w.world.OnSceneLoaded.Listen([&](int index) { bot.OnSceneLoaded(index); });
    app::InstallBusObserver(nullptr, &bot);
    std::string err;
    ASSERT_TRUE(w.world.LoadBuildList(&err)) << err;
    ASSERT_TRUE(w.world.LoadScene(6, &err)) << err;
    bot.OnSceneLoaded(6);
    for (int frame = 0; frame < 3600 && !done(); ++frame) {
        bot.BeforeFrame(w.world, w.dt);
        platform::Input::BeginFrame();
        w.world.Step(w.dt);
    }
    app::InstallBusObserver(nullptr, nullptr);
}

// Two guns in play: the AK-47 in hand and the minigun (7000 gold or 70 diamonds). The minigun's
// first level (about 384 damage a second over magazine and reload) beats the AK-47's third
// (369) but not its fourth (411); its second (460, 30 diamonds more) beats both.
struct ShopCase {
    const char* what;
    int akLevel;  // 0-based
    int minigun;  // -1: for sale; else owned at this level
    int gold;
    int diamonds;
    WeaponType held;  // after the visit
    int level;        // of the gun held after it
    int goldAfter;
    int diamondsAfter;
};

void PrintTo(const ShopCase& c, std::ostream* os) {
    *os << c.what;
}

class BotShop : public ::testing::TestWithParam<ShopCase> {};

TEST_P(BotShop, LeavesWithAGunAtLeastAsStrongAsTheOneItCameWith) {
    const ShopCase& c = GetParam();
    test::TestWorld w;
    MenuPlayer(WeaponType::AK47, c.akLevel, c.gold, c.diamonds);
    // Every other gun is owned already, so only the minigun can be for sale.
    const auto weapons = WeaponData::Load();
    for (const Weapon& gun : weapons->weapons)
        if (gun.weapon != WeaponType::Minigun) gun.SetIsBoughtWeapon(true);
    if (c.minigun >= 0) {
        weapons->GetWeapon(WeaponType::Minigun).SetIsBoughtWeapon(true);
        weapons->GetWeapon(WeaponType::Minigun).SetUpgradeLevel(c.minigun);
    }
    // One shop visit: from the menu until the shop has been opened and closed again.
    bool opened = false, closed = false;
    RunMenu(w, [&] {
        platform::Object* shop = w.world.Find("UI/GunShop");
        const bool open = shop && shop->ActiveInHierarchy();
        closed = opened && !open;
        opened = opened || open;
        return closed;
    });
    ASSERT_TRUE(closed);
    EXPECT_EQ(weapons->SelectedWeapon(), static_cast<int>(c.held));
    EXPECT_EQ(weapons->GetSelectedWeapon().UpgradeLevel(), c.level);
    EXPECT_EQ(GoldManager::Gold(), c.goldAfter);
    EXPECT_EQ(DiamondManager::Diamond(), c.diamondsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotShop,
    ::testing::Values(
        ShopCase{"stronger outright", 2, -1, 7000, 0, WeaponType::Minigun, 0, 0, 0},
        ShopCase{"weaker, gold for the gun and diamonds for the upgrade", 3, -1, 7000, 30,
                 WeaponType::Minigun, 1, 0, 0},
        ShopCase{"weaker, one diamond short of the upgrade", 3, -1, 7000, 29, WeaponType::AK47, 3,
                 7000, 29},
        // Paid in diamonds, the gun's price comes off before the upgrades are counted.
        ShopCase{"weaker, diamonds for the gun and the upgrade", 3, -1, 6999, 100,
                 WeaponType::Minigun, 1, 6999, 0},
        ShopCase{"weaker, diamonds for the gun but one short of the upgrade", 3, -1, 6999, 99,
                 WeaponType::AK47, 3, 6999, 99},
        // A reward put the AK-47 in hand over the minigun at its top level.
        ShopCase{"a stronger gun owned", 0, 3, 0, 0, WeaponType::Minigun, 3, 0, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The season pass's twentieth reward is the AK-47, and claiming it puts it in hand: the bot
// claims it after its shop visit, so it looks in the shop again and fights with its minigun.
TEST(BotShop, TakesItsGunBackAfterAPassRewardPutAnotherInHand) {
    test::TestWorld w;
    MenuPlayer(WeaponType::Minigun, 3, 0, 0);
    const auto pass = PaidPassData::Load();
    int rank = 0;
    for (const PaidPassBox& tier : pass->paidPasses) {
        rank += tier.needRank;
        if (!tier.passModels.empty() && tier.passModels[0].order == 20) break;
        for (const PaidPassModel& reward : tier.passModels)
            PrefsStore::SetInt(reward.ClaimKey(), 1);
    }
    PrefsStore::SetInt("TotalRank", rank);
    const auto weapons = WeaponData::Load();
    RunMenu(w, [&] {
        GameManager* gm = GameManager::instance.Get();
        return gm && gm->isGameStart;
    });
    EXPECT_TRUE(weapons->GetWeapon(WeaponType::AK47).IsBoughtWeapon());
    EXPECT_EQ(weapons->SelectedWeapon(), static_cast<int>(WeaponType::Minigun));
    GameManager* gm = GameManager::instance.Get();
    EXPECT_TRUE(gm && gm->isGameStart);
}

}  // namespace
