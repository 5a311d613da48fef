// The bot's shop visit never leaves it holding a gun weaker than the one it came with: a weaker
// gun that grows into more is bought only when the diamonds left pay the upgrades that make it
// as strong, and those are bought in the same visit.
#include <gtest/gtest.h>

#include "app/GameHooks.h"
#include "app/bot/Bot.h"
#include "economy/DiamondManager.h"
#include "economy/GoldManager.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/outside/DeviceClock.h"
#include "platform/storage/Prefs.h"
#include "support/SeasonedPlayer.h"
#include "support/TestWorld.h"
#include "weapons/WeaponData.h"

namespace {

using platform::PrefsStore;

// Two guns in play: the AK-47 in hand and the minigun for sale (7000 gold or 70 diamonds).
// The minigun's first level (about 384 damage a second over magazine and reload) beats the
// AK-47's third (369) but not its fourth (411); its second (460, 30 diamonds) beats both.
struct ShopCase {
    const char* what;
    int akLevel;  // 0-based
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

TEST_P(BotShop, SwitchesOnlyToAGunAtLeastAsStrongAfterTheVisit) {
    const ShopCase& c = GetParam();
    test::TestWorld w;
    platform::Screen::SetSize(1080, 1920);
    PrefsStore::SetInt("PlayedCinematicLevel", 1);
    PrefsStore::SetInt("LastLevel", 4);
    test::SeasonedPlayer();
    PrefsStore::SetInt("CompletedDynamiteCanvas", 100);
    PrefsStore::SetString("DailyFreeGoldTime", platform::DeviceClock::FormatIso8601(
                                                   platform::DeviceClock::UtcNowSeconds()));
    // Every other gun is owned already, so the minigun is the only one for sale.
    const auto weapons = WeaponData::Load();
    for (const Weapon& gun : weapons->weapons)
        if (gun.weapon != WeaponType::Minigun) gun.SetIsBoughtWeapon(true);
    weapons->SetSelectedWeapon(static_cast<int>(WeaponType::AK47));
    weapons->GetWeapon(WeaponType::AK47).SetUpgradeLevel(c.akLevel);
    PrefsStore::SetInt(GoldManager::kBalanceKey, c.gold);
    PrefsStore::SetInt(DiamondManager::kBalanceKey, c.diamonds);

    app::Bot bot(1);
    w.world.OnSceneLoaded.Listen([&](int index) { bot.OnSceneLoaded(index); });
    app::InstallBusObserver(nullptr, &bot);
    std::string err;
    ASSERT_TRUE(w.world.LoadBuildList(&err)) << err;
    ASSERT_TRUE(w.world.LoadScene(6, &err)) << err;
    bot.OnSceneLoaded(6);
    // One shop visit: from the menu until the shop has been opened and closed again.
    bool opened = false;
    for (int frame = 0; frame < 3600; ++frame) {
        bot.BeforeFrame(w.world, w.dt);
        platform::Input::BeginFrame();
        w.world.Step(w.dt);
        platform::Object* shop = w.world.Find("UI/GunShop");
        const bool open = shop && shop->ActiveInHierarchy();
        if (opened && !open) break;
        opened = opened || open;
    }
    app::InstallBusObserver(nullptr, nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(weapons->SelectedWeapon(), static_cast<int>(c.held));
    EXPECT_EQ(weapons->GetSelectedWeapon().UpgradeLevel(), c.level);
    EXPECT_EQ(GoldManager::Gold(), c.goldAfter);
    EXPECT_EQ(DiamondManager::Diamond(), c.diamondsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotShop,
    ::testing::Values(
        ShopCase{"stronger outright", 2, 7000, 0, WeaponType::Minigun, 0, 0, 0},
        ShopCase{"weaker, gold for the gun and diamonds for the upgrade", 3, 7000, 30,
                 WeaponType::Minigun, 1, 0, 0},
        ShopCase{"weaker, one diamond short of the upgrade", 3, 7000, 29, WeaponType::AK47, 3, 7000,
                 29},
        // Paid in diamonds, the gun's price comes off before the upgrades are counted.
        ShopCase{"weaker, diamonds for the gun and the upgrade", 3, 6999, 100, WeaponType::Minigun,
                 1, 6999, 0},
        ShopCase{"weaker, diamonds for the gun but one short of the upgrade", 3, 6999, 99,
                 WeaponType::AK47, 3, 6999, 99}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
