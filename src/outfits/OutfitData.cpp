/*
 * Keeps the outfit catalog together with the player's choice and purchases, which live in
 * preferences and not in the catalog. An outfit's type doubles as its index in the list, and
 * selection, lookup and validation all rely on that. BuyOutfit marks the purchase and goes on to
 * SetOutfit, which stores the selection and then tells listeners. Load supplies a one-entry
 * catalog when the data cannot be read, so callers get an object either way.
 */
#include "outfits/OutfitData.h"

#include <algorithm>

#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/storage/DataAssets.h"
#include "platform/storage/Prefs.h"

using platform::PrefsStore;

RAILSHOT_ENUM(OutfitType, {{"MikiHand", 0},
                           {"SpaceHand", 1},
                           {"INFHand", 2},
                           {"RoboHand", 3},
                           {"NinjaHand", 4},
                           {"ArmorHand", 5}});
RAILSHOT_ENUM(OutfitGroupType, {{"Hand", 0}, {"Hat", 1}, {"Body", 2}, {"All", 3}});

std::string OutfitTypeName(OutfitType type) {
    return platform::EnumRegistry::NameOf(typeid(OutfitType), static_cast<int>(type));
}

void Outfit::Reflect(platform::RecordBuilder<Outfit>& r) {
    r.Field("name", &Outfit::name)
        .Field("isWeaponHaveProjectile", &Outfit::isWeaponHaveProjectile)
        .Field("outfit", &Outfit::outfit)
        .Field("meshRenderer", &Outfit::meshRenderer)
        .Field("meshRendererHandGun", &Outfit::meshRendererHandGun)
        .Field("meshRendererHandGaunlet", &Outfit::meshRendererHandGaunlet)
        .Field("meshRendererNoodle", &Outfit::meshRendererNoodle)
        .Field("healthValue", &Outfit::healthValue);
}

void OutfitData::Reflect(platform::RecordBuilder<OutfitData>& r) {
    r.Field("defaultOutfit", &OutfitData::defaultOutfit).Field("outfits", &OutfitData::outfits);
}

bool Outfit::IsBoughtOutfit() const {
    // The key ends in the type's name, so a change to what TypeName returns would lose track of
    // earlier purchases.
    return PrefsStore::GetInt("IsBought" + TypeName(), 0) == 1;
}

void Outfit::SetIsBoughtOutfit(bool bought) const {
    PrefsStore::SetInt("IsBought" + TypeName(), bought ? 1 : 0);
}

int OutfitData::SelectedOutfit() const {
    const int count = static_cast<int>(outfits.size());
    const int stored = PrefsStore::GetInt(kSelectedOutfitKey, defaultOutfit);
    // An empty catalog has no index to correct to, so the stored value is returned as it is and
    // GetOutfit answers with its empty outfit.
    if (count == 0 || (stored >= 0 && stored < count)) return stored;
    // Not the last outfit of the list, which the player may not own: the default one.
    const int fallback = defaultOutfit >= 0 && defaultOutfit < count ? defaultOutfit : 0;
    platform::Log::Warning("OutfitData: stored outfit " + std::to_string(stored) +
                           " is not in the catalog; the default outfit is worn");
    // Written back, so the next call finds a valid index and does not warn again.
    PrefsStore::SetInt(kSelectedOutfitKey, fallback);
    return fallback;
}

void OutfitData::SetSelectedOutfit(int type) const {
    PrefsStore::SetInt(kSelectedOutfitKey, type);
}

const Outfit& OutfitData::GetOutfit(int type) const {
    static const Outfit none;
    if (outfits.empty()) return none;
    // In a list of six, -3 becomes 0 and 9 becomes 5.
    type = std::clamp(type, 0, static_cast<int>(outfits.size()) - 1);
    return outfits[static_cast<size_t>(type)];
}

const Outfit& OutfitData::GetSelectedOutfit() const {
    // Through GetOutfit's bounds as well: the selection never indexes past the catalog.
    return GetOutfit(SelectedOutfit());
}

void OutfitData::SetOutfit(int type) const {
    // Stores the type of the outfit actually found, so an index out of range is not saved. The
    // event comes after the store, so listeners that read the selection see the new one.
    SetSelectedOutfit(static_cast<int>(GetOutfit(type).outfit));
    OnSelectOutfit.Raise(&GetSelectedOutfit());
}

void OutfitData::BuyOutfit(int type) const {
    // Marked as bought before SetOutfit raises its event, so listeners already find the outfit
    // owned.
    GetOutfit(type).SetIsBoughtOutfit(true);
    SetOutfit(type);
}

std::shared_ptr<const OutfitData> OutfitData::Load() {
    static std::shared_ptr<const OutfitData> fallback;
    std::string err;
    // Tried on each call, even after a failure; the static fallback is built, and the error
    // logged, only the first time.
    if (auto data = platform::DataAssets::Load<OutfitData>("OutfitData", &err)) return data;
    if (!fallback) {
        platform::Log::Error("OutfitData: " + err + "; the player wears plain hands");
        auto d = std::make_shared<OutfitData>();
        d->outfits.push_back({});
        d->outfits.back().name = "Hands";
        fallback = d;
    }
    return fallback;
}

std::vector<std::string> OutfitData::Validate() const {
    std::vector<std::string> problems;
    const int count = static_cast<int>(outfits.size());
    if (count == 0) problems.push_back("/outfits: the catalog has no outfit");
    if (defaultOutfit < 0 || defaultOutfit >= count)
        problems.push_back("/defaultOutfit: " + std::to_string(defaultOutfit) +
                           " is not an outfit of the list");
    for (size_t i = 0; i < outfits.size(); ++i) {
        const Outfit& o = outfits[i];
        const std::string at = "/outfits/" + std::to_string(i);
        // GetOutfit looks up by position while SetOutfit stores the type, so an entry out of place
        // would make the player wear a different outfit from the one chosen.
        if (static_cast<size_t>(o.outfit) != i)
            problems.push_back(at + " is " + o.TypeName() +
                               ", but the list is indexed by OutfitType");
        if (o.healthValue < 1)
            problems.push_back(at + "/healthValue: expected at least 1, got " +
                               std::to_string(o.healthValue) + " (the level would start dead)");
        if (!o.meshRenderer) problems.push_back(at + "/meshRenderer: the outfit has no hands");
    }
    return problems;
}
