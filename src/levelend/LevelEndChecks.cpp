// Checks of the level end's content for `railshot --validate`.
#include "core/LevelData.h"
#include "levelend/HintData.h"
#include "platform/scene/ContentCheck.h"
#include "platform/storage/DataAssets.h"

// The win panel has no level-end chest and no level-end gun shop yet: a level that asks for
// one is refused rather than silently going without it.
RAILSHOT_PROJECT_CHECK(LevelEndBranches, buildList, report) {
    (void)buildList;
    auto data = platform::DataAssets::Read<LevelData>("LevelData", nullptr);
    if (!data) return;  // the catalog's own check reports it
    const std::string file = platform::DataAssets::Path("LevelData");
    for (size_t c = 0; c < data->_chapters.size(); ++c) {
        const ChapterInfo& ch = data->_chapters[c];
        for (size_t l = 0; l < ch._levels.size(); ++l) {
            const LevelInfo& level = ch._levels[l];
            const std::string where = "chapter " + std::to_string(c) + " level " +
                                      std::to_string(l) + " (" + level.levelName + ")";
            if (level.levelEndChest)
                report.ProblemIn(file, where +
                                           " asks for a level-end chest, which the game "
                                           "does not have yet");
            if (level.levelEndShop)
                report.ProblemIn(file, where +
                                           " asks for a level-end gun shop, which the game "
                                           "does not have yet");
        }
    }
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
