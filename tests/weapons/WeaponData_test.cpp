// The weapon catalog as the shops and the in-level gun read it: ownership, levels and the
// selection through the preferences.
#include <gtest/gtest.h>

#include <set>

#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"
#include "weapons/WeaponData.h"

namespace {

using platform::PrefsStore;

Weapon Gun(WeaponType type, bool free, std::vector<int> damages) {
    Weapon w;
    w.weapon = type;
    w.isFree = free;
    for (int d : damages) w._weaponInfos.push_back({5, 10, d});
    return w;
}

TEST(WeaponData, AuthoredCatalogHasEveryGunInOrderWithLevels) {
    test::TestWorld w;
    auto data = WeaponData::Load();
    ASSERT_EQ(data->weapons.size(), 15u);
    EXPECT_TRUE(data->Validate().empty()) << data->Validate().front();
    EXPECT_FALSE(w.Logged("error"));
    // Each style is represented, so every firing path can be played.
    std::set<ShootType> styles;
    for (auto& g : data->weapons) styles.insert(g.weaponShootStyle);
    EXPECT_EQ(styles.size(), 4u);
}

TEST(WeaponData, FreshInstallSelectsTheDefaultAndOwnsFreeGuns) {
    test::TestWorld w;
    WeaponData d;
    d.defaultWeapon = 1;
    d.weapons = {Gun(WeaponType::Revolver, true, {30}), Gun(WeaponType::Pistol, false, {30})};
    EXPECT_EQ(d.SelectedWeapon(), 1);
    EXPECT_EQ(&d.GetSelectedWeapon(), &d.weapons[1]);
    EXPECT_TRUE(d.weapons[0].IsBoughtWeapon());
    EXPECT_EQ(PrefsStore::GetInt("IsBoughtRevolver"), 1);  // stored the first time it is asked
    EXPECT_FALSE(d.weapons[1].IsBoughtWeapon());
}

TEST(WeaponData, LevelsClampAndDamageFollowsTheLevel) {
    test::TestWorld w;
    Weapon g = Gun(WeaponType::AK47, false, {30, 40, 50});
    EXPECT_EQ(g.DamageBody(), 30);
    EXPECT_EQ(g.DamageHead(), 55);
    EXPECT_EQ(g.NextWeaponInfo().damageBody, 40);
    g.SetUpgradeLevel(7);
    EXPECT_EQ(PrefsStore::GetInt("AK47UpgradeLevel"), 2);
    EXPECT_TRUE(g.IsMaxLevel());
    EXPECT_EQ(&g.NextWeaponInfo(), &g._weaponInfos[2]);
    // A damaged stored level still finds a record.
    PrefsStore::SetInt("AK47UpgradeLevel", -4);
    EXPECT_EQ(g.DamageBody(), 30);
}

TEST(WeaponData, LookupsStayInsideTheCatalog) {
    test::TestWorld w;
    WeaponData d;
    d.weapons = {Gun(WeaponType::Revolver, true, {30}), Gun(WeaponType::Pistol, true, {30})};
    EXPECT_EQ(&d.GetWeapon(99), &d.weapons[1]);
    EXPECT_EQ(&d.GetWeapon(-3), &d.weapons[0]);
    PrefsStore::SetInt("SelectedWeapon", 40);  // damaged preferences
    EXPECT_EQ(&d.GetSelectedWeapon(), &d.weapons[1]);
}

TEST(WeaponData, BuyingOwnsSelectsAndNotifies) {
    test::TestWorld w;
    WeaponData d;
    d.weapons = {Gun(WeaponType::Revolver, true, {30}), Gun(WeaponType::Pistol, false, {30})};
    struct Listener : platform::Component {
        std::vector<WeaponType> seen;
        void OnSelect(const Weapon* wp) { seen.push_back(wp->weapon); }
    };
    auto* l = w.Make<Listener>();
    d.OnSelectWeapon.Subscribe(l, &Listener::OnSelect);
    d.BuyWeapon(1);
    EXPECT_TRUE(d.weapons[1].IsBoughtWeapon());
    EXPECT_EQ(d.SelectedWeapon(), 1);
    EXPECT_EQ(l->seen, std::vector<WeaponType>{WeaponType::Pistol});
}

TEST(WeaponData, ValidateNamesAuthoringMistakes) {
    WeaponData d;
    d.defaultWeapon = 3;
    d.weapons = {Gun(WeaponType::Pistol, true, {}), Gun(WeaponType::Pistol, true, {30})};
    auto problems = d.Validate();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("indexed by WeaponType"), std::string::npos);
    EXPECT_NE(problems[1].find("no upgrade levels"), std::string::npos);
    EXPECT_NE(problems[2].find("defaultWeapon 3"), std::string::npos);
}

}  // namespace
