/*
 * Checks how stored progress and the level catalog together decide which scene is played next.
 * Most tests use a small catalog built in memory: they write progress to the preferences, call
 * CompletedLevel or a getter, and compare what is stored afterwards. The later ones read catalogs
 * as JSON, covering the shipped one, malformed text, a missing file and the validator that
 * compares a catalog with the build list. The asset root and the catalog cache are shared by the
 * whole process, so tests that redirect the root restore it before they assert.
 */
#include "core/LevelData.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "platform/scene/ContentCheck.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

using platform::PrefsStore;

namespace {

// Two chapters of five levels, the first level at build index 2; level l of chapter c has rank
// 10 * (c + 1) + l.
LevelData TwoChapters() {
    LevelData d;
    d.firstLevel = 2;
    for (int c = 0; c < 2; ++c) {
        ChapterInfo ch;
        ch.chapterName = "Chapter " + std::to_string(c);
        for (int l = 0; l < 5; ++l) {
            LevelInfo li;
            li.levelName = "L" + std::to_string(c) + std::to_string(l);
            // Ranks run from 10 to 14 and from 20 to 24, so no two levels share one and a change
            // in the total shows which level was credited.
            li.rank = 10 * (c + 1) + l;
            ch._levels.push_back(li);
        }
        d._chapters.push_back(ch);
    }
    return d;
}

// A snapshot of the five stored progress values. The initializers below are positional, with the
// level before the chapter, whereas the scene index cases put the chapter first.
struct Progress {
    int lastLevel, lastChapter, playedLevel, playedCinematic, totalRank;
    bool operator==(const Progress&) const = default;
};
// A key that was never stored reads as 0, so a snapshot cannot tell a missing key from a stored 0.
Progress Read() {
    return {PrefsStore::GetInt("LastLevel"), PrefsStore::GetInt("LastChapter"),
            PrefsStore::GetInt("PlayedLevel"), PrefsStore::GetInt("PlayedCinematicLevel"),
            PrefsStore::GetInt("TotalRank")};
}
void Write(const Progress& p) {
    PrefsStore::SetInt("LastLevel", p.lastLevel);
    PrefsStore::SetInt("LastChapter", p.lastChapter);
    PrefsStore::SetInt("PlayedLevel", p.playedLevel);
    PrefsStore::SetInt("PlayedCinematicLevel", p.playedCinematic);
    PrefsStore::SetInt("TotalRank", p.totalRank);
}
// Lets GoogleTest print both snapshots in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Progress& p) {
    return os << "{level " << p.lastLevel << ", chapter " << p.lastChapter << ", played "
              << p.playedLevel << ", cinematic " << p.playedCinematic << ", rank " << p.totalRank
              << "}";
}

}  // namespace

class LevelDataTest : public ::testing::Test {
protected:
    test::TestWorld tw;  // fresh preferences and captured log lines
    // Built anew for every test, so a test may change ranks or firstLevel without affecting the
    // others.
    LevelData data = TwoChapters();
};

TEST_F(LevelDataTest, SceneIndexOfProgress) {
    struct Case {
        int chapter, level, buildIndex;
    };
    // The index is firstLevel + 5 * chapter + level: chapter 1, level 3 gives 2 + 5 + 3 = 10.
    for (const Case& c : {Case{0, 0, 2}, Case{0, 4, 6}, Case{1, 0, 7}, Case{1, 3, 10}}) {
        PrefsStore::SetInt("LastChapter", c.chapter);
        PrefsStore::SetInt("LastLevel", c.level);
        EXPECT_EQ(data.GetLastSceneIndex(), c.buildIndex) << c.chapter << "/" << c.level;
        EXPECT_EQ(data.SceneIndexOf(c.chapter, c.level), c.buildIndex);
    }
}

TEST_F(LevelDataTest, FirstCompletionOnAFreshInstallOnlyMarksTheCinematic) {
    // With the cinematic not yet marked as played, completion sets that mark and stops. No level
    // is counted, no rank is added, and level 0 is still to be played.
    data.CompletedLevel();
    EXPECT_EQ(Read(), (Progress{0, 0, 0, 1, 0}));
    EXPECT_EQ(data.GetLastSceneIndex(), 2);  // chapter 0, level 0 comes next
    EXPECT_TRUE(tw.Logged("info: Last Level : 0"));
    EXPECT_TRUE(tw.Logged("info: Chapter Level : 0"));
}

