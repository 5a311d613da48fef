// Menu badges: the gun shop's affordable-gun badge and the badge's own routine.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/GunShopData.h"
#include "menu/MenuNotification.h"
#include "menu/WeaponNotification.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"
#include "weapons/WeaponData.h"

using namespace platform;

namespace {
// A badge told by a source that answers from a flag, or not at all.
class FlagBadge : public MenuNotification {
public:
    std::optional<bool> answer;
    int asked = 0;

protected:
    std::optional<bool> Check() override {
        ++asked;
        return answer;
    }
};
}  // namespace
RAILSHOT_COMPONENT(FlagBadge) {
    t.Base<MenuNotification>();
}

class BadgesTest : public ::testing::Test {
protected:
    std::shared_ptr<GunShopData> Shop(const std::string& guns) {
        nlohmann::json j = nlohmann::json::parse(R"({"guns": [)" + guns + "]}");
        auto shop = std::make_shared<GunShopData>();
        platform::ReadContext ctx;
        ctx.file = "shop";
        EXPECT_TRUE(platform::FieldCodec<GunShopData>::Read(j, *shop, ctx)) << ctx.error;
        return shop;
    }
    test::TestWorld tw;
};

TEST_F(BadgesTest, AnUnownedGunWithAPriceWithinTheWalletsShowsTheBadge) {
    const auto weapons = WeaponData::Load();
    auto shop = Shop(R"({"weaponType": "HandGun", "buyTypes": [{"buyType": 0, "count": 500}]},
                        {"weaponType": "Minigun", "buyTypes": [{"buyType": 1, "count": 20}]},
                        {"weaponType": "Raygun", "buyTypes": [{"buyType": 2, "count": 3}]})");
    struct Case {
        float gold, diamond;
        bool shown;
    };
    for (Case c : {Case{499, 0, false}, Case{500, 0, true}, Case{0, 19.5f, false},
                   Case{0, 20, true}, Case{100000, 0, true}})
        EXPECT_EQ(WeaponNotification::AnyAffordable(*shop, *weapons, c.gold, c.diamond), c.shown)
            << c.gold << " gold, " << c.diamond << " diamonds";
    // Owned guns never count, whatever the balances.
    weapons->GetWeapon(WeaponType::HandGun).SetIsBoughtWeapon(true);
    weapons->GetWeapon(WeaponType::Minigun).SetIsBoughtWeapon(true);
    EXPECT_FALSE(WeaponNotification::AnyAffordable(*shop, *weapons, 1e6f, 1e6f));
    // A gun earned only by ads never shows it.
    auto adsOnly = Shop(R"({"weaponType": "Raygun", "buyTypes": [{"buyType": 2, "count": 0}]})");
    EXPECT_FALSE(WeaponNotification::AnyAffordable(*adsOnly, *weapons, 1e6f, 1e6f));
}

TEST_F(BadgesTest, TheBadgeAsksOnceASecondAndKeepsItsStateWhenTheSourceCannotTell) {
    Object* button = tw.Create("Button");
    auto* badge = button->AddComponent<FlagBadge>();
    ASSERT_TRUE(badge->_notification);  // the marker was made on the button
    EXPECT_FALSE(badge->Shown());
    badge->answer = true;
    tw.Advance(0.9f);
    EXPECT_EQ(badge->asked, 0);
    tw.Advance(0.2f);
    EXPECT_EQ(badge->asked, 1);
    EXPECT_TRUE(badge->Shown());
    badge->answer.reset();  // the source failed: the badge stays as it was
    tw.Advance(1.f);
    EXPECT_TRUE(badge->Shown());
    badge->answer = false;
    tw.Advance(1.f);
    EXPECT_FALSE(badge->Shown());
    // Told directly, by whoever knows.
    badge->SetShown(true);
    EXPECT_TRUE(badge->Shown());
    // Found disabled after a wait, the routine ends for good.
    badge->SetEnabled(false);
    const int asked = badge->asked;
    tw.Advance(1.1f);
    badge->SetEnabled(true);
    tw.Advance(3.f);
    EXPECT_EQ(badge->asked, asked);
}

TEST_F(BadgesTest, TheGunBadgeFollowsTheGoldBalance) {
    PrefsStore::SetInt("Gold", 0);
    Object* button = tw.Create("ShopButton");
    auto* badge = button->AddComponent<WeaponNotification>();
    tw.Advance(1.1f);
    EXPECT_FALSE(badge->Shown());
    PrefsStore::SetInt("Gold", 500);  // the cheapest gun of the shop costs 500 gold
    tw.Advance(1.f);
    EXPECT_TRUE(badge->Shown());
}
