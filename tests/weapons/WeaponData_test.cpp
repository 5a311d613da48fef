// The weapon catalog as the shops and the in-level gun read it: ownership, levels and the
// selection through the preferences.
#include <gtest/gtest.h>

#include <set>

#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"
#include "weapons/WeaponData.h"

namespace {

using platform::PrefsStore;

// Makes a gun with one upgrade level per damage value, each costing 5 with a magazine of 10; an
// empty list gives a gun with no levels. The tests put such guns into small catalogs and check
// them against the stored preferences, where ownership, upgrade level and selection are kept under
// separate keys. A gun's own keys contain its type's name, so two guns of one type would share
// them.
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
    // The message is built only when the check fails, so front() is not called on an empty list.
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
    // Nothing is stored yet, so the default index answers. Being selected does not make the pistol
    // owned, as the last check shows.
    EXPECT_EQ(d.SelectedWeapon(), 1);
    EXPECT_EQ(&d.GetSelectedWeapon(), &d.weapons[1]);
    EXPECT_TRUE(d.weapons[0].IsBoughtWeapon());
    // Asking IsBoughtWeapon is what writes this key for a free gun, so the question above has to
    // come first.
    EXPECT_EQ(PrefsStore::GetInt("IsBoughtRevolver"), 1);  // stored the first time it is asked
    EXPECT_FALSE(d.weapons[1].IsBoughtWeapon());
}

TEST(WeaponData, LevelsClampAndDamageFollowsTheLevel) {
    test::TestWorld w;
    Weapon g = Gun(WeaponType::AK47, false, {30, 40, 50});
    EXPECT_EQ(g.DamageBody(), 30);
    EXPECT_EQ(g.DamageHead(), 55);
    EXPECT_EQ(g.NextWeaponInfo().damageBody, 40);
    // Three levels have the indices 0 to 2, so 7 is cut to 2 before it is stored.
    g.SetUpgradeLevel(7);
    EXPECT_EQ(PrefsStore::GetInt("AK47UpgradeLevel"), 2);
    EXPECT_TRUE(g.IsMaxLevel());
    // At the top level the next record is the current one, so a caller gets a valid reference and
    // must use IsMaxLevel to tell whether an upgrade is left.
    EXPECT_EQ(&g.NextWeaponInfo(), &g._weaponInfos[2]);
    // A damaged stored level still finds a record.
    PrefsStore::SetInt("AK47UpgradeLevel", -4);
    EXPECT_EQ(g.DamageBody(), 30);
}

TEST(WeaponData, LookupsStayInsideTheCatalog) {
    test::TestWorld w;
    WeaponData d;
    d.weapons = {Gun(WeaponType::Revolver, true, {30}), Gun(WeaponType::Pistol, true, {30})};
    // An index past the end gives the last gun and a negative one the first. A stored selection
    // follows a different rule, tested below.
    EXPECT_EQ(&d.GetWeapon(99), &d.weapons[1]);
    EXPECT_EQ(&d.GetWeapon(-3), &d.weapons[0]);
}

// A stored selection past the catalog is not the last gun (the player may not own it) but the
// default one, and the repair is stored.
TEST(WeaponData, AStoredSelectionOutsideTheCatalogFallsBackToTheDefaultGun) {
    test::TestWorld w;
    WeaponData d;
    d.defaultWeapon = 1;
    d.weapons = {Gun(WeaponType::Revolver, true, {30}), Gun(WeaponType::Pistol, true, {30}),
                 Gun(WeaponType::MiniShotgun, false, {30})};
    // With three guns, 3 is the first index past the end and -1 the last one before the start; the
    // integer limits would expose any overflow in the range check.
    for (int stored : {3, 40, -1, INT32_MAX, INT32_MIN}) {
        SCOPED_TRACE(stored);
        PrefsStore::SetInt("SelectedWeapon", stored);  // damaged preferences
        EXPECT_EQ(&d.GetSelectedWeapon(), &d.weapons[1]);
        // Reading the selection has rewritten the key, so later readers find a valid index.
        EXPECT_EQ(PrefsStore::GetInt("SelectedWeapon"), 1);
    }
    PrefsStore::SetInt("SelectedWeapon", 2);
    EXPECT_EQ(&d.GetSelectedWeapon(), &d.weapons[2]) << "a gun of the catalog stays selected";
    d.defaultWeapon = 9;  // a broken catalog too: the first gun then
    PrefsStore::SetInt("SelectedWeapon", 5);
    // Stored 5 is outside the three guns and so is the default 9, which leaves index 0.
    EXPECT_EQ(d.SelectedWeapon(), 0);
}

