// The boss arenas as content: each is fought in its chapter's place, and every level's menu
// banner names the level the catalog and the chapter map call it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path kRoot = RAILSHOT_SOURCE_DIR;

nlohmann::json Read(const std::filesystem::path& rel) {
    std::ifstream in(kRoot / rel);
    std::stringstream text;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
        text << line << '\n';
    }
    return nlohmann::json::parse(text.str());
}

std::string LevelName(int chapter, int level) {
    return "Chapter" + std::to_string(chapter) + "_Level" + std::to_string(level);
}

const nlohmann::json* Named(const nlohmann::json& list, const std::string& name) {
    for (const auto& o : list)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// The template a set names for one of its children ("Ground", "Sky"), searched one level down.
std::string ChildTemplate(const nlohmann::json& level, const std::string& name) {
    for (const auto& c : level["children"]) {
        if (c.value("name", "") == name) return c.value("template", "");
        if (c.value("name", "") != "Set") continue;
        const auto set = Read("assets/templates/" + c.value("template", "") + ".json");
        if (const auto* o = Named(set["children"], name)) return o->value("template", "");
    }
    return "";
}

// The boss levels were once shown as "LEVEL 5" whatever their chapter: the banner counts from
// chapter one's first level and names the level as the catalog does.
TEST(Arenas, EveryBannerShowsTheLevelsPlaceAndCatalogName) {
    const auto catalog = Read("assets/data/LevelData.json");
    const auto& chapters = catalog["_chapters"];
    ASSERT_EQ(chapters.size(), 8u);
    for (int c = 1; c <= 8; ++c) {
        const auto& levels = chapters[c - 1]["_levels"];
        ASSERT_EQ(levels.size(), 5u);
        for (int l = 1; l <= 5; ++l) {
            SCOPED_TRACE(LevelName(c, l));
            const auto scene = Read("assets/scenes/" + LevelName(c, l) + ".json");
            const auto* ui = Named(scene["objects"], "UI");
            ASSERT_NE(ui, nullptr);
            const auto& o = (*ui)["overrides"];
            EXPECT_EQ(o["MainMenu/Banner/LevelNumber:Text"]["text"],
                      "<b>LEVEL " + std::to_string((c - 1) * 5 + l) + "</b>");
            EXPECT_EQ(o["MainMenu/Banner/LevelName:Text"]["text"],
                      "<b>" + levels[l - 1]["levelName"].get<std::string>() + "</b>");
        }
    }
}

// A boss arena looks like the rest of its chapter: the same ground, sky, sun and music as
// the chapter's first level.
TEST(Arenas, EachArenaIsDressedInItsChaptersSetting) {
    for (int c = 2; c <= 8; ++c) {
        SCOPED_TRACE(LevelName(c, 5));
        const auto first = Read("assets/templates/levels/" + LevelName(c, 1) + ".json");
        const auto arena = Read("assets/templates/levels/" + LevelName(c, 5) + ".json");
        for (const char* part : {"Ground", "Sky"}) {
            EXPECT_FALSE(ChildTemplate(first, part).empty()) << part;
            EXPECT_EQ(ChildTemplate(arena, part), ChildTemplate(first, part)) << part;
        }
        const auto firstScene = Read("assets/scenes/" + LevelName(c, 1) + ".json");
        const auto arenaScene = Read("assets/scenes/" + LevelName(c, 5) + ".json");
        for (const char* object : {"Music", "Sun"}) {
            const auto* a = Named(arenaScene["objects"], object);
            const auto* f = Named(firstScene["objects"], object);
            ASSERT_TRUE(a && f) << object;
            EXPECT_EQ(a->at("components"), f->at("components")) << object;
            EXPECT_EQ(a->value("rotation", nlohmann::json()),
                      f->value("rotation", nlohmann::json()))
                << object;
        }
    }
}

}  // namespace
