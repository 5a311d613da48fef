/*
 * Registers the weapon names with their numbers, so that scene and level data can use either and
 * code can turn a value back into its name.
 */
#include "core/WeaponType.h"

#include "platform/scene/Registry.h"

// Each pair must match the enum in the header. The names also end up in preferences keys, so a
// renamed member no longer finds what was stored under its old name.
RAILSHOT_ENUM(WeaponType, {{"Revolver", 0},
                           {"Pistol", 1},
                           {"MiniShotgun", 2},
                           {"Shotgun", 3},
                           {"Thompson", 4},
                           {"Minigun", 5},
                           {"Raygun", 6},
                           {"AK47", 7},
                           {"WaterBottle", 8},
                           {"OldGun", 9},
                           {"HandGun", 10},
                           {"SlingShot", 11},
                           {"ColorGun", 12},
                           {"CatGun", 13},
                           {"Guitar", 14}});

std::string WeaponTypeName(WeaponType type) {
    return platform::EnumRegistry::NameOf(typeid(WeaponType), static_cast<int>(type));
}