TEST_F(LevelDataTest, LevelAdvance) {
    struct Case {
        const char* what;
        Progress before, after;
    };
    // Rank is credited for the level just played, before the position moves. In the first row
    // level 2 has rank 12, so 40 becomes 52; in the third, level 4 of chapter 1 has rank 24, so
    // 100 becomes 124. A stored level 7 is first taken as 4, which credits 14 and opens the next
    // chapter.
    const Case cases[] = {
        {"next level, rank of the level played", {2, 0, 7, 1, 40}, {3, 0, 8, 1, 52}},
        {"last level of a chapter opens the next", {4, 0, 4, 1, 0}, {0, 1, 5, 1, 14}},
        {"last level of the last chapter starts over", {4, 1, 9, 1, 100}, {0, 0, 10, 1, 124}},
        {"a level past the chapter's end counts as its last", {7, 0, 3, 1, 0}, {0, 1, 4, 1, 14}},
    };
    for (const Case& c : cases) {
        Write(c.before);
        data.CompletedLevel();
        EXPECT_EQ(Read(), c.after) << c.what;
    }
}

TEST_F(LevelDataTest, WrapAroundLogsBeforeAndAfter) {
    Write({4, 1, 9, 1, 0});
    // The whole log is compared below, so lines from before the call must be gone.
    tw.logs.clear();
    data.CompletedLevel();
    // The first pair is logged after the level went from 4 to 5 but before the wrap, hence a level
    // that does not exist. The second pair shows the position that is kept.
    EXPECT_EQ(tw.logs,
              (std::vector<std::string>{"info: Last Level : 5", "info: Chapter Level : 1",
                                        "info: Last Level : 0", "info: Chapter Level : 0"}));
}

TEST_F(LevelDataTest, ChapterSetterWrapsAndReadsStayInTheCatalog) {
    // Anything outside the catalog becomes chapter 0 rather than a remainder: 7 would give 1 if it
    // were taken modulo the two chapters.
    for (int value : {2, 7, -1}) {
        data.SetLastChapter(value);
        EXPECT_EQ(data.LastChapter(), 0) << value;
    }
    data.SetLastChapter(1);
    EXPECT_EQ(data.LastChapter(), 1);
    EXPECT_EQ(data.GetNextChapter().chapterName, "Chapter 0");
    data.SetLastChapter(0);
    EXPECT_EQ(data.GetNextChapter().chapterName, "Chapter 1");

    // Level lookups clamp to the nearest end, unlike chapters, which go back to the first.
    EXPECT_EQ(data._chapters[0].GetCurrentLevel(9).levelName, "L04");
    EXPECT_EQ(data._chapters[0].GetCurrentLevel(-3).levelName, "L00");
    // Damaged preferences: a chapter outside the catalog plays the first chapter.
    PrefsStore::SetInt("LastChapter", 5);
    PrefsStore::SetInt("LastLevel", 2);
    EXPECT_EQ(data.GetCurrentLevelInfo().levelName, "L02");
}

// Stored progress outside the catalog (a damaged file, a catalog with fewer chapters) must not
// lock the player out: it reads as the nearest level and the repair is stored.
TEST_F(LevelDataTest, StoredProgressOutsideTheCatalogIsRepairedAndStored) {
    struct Case {
        int chapter, level;
        int repairedChapter, repairedLevel;
    };
    // Chapter and level are repaired separately. A chapter outside 0 to 1 becomes 0 and keeps a
    // valid level, so {2, 3} turns into {0, 3}; a level outside 0 to 4 moves to the nearer end.
    // The 32-bit extremes would overflow if the index were computed before the repair.
    const Case cases[] = {
        {-5, 0, 0, 0},        {99, 0, 0, 0},
        {2, 3, 0, 3},         {INT32_MAX, 2, 0, 2},
        {INT32_MIN, 2, 0, 2}, {0, 99, 0, 4},
        {0, -5, 0, 0},        {1, INT32_MAX, 1, 4},
        {1, INT32_MIN, 1, 0}, {INT32_MIN, INT32_MAX, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + "/" + std::to_string(c.level));
        PrefsStore::SetInt("LastChapter", c.chapter);
        PrefsStore::SetInt("LastLevel", c.level);
        // This getter also writes: the repaired values are in the preferences once it returns.
        const int index = data.GetLastSceneIndex();
        EXPECT_EQ(index, data.SceneIndexOf(c.repairedChapter, c.repairedLevel));
        EXPECT_GE(index, 2);
        // Two chapters of five from index 2 end at 2 + 10 - 1 = 11.
        EXPECT_LE(index, 11) << "a scene of the build order";
        EXPECT_EQ(PrefsStore::GetInt("LastChapter"), c.repairedChapter) << "the repair is stored";
        EXPECT_EQ(PrefsStore::GetInt("LastLevel"), c.repairedLevel);
    }
    EXPECT_TRUE(tw.Logged("is not in the catalog; chapter 0 is played"));
}

