#pragma once
// A shop item handed out by the season pass: a gun, an outfit, or a plain flag stored under
// its own key. Guns are given through the weapon catalog and outfits through the outfit
// catalog, so they come bought and selected.
#include <string>

#include "core/WeaponType.h"
#include "outfits/OutfitData.h"
#include "platform/scene/Event.h"
#include "platform/scene/Record.h"

// A notification an item record carries: a copy of the record starts with no listeners.
struct ItemNotification : platform::Notification<> {
    ItemNotification() = default;
    ItemNotification(const ItemNotification&) {}
    ItemNotification& operator=(const ItemNotification&) { return *this; }
};

struct Item {
    std::string itemName;    // stem of the ad count key
    std::string itemSaveId;  // the flag's key, for an item that is neither gun nor outfit
    bool isFree = false;
    bool isWeapon = false;
    WeaponType weaponType = WeaponType::Revolver;
    bool isOutFit = false;
    OutfitType outfitType = OutfitType::MikiHand;
    int needMinLevel = 0;
    std::string _itemIcon;  // the item's picture (a sprite name)

    mutable ItemNotification OnChangeState;
    mutable ItemNotification OnSelected;

    bool IsBought() const;
    // Gives the item (a gun or outfit is bought and selected), then tells OnChangeState.
    void Buy() const;
    int GetRewardedWatchedCount() const;
    void EarnRewardedCount() const;
    bool IsNeedLevelOpen() const { return true; }

    static void Reflect(platform::RecordBuilder<Item>& r);
};
