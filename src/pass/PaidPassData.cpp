/*
 * Holds the ladder of tiers and rewards, works out how far a number of points reaches, and keeps
 * the claims in PrefsStore. A claim is found by a key built from the reward's own fields, so the
 * data stays read-only and copies of a reward share one claim. The panel and ClaimableCount both
 * use RankFor, so they agree on which tiers are reached. Validate lists authoring mistakes and
 * changes nothing.
 */
#include "pass/PaidPassData.h"

#include <algorithm>
#include <set>

#include "platform/scene/Log.h"
#include "platform/storage/DataAssets.h"
#include "platform/storage/Prefs.h"
#include "services/CloudServicesManager.h"

void PaidPassModel::Reflect(platform::RecordBuilder<PaidPassModel>& r) {
    r.Field("passName", &PaidPassModel::passName)
        .Field("passActiveIcon", &PaidPassModel::passActiveIcon)
        .Field("passLockIcon", &PaidPassModel::passLockIcon)
        .Field("isPremiumPass", &PaidPassModel::isPremiumPass)
        .Field("order", &PaidPassModel::order)
        .Field("isGold", &PaidPassModel::isGold)
        .Field("isDiamond", &PaidPassModel::isDiamond)
        .Field("notItem", &PaidPassModel::notItem)
        .Field("item", &PaidPassModel::item)
        .Field("goldCount", &PaidPassModel::goldCount);
}

void PaidPassBox::Reflect(platform::RecordBuilder<PaidPassBox>& r) {
    r.Field("passModels", &PaidPassBox::passModels).Field("needRank", &PaidPassBox::needRank);
}

void PaidPassData::Reflect(platform::RecordBuilder<PaidPassData>& r) {
    r.Field("paidPasses", &PaidPassData::paidPasses);
}

std::string PaidPassModel::ClaimKey() const {
    // "Gold" with order 3 on the premium track gives "Gold3True". Editing any of the three fields
    // in the data gives the reward a new key, and a claim stored under the old key is no longer
    // found.
    return passName + std::to_string(order) + (isPremiumPass ? "True" : "False");
}

bool PaidPassModel::IsBought() const {
    return platform::PrefsStore::GetInt(ClaimKey(), 0) != 0;
}

bool PaidPassModel::IsClaimed() const {
    return IsBought() || (notItem && platform::PrefsStore::GetInt(passName, 0) == 1);
}

void PaidPassModel::Claim() const {
    // goldCount is not part of the key, so claiming a doubled copy marks the same reward as
    // claimed.
    platform::PrefsStore::SetInt(ClaimKey(), 1);
    CloudServicesManager::SendEvent(
        "Paid_Pass_" + std::to_string(order) + "_" + (isPremiumPass ? "True" : "False"),
        "Take_Pass");
}

PaidPassData::Rank PaidPassData::RankFor(int totalRank) const {
    Rank r;
    int points = totalRank;
    // Points are spent in ladder order: 270 points over needs of 100, 150 and 200 leave 170, then
    // 20, which is below 200, so rankLevel is 2 and currentXp 20. Exactly 100 points give 1 and 0.
    // Points left after the last tier stay in currentXp.
    for (const PaidPassBox& box : paidPasses) {
        if (points == 0) break;
        // A tier needing nothing would be reached with no points: it needs at least one.
        const int need = std::max(1, box.needRank);
        if (points < need) break;
        ++r.rankLevel;
        points -= need;
    }
    r.currentXp = points;
    return r;
}

std::shared_ptr<const PaidPassData> PaidPassData::Load() {
    std::string err;
    auto data = platform::DataAssets::Load<PaidPassData>("PaidPassData", &err);
    if (data) return data;
    platform::Log::Error("PaidPassData: " + err + "; the season pass has no tiers");
    // One empty ladder is shared by all failed loads, so callers get a usable pointer and never
    // null.
    static const auto empty = std::make_shared<const PaidPassData>();
    return empty;
}

std::vector<std::string> PaidPassData::Validate() const {
    std::vector<std::string> problems;
    std::set<std::string> keys;
    for (size_t i = 0; i < paidPasses.size(); ++i) {
        const PaidPassBox& box = paidPasses[i];
        const std::string at = "/paidPasses/" + std::to_string(i);
        if (box.needRank < 1)
            problems.push_back(at + "/needRank: expected at least 1, got " +
                               std::to_string(box.needRank));
        if (box.passModels.size() != 2)
            problems.push_back(at + "/passModels: a tier has a free and a premium reward, not " +
                               std::to_string(box.passModels.size()));
        for (size_t j = 0; j < box.passModels.size(); ++j) {
            const PaidPassModel& m = box.passModels[j];
            const std::string where = at + "/passModels/" + std::to_string(j);
            const bool item = m.item.isWeapon || m.item.isOutFit || m.notItem;
            if ((m.isGold || m.isDiamond || item) && m.goldCount < 0)
                problems.push_back(where + "/goldCount: a reward never takes money");
            // An amount of 0 is caught here for gold and diamonds but allowed for an item. A
            // negative currency amount is reported by this check and the one above.
            if ((m.isGold || m.isDiamond) && m.goldCount < 1)
                problems.push_back(where + "/goldCount: a gold or diamond reward pays at least 1");
            if (!m.isGold && !m.isDiamond && !item)
                problems.push_back(where +
                                   ": the reward gives nothing (gold, diamonds or an item)");
            if (m.notItem && m.item.itemSaveId.empty())
                problems.push_back(where + "/item/itemSaveId: a flag item needs its key");
            // Different fields can still build one key: "A1" with order 2 and "A" with order 12
            // both start with "A12". insert gives false for a key already seen, so the later
            // reward is the one reported.
            if (!keys.insert(m.ClaimKey()).second)
                problems.push_back(where + ": claim key " + m.ClaimKey() +
                                   " is used by another reward (one claim would take both)");
            if (m.isPremiumPass != (j == 1))
                problems.push_back(where +
                                   "/isPremiumPass: element 0 is the free reward, 1 the premium");
        }
    }
    return problems;
}
