#pragma once
// Whether the player owns a gun: bought, or free in the shop list (an empty buy list, or the
// buy type every player owns from the start). The level-end offers ask this before offering
// a gun.
#include "core/WeaponType.h"

class GunShopData;
class WeaponData;

bool IsGunOwned(const WeaponData& weapons, const GunShopData& shop, WeaponType type);
