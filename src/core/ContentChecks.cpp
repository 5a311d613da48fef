// Checks of the game core's content for `railshot --validate`.
#include "platform/scene/ContentCheck.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelData.h"
#include "core/MainMenuOpened.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/World.h"
#include "platform/storage/DataAssets.h"

// The catalog against the build order: every level has its scene, five scenes per chapter
// from firstLevel on, after the start-up scene (0) and the cinematic scene (1).
RAILSHOT_PROJECT_CHECK(LevelCatalog, buildList, report) {
    std::string err;
    auto data = platform::DataAssets::Read<LevelData>("LevelData", &err);
    const std::string file = platform::DataAssets::Path("LevelData");
    if (!data) {
        report.ProblemIn(file, err);
        return;
    }
    const int scenes = static_cast<int>(buildList.size());
    if (scenes <= LevelData::kCinematicSceneIndex)
        report.ProblemIn(file, "the build list has no cinematic scene at index 1");
    if (data->firstLevel <= LevelData::kCinematicSceneIndex)
        report.ProblemIn(file, "firstLevel " + std::to_string(data->firstLevel) +
                                   " falls on the start-up or cinematic scene");
    if (data->_chapters.empty()) report.ProblemIn(file, "there are no chapters");
    for (int c = 0; c < data->GetChapterCount(); ++c) {
        const ChapterInfo& ch = data->_chapters[static_cast<size_t>(c)];
        const std::string where = "chapter " + std::to_string(c) + " (" + ch.chapterName + ")";
        if (ch._levels.empty()) report.ProblemIn(file, where + " has no levels");
        if (ch.GetLevelCount() > LevelData::kLevelsPerChapter)
            report.ProblemIn(file, where + " has " + std::to_string(ch.GetLevelCount()) +
                                       " levels; only 5 fit before the next chapter's scenes");
        // A chapter shorter than five is still being filled: its scenes come with its other
        // levels, so where they will sit in the build order is not known yet.
        if (ch.GetLevelCount() < LevelData::kLevelsPerChapter) continue;
        for (int l = 0; l < ch.GetLevelCount(); ++l) {
            const int index = data->SceneIndexOf(c, l);
            if (index >= scenes)
                report.ProblemIn(file, where + " level " + std::to_string(l) + " needs scene " +
                                           std::to_string(index) + ", but the build list has " +
                                           std::to_string(scenes));
        }
    }
}

// One GameManager runs a scene's flow: with two, the last one made takes over the level's
// shared state and the other still reacts to taps and wins. Any scene.
RAILSHOT_SCENE_CHECK(OneGameManager, world, index, report) {
    auto managers = world.FindObjectsOfType<GameManager>(true);
    // In the order they were written: the second one written is the one reported.
    auto written = [](const GameManager* gm) {
        // The numbers of its JSON path ("/objects/5/components/0" gives 5, 0).
        std::vector<long> at;
        const auto* o = platform::ContentOrigins::Find(gm);
        bool inNumber = false;
        for (char c : o ? o->jsonPath : std::string()) {
            const bool digit = c >= '0' && c <= '9';
            if (digit && !inNumber) at.push_back(0);
            if (digit) at.back() = std::min(at.back() * 10 + (c - '0'), 1000000000L);
            inNumber = digit;
        }
        return at;
    };
    std::stable_sort(
        managers.begin(), managers.end(),
        [&](const GameManager* a, const GameManager* b) { return written(a) < written(b); });
    for (size_t i = 1; i < managers.size(); ++i) {
        std::string first = "'" + managers[0]->GetObject()->Path() + "'";
        if (const auto* o = platform::ContentOrigins::Find(managers[0]))
            first += " (" + o->file + ": " + o->jsonPath + ")";
        report.Problem(managers[i], "a second GameManager; the scene's first one is on " + first);
    }
}

// A campaign level scene holds one GameManager with its transition overlay, and something
// that tells it the start menu is open; without them the level never starts or never ends.
RAILSHOT_SCENE_CHECK(LevelSceneFlow, world, index, report) {
    auto data = platform::DataAssets::Load<LevelData>("LevelData");
    if (!data || index < data->firstLevel) return;
    const int offset = index - data->firstLevel;
    const int chapter = offset / LevelData::kLevelsPerChapter;
    const int level = offset % LevelData::kLevelsPerChapter;
    if (chapter >= data->GetChapterCount() ||
        level >= data->_chapters[static_cast<size_t>(chapter)].GetLevelCount())
        return;  // not a campaign level (a mission scene)
    auto managers = world.FindObjectsOfType<GameManager>(true);
    if (managers.empty()) {
        report.Problem("a level scene needs a GameManager, it has none");
        return;
    }
    GameManager* gm = managers[0];
    if (!gm->loadLevelAnim)
        report.Problem(gm->GetObject(), "loadLevelAnim (the transition overlay) is not set");
    else if (const auto* c = gm->loadLevelAnim->Controller(); !c || c->FindParameter("Start") < 0)
        report.Problem(gm->loadLevelAnim->GetObject(),
                       "the transition overlay's controller has no trigger \"Start\"");
    if (world.FindObjectsOfType<MainMenuOpened>(true).empty())
        report.Problem("no MainMenuOpened: nothing tells the GameManager the start menu is up");
}
