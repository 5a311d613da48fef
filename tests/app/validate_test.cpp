// railshot --validate over damaged copies of the real content: each fault is reported with its
// file and JSON path, and none of them ends the validator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Validator.h"
#include "core/LevelData.h"
#include "support/CoreTestData.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, true, /*ignore_comments=*/true);
}
void WriteJson(const std::string& path, const json& j) {
    std::ofstream(path) << j.dump(1);
}

// Index of the first element of `list` whose `key` is `value`.
size_t IndexOf(const json& list, const char* key, const std::string& value) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].value(key, "") == value) return i;
    ADD_FAILURE() << "no " << key << " " << value;
    return 0;
}

class Validate : public ::testing::Test {
protected:
    std::string root = test::ScratchDir("validate") + "/assets";
    void SetUp() override {
        fs::copy(fs::path(RAILSHOT_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
    }
    void TearDown() override { LevelData::ClearCache(); }
    std::string Asset(const std::string& relative) const { return root + "/" + relative; }
    // The problems, printed as the validator prints them.
    std::string Run(int* code) {
        test::UseAssetRoot use(root);
        LevelData::ClearCache();
        testing::internal::CaptureStdout();
        *code = app::RunValidation();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(Validate, TheContentAsItIsHasNoProblem) {
    int code = -1;
    const std::string out = Run(&code);
    EXPECT_EQ(code, 0) << out;
    // Every scene of the build list is checked.
    std::ifstream list(Asset("scenes/build.json"));
    const auto scenes = nlohmann::json::parse(list, nullptr, true, true)["scenes"].size();
    EXPECT_NE(out.find(std::to_string(scenes) + " scenes checked, 0 problems"), std::string::npos)
        << out;
}

TEST_F(Validate, EachFaultIsReportedWithItsFileAndJsonPath) {
    // A gun without its shot sound object, in the player rig every level uses.
    json player = ReadJson(Asset("templates/player/Player.json"));
    const size_t gun = IndexOf(player["components"], "type", "WeaponController");
    player["components"][gun].erase("shootSFX");
    WriteJson(Asset("templates/player/Player.json"), player);
    // Two GameManagers in the first level.
    json level1 = ReadJson(Asset("scenes/Chapter1_Level1.json"));
    level1["objects"].push_back({{"name", "Spare"}, {"components", {{{"type", "GameManager"}}}}});
    const size_t spare = level1["objects"].size() - 1;
    WriteJson(Asset("scenes/Chapter1_Level1.json"), level1);
    // The dynamite counter names an object without a label.
    json level2 = ReadJson(Asset("scenes/Chapter1_Level2.json"));
    const size_t rig = IndexOf(level2["objects"], "template", "levels/Chapter1_Level2");
    level2["objects"][rig]["overrides"]["Player:WeaponController"]["dynamiteText"] =
        "UI/InGameUI/DynamiteCount";
    WriteJson(Asset("scenes/Chapter1_Level2.json"), level2);
    // A number no double holds.
    std::string level3;
    {
        std::ifstream in(Asset("scenes/Chapter1_Level3.json"));
        std::stringstream ss;
        ss << in.rdbuf();
        level3 = ss.str();
    }
    const size_t sun = IndexOf(json::parse(level3)["objects"], "name", "Sun");
    json parsed = json::parse(level3);
    parsed["objects"][sun]["rotation"][1] = 12345.5;
    level3 = parsed.dump(1);
    level3.replace(level3.find("12345.5"), 7, "1e999");
    std::ofstream(Asset("scenes/Chapter1_Level3.json")) << level3;
    // Gun values that cannot work.
    json weapons = ReadJson(Asset("data/WeaponData.json"));
    weapons["weapons"][3]["_weaponInfos"][0]["bulletCount"] = 0;
    weapons["weapons"][4]["reloadTime"] = -1;
    WriteJson(Asset("data/WeaponData.json"), weapons);

    int code = -1;
    const std::string out = Run(&code);
    EXPECT_EQ(code, 1);
    auto expect = [&](const std::string& line) {
        EXPECT_NE(out.find(line), std::string::npos) << "missing: " << line << "\n" << out;
    };
    expect(Asset("templates/player/Player.json") + ": /components/" + std::to_string(gun) +
           " (Level/Player): WeaponController has no shootSFX");
    expect(Asset("scenes/Chapter1_Level1.json") + ": /objects/" + std::to_string(spare) +
           "/components/0 (Spare): a second GameManager; the scene's first one is on "
           "'GameManager' (" +
           Asset("scenes/Chapter1_Level1.json") + ": /objects/1/components/0)");
    expect(Asset("scenes/Chapter1_Level2.json") + ": /objects/" + std::to_string(rig) +
           "/overrides/Player:WeaponController/dynamiteText: expected an object with a Text "
           "component, but 'UI/InGameUI/DynamiteCount' has none");
    expect(Asset("scenes/Chapter1_Level3.json") + ": /objects/" + std::to_string(sun) +
           "/rotation/1: expected a number within range, got 1e999");
    expect(Asset("data/WeaponData.json") +
           ": /weapons/3/_weaponInfos/0/bulletCount: expected a magazine of at least 1, got 0 "
           "(Shotgun)");
    expect(Asset("data/WeaponData.json") +
           ": /weapons/4/reloadTime: expected seconds >= 0, got -1 (Thompson)");
    EXPECT_EQ(out.find("\n" + Asset("scenes/Chapter1_Level2.json") + ": " +
                       Asset("scenes/Chapter1_Level2.json")),
              std::string::npos)
        << "the file is named once:\n"
        << out;
}

TEST_F(Validate, ALessonWiredWrongIsReported) {
    // The first level's lesson starts the level itself, but the level is no longer held.
    json level1 = ReadJson(Asset("scenes/Chapter1_Level1.json"));
    level1["objects"][1]["components"][0].erase("stopPlayableAtStart");
    WriteJson(Asset("scenes/Chapter1_Level1.json"), level1);
    // The dynamite lesson lost one of the enemies it makes harmless.
    json level4 = ReadJson(Asset("scenes/Chapter1_Level4.json"));
    const size_t lesson = IndexOf(level4["objects"], "name", "DynamiteLesson");
    level4["objects"][lesson]["components"][0].erase("enemy2");
    WriteJson(Asset("scenes/Chapter1_Level4.json"), level4);
    int code = -1;
    const std::string out = Run(&code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("the GameManager needs stopPlayableAtStart"), std::string::npos) << out;
    EXPECT_NE(
        out.find(Asset("scenes/Chapter1_Level4.json") + ": /objects/" + std::to_string(lesson) +
                 "/components/0 (DynamiteLesson): the dynamite lesson needs the two enemies"),
        std::string::npos)
        << out;
}

}  // namespace

// The mission catalog: a scene the build list lacks, a name two missions share (their stars
// would be one key), and more difficulty stars than the pop-up shows.
TEST_F(Validate, MissionCatalogFaultsAreReported) {
    json missions = ReadJson(Asset("data/MissionData.json"));
    missions["_levels"][3]["sceneName"] = "Mission_Nowhere";
    missions["_levels"][5]["name"] = missions["_levels"][1]["name"];
    missions["_levels"][7]["difficulty"] = 6;
    WriteJson(Asset("data/MissionData.json"), missions);
    int code = -1;
    const std::string out = Run(&code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("its scene 'Mission_Nowhere' is not in the build list"), std::string::npos)
        << out;
    EXPECT_NE(out.find("the name is also mission 1's"), std::string::npos) << out;
    EXPECT_NE(out.find("a mission has 6 difficulty stars, the pop-up shows 5"), std::string::npos)
        << out;
}
