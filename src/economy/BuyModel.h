#pragma once
// How a shop item is obtained and for how much. The shop lists store the buy type by number.
#include <string>
#include <vector>

#include "platform/scene/Record.h"

enum class BuyType : int {
    Gold = 0,      // `count` gold
    Diamond = 1,   // `count` diamonds
    Rewarded = 2,  // earned after `count` watched rewarded ads
    Owned = 3,     // every player owns it from the start: no price, no buy button
};

struct BuyModel {
    BuyType buyType = BuyType::Gold;
    float count = 0.f;  // the price, or the number of ads to watch

    // What a buy charges: the price truncated toward zero, never below 0.
    int Price() const;
    // The price as a label shows it: the shortest decimal form ("1500", "2.5").
    std::string Label() const;

    static void Reflect(platform::RecordBuilder<BuyModel>& r);
    // Problems of a shop item's buy list at `where` (its path in the list): an unknown buy
    // type, a price or ad count below 1. Appended to `problems`.
    static void ValidateList(const std::vector<BuyModel>& list, const std::string& where,
                             std::vector<std::string>& problems);
};