// Counters that only grow stop at the 32-bit limit instead of wrapping negative.
TEST_F(LevelDataTest, CountersStopAtTheIntegerLimit) {
    data._chapters[0]._levels[2].rank = INT32_MAX;
    // Rank INT32_MAX is added to a total one below the limit, and the played counter is already at
    // it. Both stay at INT32_MAX, while the level still advances from 2 to 3.
    Write({2, 0, INT32_MAX, 1, INT32_MAX - 1});
    data.CompletedLevel();
    EXPECT_EQ(Read(), (Progress{3, 0, INT32_MAX, 1, INT32_MAX}));
    data._chapters[0]._levels[3].rank = INT32_MIN;
    Write({3, 0, 0, 1, INT32_MIN + 1});
    data.CompletedLevel();
    EXPECT_EQ(PrefsStore::GetInt("TotalRank"), INT32_MIN);
    data.firstLevel = INT32_MAX;
    EXPECT_EQ(data.SceneIndexOf(INT32_MAX, INT32_MAX), INT32_MAX);
    // The expected value is -1. The chapter and level part stops at INT32_MIN before firstLevel is
    // added; clamping only the final sum would give INT32_MIN instead.
    EXPECT_EQ(data.SceneIndexOf(INT32_MIN, INT32_MIN), INT32_MIN + INT32_MAX);
}

TEST_F(LevelDataTest, LevelInfoAsText) {
    LevelInfo li;
    li.levelName = "Main Street";
    li.gold = 120;
    li.diamond = 1;
    li.rank = 12;
    // The match is exact, including the space before each line break and none after the last
    // value.
    EXPECT_EQ(li.ToString(),
              "Level Name    : Main Street \nGold          : 120 \nDiamond       : 1 \n"
              "Rank          : 12");
}

TEST_F(LevelDataTest, AuthoredCatalog) {
    LevelData::ClearCache();
    auto d = LevelData::Load();
    EXPECT_EQ(d->firstLevel, 2);
    ASSERT_EQ(d->GetChapterCount(), 8);
    EXPECT_EQ(LevelData::Load(), d);  // shared, read once
    // Eight chapters of five, each named, paying more and counting more rank as the campaign
    // goes on.
    int lastGold = 0, lastRank = 0;
    std::set<std::string> names;
    for (const ChapterInfo& c : d->_chapters) {
        SCOPED_TRACE(c.chapterName);
        ASSERT_EQ(c.GetLevelCount(), 5);
        EXPECT_FALSE(c.chapterName.empty());
        EXPECT_TRUE(names.insert(c.chapterName).second);
        int gold = 0, rank = 0;
        for (const LevelInfo& l : c._levels) {
            EXPECT_FALSE(l.levelName.empty());
            gold += l.gold;
            rank += l.rank;
        }
        // Sums are compared between chapters, so single levels within a chapter may pay less than
        // the one before. The first chapter must pay more than 0.
        EXPECT_GT(gold, lastGold);
        EXPECT_GT(rank, lastRank);
        lastGold = gold;
        lastRank = rank;
    }
    // Member names and numbers both name guns.
    const LevelInfo& l1 = d->_chapters[0]._levels[1];
    EXPECT_TRUE(l1.tryGun);
    EXPECT_EQ(l1.weaponType, WeaponType::Shotgun);
    EXPECT_EQ(WeaponTypeName(WeaponType::AK47), "AK47");
}

