#pragma once
// The season pass ladder: tiers in order, each reached with a number of rank points and
// holding two rewards, element 0 on the free track and element 1 on the premium track (open
// to every player). A reward is gold, diamonds or an item (a gun or an outfit, or a plain
// flag); each is claimed once, and the claim is stored under
//   passName + order + "True"/"False" (premium or not)        1 once claimed
#include <memory>
#include <string>
#include <vector>

#include "economy/Item.h"
#include "platform/scene/Record.h"

// The item of a reward: a shop item as it is.
using PaidPassItem = Item;

struct PaidPassModel {
    std::string passName;  // the label; also the stem of the claim key
    std::string passActiveIcon;
    std::string passLockIcon;
    bool isPremiumPass = false;
    int order = 0;  // the reward's number: in the claim key and the analytics event
    bool isGold = false;
    bool isDiamond = false;
    bool notItem = false;  // the item is a plain flag (its itemSaveId), not a gun or outfit
    PaidPassItem item;
    int goldCount = 0;  // gold or diamonds paid; for an item, the diamonds paid when owned

    std::string ClaimKey() const;
    // Claimed: the claim key holds a non-zero value.
    bool IsBought() const;
    // Claimed: IsBought, or for a flag item its passName holding 1.
    bool IsClaimed() const;
    // Stores the claim and sends "Paid_Pass_<order>_<True|False>" = "Take_Pass".
    void Claim() const;

    static void Reflect(platform::RecordBuilder<PaidPassModel>& r);
};

struct PaidPassBox {
    std::vector<PaidPassModel> passModels;  // [0] free, [1] premium
    int needRank = 100;                     // rank points to complete this tier

    static void Reflect(platform::RecordBuilder<PaidPassBox>& r);
};

struct PaidPassData {
    std::vector<PaidPassBox> paidPasses;  // in ladder order

    // The tiers completed with `totalRank` points, and the points into the next one.
    struct Rank {
        int rankLevel = 0;
        int currentXp = 0;
    };
    Rank RankFor(int totalRank) const;

    // The shared asset "PaidPassData". A missing or broken asset is logged and gives an empty
    // ladder, so the menu still works.
    static std::shared_ptr<const PaidPassData> Load();
    // Problems of authored data: a tier needing fewer than 1 point (the walk would reach
    // every tier with nothing), a tier without its two rewards, a reward paying nothing, two
    // rewards sharing a claim key. Empty when fine.
    std::vector<std::string> Validate() const;

    static void Reflect(platform::RecordBuilder<PaidPassData>& r);
};
