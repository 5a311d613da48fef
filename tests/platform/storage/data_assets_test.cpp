// Data assets by name: read once and shared, typed through records, and clear errors.
#include <gtest/gtest.h>

#include "platform/storage/DataAssets.h"
#include "support/CoreTestData.h"
#include "support/TestWorld.h"

namespace {

using platform::DataAssets;

// Describes a small campaign tree as records and loads it from JSON by asset name. Each Reflect
// ties JSON keys to members, and the nesting of Campaign, Chapter and Level gives the paths seen
// in error messages, such as /chapters/0/levels/1/rank. The tests follow a load through the shared
// cache, through failures that return null with a message, and through a key that no record
// declares.
struct Level {
    std::string levelName;
    int rank = 0;
    static void Reflect(platform::RecordBuilder<Level>& r) {
        r.Field("levelName", &Level::levelName).Field("rank", &Level::rank);
    }
};
struct Chapter {
    std::string name;
    std::vector<Level> levels;
    static void Reflect(platform::RecordBuilder<Chapter>& r) {
        r.Field("name", &Chapter::name).Field("levels", &Chapter::levels);
    }
};
struct Campaign {
    std::string title;
    // Not zero, so a test can tell a default that was kept from a number that was merely cleared.
    float difficulty = 1.5f;
    std::vector<Chapter> chapters;
    static void Reflect(platform::RecordBuilder<Campaign>& r) {
        // The order of these calls is the order in which the unknown-field error lists the names.
        r.Field("title", &Campaign::title)
            .Field("difficulty", &Campaign::difficulty)
            .Field("chapters", &Campaign::chapters);
    }
};

class DataAssetsTest : public ::testing::Test {
protected:
    // Declared before the world, so it is constructed first and destroyed last.
    test::UseAssetRoot root{test::CoreData()};
    test::TestWorld tw;  // captures the log
};

TEST_F(DataAssetsTest, LoadsByNameOnceAndShares) {
    std::string err;
    std::shared_ptr<const Campaign> c = DataAssets::Load<Campaign>("Campaign", &err);
    ASSERT_NE(c, nullptr) << err;
    EXPECT_EQ(c->title, "Main");
    EXPECT_FLOAT_EQ(c->difficulty, 1.5f) << "keys not in the file keep the record's default";
    ASSERT_EQ(c->chapters.size(), 2u);
    EXPECT_EQ(c->chapters[0].levels[1].levelName, "Oasis");
    EXPECT_EQ(c->chapters[1].levels[0].rank, 3);

    // Comparing shared pointers compares addresses, so this proves one object and not just equal
    // content.
    EXPECT_EQ(DataAssets::Load<Campaign>("Campaign"), c) << "every caller shares one instance";
    EXPECT_EQ(DataAssets::Path("Campaign"), test::CoreData("data/Campaign.json"));

    DataAssets::ClearCache();
    auto again = DataAssets::Load<Campaign>("Campaign");
    ASSERT_NE(again, nullptr);
    // Holding c keeps the old object alive, so the new one cannot land on the same address and the
    // comparison means something.
    EXPECT_NE(again, c) << "read again after the cache was emptied";
    EXPECT_EQ(again->title, "Main");
    EXPECT_EQ(c->title, "Main") << "those who hold the old one keep it";
}

TEST_F(DataAssetsTest, FailuresGiveNullAndOneClearMessage) {
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"Nope", "no data asset named 'Nope'"},
        {"BadCampaign",
         "data/BadCampaign.json: /chapters/0/levels/0/rank: expected an integer, got \"first\""},
        {"Garbled", "data/Garbled.json: line 3, column 1: broken JSON"},
        {"Overflow",
         "data/Overflow.json: /chapters/0/levels/1/rank: expected a number within range, got "
         "1e999"},
        {"../scenes/build", "bad data asset name"},
        {"", "bad data asset name"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count below covers one load only.
        tw.logs.clear();
        std::string err;
        EXPECT_EQ(DataAssets::Load<Campaign>(c.name, &err), nullptr) << c.name;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
        ASSERT_EQ(tw.logs.size(), 1u) << c.name;
        // The log gets the same text the caller gets, with only the prefix added.
        EXPECT_EQ(tw.logs[0], "error: " + err);
        // A failure is not remembered: the file is read again (it may have been fixed).
        std::string again;
        EXPECT_EQ(DataAssets::Load<Campaign>(c.name, &again), nullptr);
        EXPECT_EQ(again, err);
    }
}

TEST_F(DataAssetsTest, UnknownFieldsAreErrors) {
    const std::string dir = test::ScratchDir("core-data");
    // Takes over from the fixture's root, so "Typo" is looked up in the scratch folder's data
    // directory.
    test::UseAssetRoot scratch(dir);
    test::WriteText(dir + "/data/Typo.json", R"({"title": "x", "chapter": []})");
    std::string err;
    // If the misspelt key were skipped, the load would succeed with no chapters and hide the
    // mistake.
    EXPECT_EQ(DataAssets::Load<Campaign>("Typo", &err), nullptr);
    EXPECT_NE(
        err.find("Typo.json: /chapter: expected one of the fields [title, difficulty, chapters]"),
        std::string::npos)
        << err;
}

}  // namespace
