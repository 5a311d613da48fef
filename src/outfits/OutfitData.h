#pragma once
// The outfit catalog: one Outfit record per look of the player's hands, each with the health
// the player has while wearing it. What the player owns and wears lives in the preferences:
//   "SelectedOutfit"             OutfitType value of the worn outfit (default defaultOutfit)
//   "IsBought" + <Type name>     1 when owned ("IsBoughtRoboHand")
//   <Type name> + "RW"           rewarded ads watched toward it ("NinjaHandRW")
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Event.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Record.h"

enum class OutfitType : int {
    MikiHand = 0,
    SpaceHand = 1,
    INFHand = 2,
    RoboHand = 3,
    NinjaHand = 4,
    ArmorHand = 5,
};

enum class OutfitGroupType : int { Hand = 0, Hat = 1, Body = 2, All = 3 };

// The member's name ("RoboHand"), or its number as text for a value outside the list.
std::string OutfitTypeName(OutfitType type);

struct Outfit {
    std::string name;  // shown in the shop
    bool isWeaponHaveProjectile = false;
    OutfitType outfit = OutfitType::MikiHand;
    // The hands' looks (templates under look/outfits/): with ordinary guns, with the hand
    // gun, the gauntlet and the noodle gun. A missing special look falls back to the
    // ordinary one.
    platform::TemplateRef meshRenderer;
    platform::TemplateRef meshRendererHandGun;
    platform::TemplateRef meshRendererHandGaunlet;
    platform::TemplateRef meshRendererNoodle;
    int healthValue = 100;  // the player's health while wearing it

    bool IsBoughtOutfit() const;
    void SetIsBoughtOutfit(bool bought) const;
    std::string TypeName() const { return OutfitTypeName(outfit); }

    static void Reflect(platform::RecordBuilder<Outfit>& r);
};

class OutfitData {
public:
    int defaultOutfit = 0;
    std::vector<Outfit> outfits;  // indexed by OutfitType value

    // Another outfit was put on (the player's OutfitManager listens).
    mutable platform::Notification<const Outfit*> OnSelectOutfit;

    // The stored selection. One outside the catalog (damaged preferences) reads as the default
    // outfit, which a fresh install wears, and the repair is stored.
    int SelectedOutfit() const;
    void SetSelectedOutfit(int type) const;
    // outfits[type], the last one past the end (the first below 0).
    const Outfit& GetOutfit(int type) const;
    const Outfit& GetOutfit(OutfitType type) const { return GetOutfit(static_cast<int>(type)); }
    const Outfit& GetSelectedOutfit() const;
    // Stores the selection and tells OnSelectOutfit.
    void SetOutfit(int type) const;
    // Marks it bought, then SetOutfit.
    void BuyOutfit(int type) const;

    // The shared catalog asset "OutfitData". A missing or broken asset is logged and gives a
    // one-outfit catalog, so play goes on.
    static std::shared_ptr<const OutfitData> Load();
    // Problems of authored data the loader cannot see: outfits out of order, health below 1,
    // a default outfit outside the list, an outfit without hands. Empty when fine.
    std::vector<std::string> Validate() const;

    static void Reflect(platform::RecordBuilder<OutfitData>& r);
    static constexpr const char* kSelectedOutfitKey = "SelectedOutfit";
};
