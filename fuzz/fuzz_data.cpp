// The data assets: any bytes are read as the level catalog, the weapon catalog, the outfit
// catalog and shop list, the mission catalog, an animation controller and a timeline, and what
// reads is checked as the validator would. Bad data may be refused, with a message naming the
// file; it may never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/LevelData.h"
#include "missions/MissionData.h"
#include "outfits/OutfitData.h"
#include "outfits/OutfitShopData.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Timeline.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/Prefs.h"
#include "weapons/WeaponData.h"

namespace {
void Refused(const std::string& error) {
    if (error.find("fuzz.json") == std::string::npos || error.find('\n') != std::string::npos)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetPrintLevel(platform::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;

    if (auto levels = LevelData::Parse(text, "fuzz.json", &error)) {
        // Whatever the catalog holds, the progress through it stays inside it.
        platform::PrefsStore::ResetForTests();
        platform::PrefsStore::SetInt("PlayedCinematicLevel", 1);
        for (int i = 0; i < 3; ++i) {
            (void)levels->GetCurrentLevelInfo().ToString();
            (void)levels->GetNextChapter();
            (void)levels->GetLastSceneIndex();
            levels->CompletedLevel();
        }
    } else {
        Refused(error);
    }

    error.clear();
    nlohmann::json doc;
    if (platform::ParseJson(text, "fuzz.json", &doc, &error)) {
        WeaponData weapons;
        platform::ReadContext ctx;
        ctx.file = "fuzz.json";
        ctx.resolveTemplate = [](std::string_view n) {
            return platform::TemplateAsset::Load(n, nullptr);
        };
        if (platform::FieldCodec<WeaponData>::Read(doc, weapons, ctx)) {
            (void)weapons.Validate();
            platform::PrefsStore::ResetForTests();
            const Weapon& w = weapons.GetSelectedWeapon();
            (void)w.DamageHead();
            (void)w.NextWeaponInfo();
            w.SetUpgradeLevel(w.UpgradeLevel() + 1);
            (void)weapons.GetWeapon(static_cast<int>(size));
        } else {
            Refused(ctx.error);
        }
    } else {
        Refused(error);
    }

    error.clear();
    if (platform::ParseJson(text, "fuzz.json", &doc, &error)) {
        platform::ReadContext ctx;
        ctx.file = "fuzz.json";
        ctx.resolveTemplate = [](std::string_view n) {
            return platform::TemplateAsset::Load(n, nullptr);
        };
        OutfitData outfits;
        if (platform::FieldCodec<OutfitData>::Read(doc, outfits, ctx)) {
            (void)outfits.Validate();
            // Whatever the catalog and the stored selection hold, the worn outfit is one of it.
            platform::PrefsStore::ResetForTests();
            platform::PrefsStore::SetInt("SelectedOutfit", static_cast<int>(size) - 3);
            const Outfit& worn = outfits.GetSelectedOutfit();
            if (!outfits.outfits.empty() &&
                (&worn < &outfits.outfits.front() || &worn > &outfits.outfits.back()))
                std::abort();
        } else {
            Refused(ctx.error);
        }
        OutfitShopData shop;
        platform::ReadContext shopCtx;
        shopCtx.file = "fuzz.json";
        if (platform::FieldCodec<OutfitShopData>::Read(doc, shop, shopCtx)) {
            (void)shop.Validate(static_cast<int>(outfits.outfits.size()));
            for (const OutfitShopModel& m : shop.outfits)
                for (const BuyModel& b : m.buyTypes)
                    if (b.Price() < 0) std::abort();  // a price never pays the buyer
        } else {
            Refused(shopCtx.error);
        }
    } else {
        Refused(error);
    }

    error.clear();
    doc = nlohmann::json();
    if (platform::ParseJson(text, "fuzz.json", &doc, &error)) {
        MissionData missions;
        platform::ReadContext ctx;
        ctx.file = "fuzz.json";
        if (platform::FieldCodec<MissionData>::Read(doc, missions, ctx)) {
            // Whatever the catalog holds, the stored progress stays inside it.
            platform::PrefsStore::ResetForTests();
            for (int i = -1; i <= missions.GetLevelsCount(); ++i) {
                missions.SetPlayingLevel(i);
                const MissionModel& m = missions.GetMissionInfo(missions.PlayingLevel());
                (void)m.GetGold();
                (void)m.GetDiamond();
                (void)missions.GetSprite(i);
                missions.CompletedMissionLevel(static_cast<int>(size), i);
                if (missions.PlayedLevel() >= missions.GetLevelsCount()) std::abort();
            }
        } else {
            Refused(ctx.error);
        }
    }

    error.clear();
    if (!platform::AnimatorController::Parse(text, "fuzz.json", &error)) Refused(error);
    error.clear();
    if (!platform::TimelineAsset::Parse(text, "fuzz.json", &error)) Refused(error);
    return 0;
}