TEST_F(LevelDataTest, BadCatalogFiles) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Broken JSON is located by line, while a wrong type, an unknown field or an unknown
    // enumeration name is located by its path. A misspelled key such as "golds" is therefore an
    // error and is not skipped.
    const Case cases[] = {
        {R"({"firstLevel": 2, "_chapters": [)", "line 1"},
        {R"({"firstLevel": "two"})", "/firstLevel: expected an integer"},
        {R"({"_chapters": [{"_levels": [{"levelName": "A", "golds": 3}]}]})",
         "/_chapters/0/_levels/0/golds: expected one of the fields"},
        {R"({"_chapters": [{"_levels": [{"weaponType": "Bazooka"}]}]})",
         "/_chapters/0/_levels/0/weaponType: expected an enumeration member"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(LevelData::Parse(c.text, "LevelData.json", &error), nullptr) << c.text;
        EXPECT_NE(error.find("LevelData.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(LevelDataTest, MissingCatalogIsAnErrorNotACrash) {
    const std::string root = platform::Assets::Root();
    platform::Assets::SetRoot(test::ScratchDir("core_no_catalog"));
    LevelData::ClearCache();
    auto d = LevelData::Load();
    platform::Assets::SetRoot(root);
    // Drops the empty catalog that was loaded from the scratch directory, so a later Load reads
    // the real one. The test keeps using its own d.
    LevelData::ClearCache();
    EXPECT_TRUE(tw.Logged("error: LevelData:"));
    EXPECT_EQ(d->GetChapterCount(), 0);
    EXPECT_EQ(d->GetCurrentLevelInfo().rank, 0);
    Write({0, 0, 0, 1, 0});
    d->CompletedLevel();
    // With no chapters, completion still counts the level as played, but it adds no rank and the
    // position stays at 0/0.
    EXPECT_EQ(Read(), (Progress{0, 0, 1, 1, 0}));
}

TEST_F(LevelDataTest, ValidatorFindsCatalogsThatDoNotFitTheBuildOrder) {
    const platform::ContentChecks::Named* check = nullptr;
    for (const auto& c : platform::ContentChecks::All())
        if (c.name == "LevelCatalog") check = &c;
    ASSERT_NE(check, nullptr);
    // Seven scenes have indices 0 to 6, so one chapter of five starting at 2 fills the list
    // exactly.
    const std::vector<std::string> sevenScenes(7, "Scene.json");
    // Writes the catalog under a temporary asset root, runs the check on it and returns the joined
    // messages; an empty string means that no problem was reported.
    auto problems = [&](const std::string& catalog) {
        const std::string root = platform::Assets::Root();
        const std::string dir = test::ScratchDir("core_catalog_check");
        std::filesystem::create_directories(dir + "/data");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the check reads it.
        std::ofstream(dir + "/data/LevelData.json") << catalog;
        platform::Assets::SetRoot(dir);
        platform::ContentReport report("project");
        check->project(sevenScenes, report);
        platform::Assets::SetRoot(root);
        std::string all;
        for (auto& p : report.Problems()) all += p.message + "\n";
        return all;
    };
    const std::string five = R"([{}, {}, {}, {}, {}])";
    EXPECT_EQ(problems(R"({"firstLevel": 2, "_chapters": [{"_levels": )" + five + "}]}"), "");
    // Scene indices advance by five per chapter, so a sixth level would share its index with the
    // first level of the next chapter.
    EXPECT_NE(problems(R"({"firstLevel": 2, "_chapters": [{"_levels": [{}, {}, {}, {}, {}, {}]}]})")
                  .find("only 5 fit"),
              std::string::npos);
    // Starting at 3, the fifth level needs index 3 + 4 = 7, one past the last scene.
    EXPECT_NE(problems(R"({"firstLevel": 3, "_chapters": [{"_levels": )" + five + "}]}")
                  .find("needs scene 7, but the build list has 7"),
              std::string::npos);
    // Index 1 exists in the build list, so this is reported for the value of firstLevel itself and
    // not for a lack of scenes.
    EXPECT_NE(
        problems(R"({"firstLevel": 1, "_chapters": [{"_levels": [{}]}]})").find("firstLevel 1"),
        std::string::npos);
    EXPECT_NE(problems(R"({"firstLevel": 2, "_chapters": [{"_levels": [{"gold": "x"}]}]})")
                  .find("/_chapters/0/_levels/0/gold"),
              std::string::npos);
}
