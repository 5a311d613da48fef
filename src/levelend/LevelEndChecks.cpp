// Checks of the level end's content for `railshot --validate`.
#include "core/LevelData.h"
#include "economy/GunShopData.h"
#include "economy/TryGunController.h"
#include "levelend/HintData.h"
#include "levelend/LevelEndChestController.h"
#include "levelend/LevelEndShopController.h"
#include "platform/scene/ContentCheck.h"
#include "platform/scene/World.h"
#include "platform/storage/DataAssets.h"

namespace {
// The catalog record of a campaign level scene, or null for any other scene.
const LevelInfo* CampaignLevel(const LevelData& data, int index) {
    if (index < data.firstLevel) return nullptr;
    const int offset = index - data.firstLevel;
    const int chapter = offset / LevelData::kLevelsPerChapter;
    const int level = offset % LevelData::kLevelsPerChapter;
    if (chapter >= data.GetChapterCount()) return nullptr;
    const ChapterInfo& ch = data._chapters[static_cast<size_t>(chapter)];
    if (level >= ch.GetLevelCount()) return nullptr;
    return &ch._levels[static_cast<size_t>(level)];
}
}  // namespace

// The level-end offers a record asks for must make sense: guns the shop sells, two different
// ones, discounts from 0 to 99 percent, no negative ad payment.
RAILSHOT_PROJECT_CHECK(LevelEndOffers, buildList, report) {
    (void)buildList;
    auto data = platform::DataAssets::Read<LevelData>("LevelData", nullptr);
    auto shop = platform::DataAssets::Read<GunShopData>("GunShopData", nullptr);
    if (!data || !shop) return;  // their own checks report it
    const std::string file = platform::DataAssets::Path("LevelData");
    for (size_t c = 0; c < data->_chapters.size(); ++c) {
        const ChapterInfo& ch = data->_chapters[c];
        for (size_t l = 0; l < ch._levels.size(); ++l) {
            const LevelInfo& level = ch._levels[l];
            const std::string where = "chapter " + std::to_string(c) + " level " +
                                      std::to_string(l) + " (" + level.levelName + ")";
            auto sold = [&](WeaponType type, const char* field) {
                if (shop->IndexOf(type) < 0)
                    report.ProblemIn(file, where + ": " + field + " " + WeaponTypeName(type) +
                                               " is not in the gun shop's list");
            };
            if (level.tryGun) sold(level.weaponType, "weaponType");
            if (!level.levelEndShop) continue;
            sold(level.weaponType1, "weaponType1");
            sold(level.weaponType2, "weaponType2");
            if (level.weaponType1 == level.weaponType2)
                report.ProblemIn(file, where + ": the level-end gun shop offers " +
                                           WeaponTypeName(level.weaponType1) + " twice");
            for (int discount : {level.disCount1, level.disCount2})
                if (discount < 0 || discount > 99)
                    report.ProblemIn(file, where + ": a discount of " + std::to_string(discount) +
                                               " percent; it must be 0 to 99");
            if (level.levelEndRwCount < 0)
                report.ProblemIn(file, where + ": levelEndRwCount is negative");
        }
    }
}

// A level scene whose record asks for the chest, the level-end gun shop or a lent gun holds
// the component that shows it.
RAILSHOT_SCENE_CHECK(LevelEndOfferPanels, world, index, report) {
    auto data = platform::DataAssets::Load<LevelData>("LevelData");
    const LevelInfo* level = data ? CampaignLevel(*data, index) : nullptr;
    if (!level) return;
    if (level->levelEndChest && world.FindObjectsOfType<LevelEndChestController>(true).empty())
        report.Problem(
            "the level asks for a level-end chest, the scene has no "
            "LevelEndChestController");
    if (level->levelEndShop && !level->levelEndChest &&
        world.FindObjectsOfType<LevelEndShopController>(true).empty())
        report.Problem(
            "the level asks for a level-end gun shop, the scene has no "
            "LevelEndShopController");
    if (level->tryGun && world.FindObjectsOfType<TryGunController>(true).empty())
        report.Problem("the level lends a gun, the scene has no TryGunController");
}

// The fail panel shows one of the hints: there must be some.
RAILSHOT_PROJECT_CHECK(HintList, buildList, report) {
    (void)buildList;
    std::string err;
    auto data = platform::DataAssets::Read<HintData>("HintData", &err);
    const std::string file = platform::DataAssets::Path("HintData");
    if (!data)
        report.ProblemIn(file, err);
    else if (data->_hints.empty())
        report.ProblemIn(file, "there are no hints");
}
