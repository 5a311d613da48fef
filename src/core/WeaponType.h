#pragma once
// The guns of the game. Level records name them (by number or member name), preferences keys
// append the member's name ("IsBought" + "Pistol"). Kept in the game core because the level
// catalog already needs it; the weapon catalog builds on it.
#include <string>

enum class WeaponType : int {
    Revolver = 0,
    Pistol = 1,
    MiniShotgun = 2,
    Shotgun = 3,
    Thompson = 4,
    Minigun = 5,
    Raygun = 6,
    AK47 = 7,
    WaterBottle = 8,
    OldGun = 9,
    HandGun = 10,
    SlingShot = 11,
    ColorGun = 12,
    CatGun = 13,
    Guitar = 14,
};

// The member's name ("Pistol"), or its number as text for a value outside the list.
std::string WeaponTypeName(WeaponType type);