TEST(WeaponData, DamageAtTheIntegerLimitDoesNotWrap) {
    test::TestWorld w;
    Weapon g = Gun(WeaponType::AK47, false, {INT32_MAX});
    // Head damage is higher than body damage (30 gives 55), so computing it in plain int would
    // overflow here. The result stops at the limit instead.
    EXPECT_EQ(g.DamageHead(), INT32_MAX);
}

TEST(WeaponData, BuyingOwnsSelectsAndNotifies) {
    test::TestWorld w;
    WeaponData d;
    d.weapons = {Gun(WeaponType::Revolver, true, {30}), Gun(WeaponType::Pistol, false, {30})};
    struct Listener : platform::Component {
        std::vector<WeaponType> seen;
        // The type is copied out, so the check does not depend on the pointer after the event.
        void OnSelect(const Weapon* wp) { seen.push_back(wp->weapon); }
    };
    auto* l = w.Make<Listener>();
    d.OnSelectWeapon.Subscribe(l, &Listener::OnSelect);
    d.BuyWeapon(1);
    EXPECT_TRUE(d.weapons[1].IsBoughtWeapon());
    EXPECT_EQ(d.SelectedWeapon(), 1);
    // Comparing the whole list shows that one purchase notifies once, with the gun that was
    // bought.
    EXPECT_EQ(l->seen, std::vector<WeaponType>{WeaponType::Pistol});
}

TEST(WeaponData, ValidateNamesAuthoringMistakes) {
    WeaponData d;
    d.defaultWeapon = 3;
    d.weapons = {Gun(WeaponType::Pistol, true, {}), Gun(WeaponType::Pistol, true, {30})};
    auto problems = d.Validate();
    // Slot 0 holds a pistol, whose place is 1; that same gun has no levels; and default 3 is
    // outside a catalog of two. The pistol in slot 1 is in its place and adds nothing. The checks
    // below rely on this order.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("indexed by WeaponType"), std::string::npos);
    EXPECT_NE(problems[1].find("no upgrade levels"), std::string::npos);
    EXPECT_NE(problems[2].find("/defaultWeapon: 3"), std::string::npos);
}

// Values that would make a level unwinnable or absurd, each reported at its JSON path.
TEST(WeaponData, ValidateReportsGunValuesThatCannotWork) {
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer. Each one spoils a
        // single value, so a case must yield exactly one problem.
        void (*damage)(Weapon&);
        const char* reported;
    };
    const Case cases[] = {
        {"empty magazine", [](Weapon& g) { g._weaponInfos[1].bulletCount = 0; },
         "/weapons/1/_weaponInfos/1/bulletCount: expected a magazine of at least 1, got 0 "
         "(Pistol)"},
        {"negative magazine", [](Weapon& g) { g._weaponInfos[0].bulletCount = -3; },
         "/weapons/1/_weaponInfos/0/bulletCount: expected a magazine of at least 1, got -3"},
        {"negative cool-down", [](Weapon& g) { g.fireCoolDown = -0.5f; },
         "/weapons/1/fireCoolDown: expected seconds >= 0, got -0.5"},
        {"negative reload", [](Weapon& g) { g.reloadTime = -1.f; },
         "/weapons/1/reloadTime: expected seconds >= 0, got -1"},
        {"bullet without speed", [](Weapon& g) { g.bulletSpeed = 0.f; },
         "/weapons/1/bulletSpeed: expected a speed above 0, got 0"},
        {"no damage", [](Weapon& g) { g._weaponInfos[1].damageBody = 0; },
         "/weapons/1/_weaponInfos/1/damageBody: expected damage of at least 1, got 0"},
        {"negative cost", [](Weapon& g) { g._weaponInfos[1].cost = -5; },
         "/weapons/1/_weaponInfos/1/cost: expected a cost >= 0, got -5"},
        {"projectile gun without a bullet", [](Weapon& g) { g.isWeaponHaveProjectile = true; },
         "/weapons/1/bulletObject: expected a bullet template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponData d;
        // The pistol needs two levels because some cases spoil level 1, which also shows that the
        // reported path carries the level's index.
        d.weapons = {Gun(WeaponType::Revolver, true, {30}),
                     Gun(WeaponType::Pistol, true, {30, 40})};
        // The catalog has to pass before it is spoiled, or the one problem found could have
        // another cause.
        ASSERT_TRUE(d.Validate().empty());
        c.damage(d.weapons[1]);
        auto problems = d.Validate();
        ASSERT_EQ(problems.size(), 1u);
        // A search within the text lets a case give just the start of a message, as most of them
        // leave out the gun's name at its end.
        EXPECT_NE(problems[0].find(c.reported), std::string::npos) << problems[0];
    }
}

}  // namespace
