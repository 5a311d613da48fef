#pragma once
// Where in the campaign the menu stands: the chapter and level of the running scene when it is
// one of the catalog's campaign scenes (so the names and boxes always describe the level behind
// the menu), else the stored progress ("LastChapter", "LastLevel").
#include "core/LevelData.h"

struct MenuPlace {
    int chapter = 0;
    int level = 0;

    static MenuPlace Of(const LevelData& data, int sceneIndex);
    // The running scene's place.
    static MenuPlace Current(const LevelData& data);
};
