// The campaign as content: its generated levels are what their descriptions say, and the
// enemies grow tougher chapter by chapter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path kRoot = RAILSHOT_SOURCE_DIR;

// A template file without its comment lines.
nlohmann::json ReadTemplate(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, 2, "//") != 0) text << line << "\n";
    }
    return nlohmann::json::parse(text.str());
}

// A hand edit of a generated file, or a description changed without running the generator,
// would be lost at the next run: the files must match their descriptions.
TEST(Campaign, GeneratedFilesMatchTheirDescriptions) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const std::string cmd = "python3 " + (kRoot / "tools/levels/generate.py").string() + " --check";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The mean health and damage of each chapter's enemies (levels one to four; the fifth is
// the boss's) rise from each chapter to the next.
TEST(Campaign, EnemiesGrowTougherChapterByChapter) {
    struct Sum {
        double health = 0, damage = 0;
        int count = 0;
    };
    std::map<int, Sum> chapters;
    for (int c = 2; c <= 8; ++c) {
        for (int l = 1; l <= 4; ++l) {
            const auto path =
                kRoot / "assets/templates/levels" /
                ("Chapter" + std::to_string(c) + "_Level" + std::to_string(l) + ".json");
            SCOPED_TRACE(path.string());
            const nlohmann::json level = ReadTemplate(path);
            int areas = 0;
            for (const auto& child : level["children"]) {
                if (child.value("template", "") == "level/StopArea") ++areas;
                if (child.value("template", "") != "level/EnemyGroup") continue;
                for (const auto& enemy : child["children"]) {
                    const auto& stats = enemy["overrides"]["EnemyStats"];
                    chapters[c].health += stats["health"].get<double>();
                    chapters[c].damage += stats["damage"].get<double>();
                    ++chapters[c].count;
                }
            }
            EXPECT_GE(areas, 3);
            EXPECT_LE(areas, 6);
        }
    }
    for (int c = 3; c <= 8; ++c) {
        const Sum& a = chapters[c - 1];
        const Sum& b = chapters[c];
        ASSERT_GT(a.count, 0);
        EXPECT_GT(b.health / b.count, a.health / a.count) << "chapter " << c;
        EXPECT_GT(b.damage / b.count, a.damage / a.count) << "chapter " << c;
    }
}

}  // namespace
