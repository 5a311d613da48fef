/*
 * Turns a build index into a chapter and level, falling back to the stored progress.
 */
#include "menu/MenuPlace.h"

#include "platform/scene/World.h"

MenuPlace MenuPlace::Of(const LevelData& data, int sceneIndex) {
    const int offset = sceneIndex - data.firstLevel;
    // If kLevelsPerChapter were 5, offset 7 would give chapter 1, level 2. The sign is tested
    // first because -1 / 5 truncates to 0 and would pass as chapter 0.
    const int chapter = offset >= 0 ? offset / LevelData::kLevelsPerChapter : -1;
    if (offset >= 0 && chapter < data.GetChapterCount()) {
        const int level = offset % LevelData::kLevelsPerChapter;
        if (level < data._chapters[static_cast<size_t>(chapter)].GetLevelCount())
            return {chapter, level};
    }
    return {data.LastChapter(), data.LastLevel()};
}

MenuPlace MenuPlace::Current(const LevelData& data) {
    const platform::World* world = platform::World::Current();
    return Of(data, world ? world->ActiveSceneIndex() : -1);
}
