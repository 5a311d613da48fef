#pragma once
// The level catalog (the data asset "LevelData", assets/data/LevelData.json) and the player's
// position in it, kept in the preferences store:
//   "LastLevel"            level index inside the current chapter
//   "LastChapter"          current chapter (the setter stores 0 for a value past the catalog)
//   "PlayedLevel"          campaign levels completed, never reset
//   "PlayedCinematicLevel" 1 once the first-run cinematic level was completed
//   "TotalRank"            rank points collected
// The level at chapter c, index l is the scene with build index firstLevel + 5 * c + l; the
// first-run cinematic level is build index 1.
#include <memory>
#include <string>
#include <vector>

#include "core/WeaponType.h"
#include "platform/scene/Record.h"

struct LevelInfo {
    std::string levelName;
    int gold = 0;
    int diamond = 0;
    int rank = 0;
    bool tryGun = false;
    WeaponType weaponType = WeaponType::Revolver;
    bool levelEndShop = false;
    WeaponType weaponType1 = WeaponType::Revolver;
    int disCount1 = 0;
    WeaponType weaponType2 = WeaponType::Revolver;
    int disCount2 = 0;
    int levelEndRwCount = 0;
    bool levelEndChest = false;

    // "Level Name    : <name> \nGold          : <gold> \nDiamond       : <d> \nRank          : <r>"
    std::string ToString() const;

    static void Reflect(platform::RecordBuilder<LevelInfo>& r);
};

struct ChapterInfo {
    std::string chapterName;
    std::string chapterBG;    // the menu's picture of the chapter: a UI template name
    std::string chapterIcon;  // the menu's emblem of the chapter: a UI template name
    std::vector<LevelInfo> _levels;

    // The level at min(i, count - 1); an index before the start gives the first level, and a
    // chapter without levels gives an empty record.
    const LevelInfo& GetCurrentLevel(int i) const;
    int GetLevelCount() const { return static_cast<int>(_levels.size()); }

    static void Reflect(platform::RecordBuilder<ChapterInfo>& r);
};

class LevelData {
public:
    int firstLevel = 2;
    std::vector<ChapterInfo> _chapters;

    static constexpr int kLevelsPerChapter = 5;
    static constexpr int kCinematicSceneIndex = 1;
    static constexpr const char* kLastLevelKey = "LastLevel";
    static constexpr const char* kLastChapterKey = "LastChapter";
    static constexpr const char* kPlayedLevelKey = "PlayedLevel";
    static constexpr const char* kPlayedCinematicLevelKey = "PlayedCinematicLevel";
    static constexpr const char* kTotalRankKey = "TotalRank";

    // The catalog asset, read once and shared by every component that asks for it. A missing
    // or broken file is logged as an error and gives an empty catalog (no chapters).
    static std::shared_ptr<const LevelData> Load();
    // Reads a catalog from JSON text; nullptr with "<file>: <path>: expected ..." on bad data.
    static std::shared_ptr<LevelData> Parse(const std::string& text, const std::string& file,
                                            std::string* error);
    // Forgets the shared catalog and every cached data asset (tests that change the asset
    // root).
    static void ClearCache();

    // Progress (the preferences keys above). A stored chapter outside the catalog reads as
    // chapter 0 and a stored level outside its chapter as the nearest level of it; the repaired
    // value is stored.
    int LastLevel() const;
    void SetLastLevel(int value) const;
    int LastChapter() const;
    // A value not below the chapter count (or below 0) stores 0.
    void SetLastChapter(int value) const;
    int PlayedLevel() const;
    void SetPlayedLevel(int value) const;

    int GetChapterCount() const { return static_cast<int>(_chapters.size()); }
    // The chapter at "LastChapter" (an empty chapter when the catalog has none).
    const ChapterInfo& GetCurrentChapter() const;
    const LevelInfo& GetCurrentLevelInfo() const;
    // The chapter after the current one, chapter 0 after the last.
    const ChapterInfo& GetNextChapter() const;
    // "LastLevel" + "LastChapter" * 5 + firstLevel.
    int GetLastSceneIndex() const;
    // Build index of the scene of chapter c, level l (at the 32-bit limits for absurd values).
    int SceneIndexOf(int chapter, int level) const;
    // The level advance: the first call of a fresh install only marks the cinematic level as
    // played; later calls add the level's rank, move to the next level and wrap to the next
    // chapter (to chapter 0 after the last one).
    void CompletedLevel() const;

    static void Reflect(platform::RecordBuilder<LevelData>& r);
};
