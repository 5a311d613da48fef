// The preferences store: values and defaults, the file, saving at the end of a changing
// frame, damaged files, and a save interrupted by a kill at any moment.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/storage/Prefs.h"
#include "support/CoreTestData.h"
#include "support/TestWorld.h"

namespace {

using platform::PrefsStore;
namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Prefs : public ::testing::Test {
protected:
    test::TestWorld tw;  // resets the store and captures the log
    std::string dir = test::ScratchDir("core-prefs");
    std::string file = dir + "/prefs.json";
    void TearDown() override { PrefsStore::ResetForTests(); }
    // Forgets the memory and reads the file again, as the next start of the game would.
    bool Reopen() {
        PrefsStore::ResetForTests();
        return PrefsStore::Open(file);
    }
};

TEST_F(Prefs, ValuesTheirTypesAndTheCallersDefaults) {
    EXPECT_EQ(PrefsStore::GetInt("Missing", 7), 7);
    EXPECT_EQ(PrefsStore::GetFloat("Missing", 0.5f), 0.5f);
    EXPECT_EQ(PrefsStore::GetString("Missing", "none"), "none");
    EXPECT_EQ(PrefsStore::GetInt("Missing"), 0);
    EXPECT_FALSE(PrefsStore::HasKey("Missing"));

    PrefsStore::SetInt("Level", 12);
    PrefsStore::SetFloat("Sensitivity", 0.35f);
    PrefsStore::SetString("Stamp", "2024-01-01 10:00");
    EXPECT_EQ(PrefsStore::GetInt("Level"), 12);
    EXPECT_EQ(PrefsStore::GetFloat("Sensitivity"), 0.35f);
    EXPECT_EQ(PrefsStore::GetString("Stamp"), "2024-01-01 10:00");
    EXPECT_TRUE(PrefsStore::HasKey("Level"));
    // Another type under the key reads as the default.
    EXPECT_EQ(PrefsStore::GetFloat("Level", -1.f), -1.f);
    EXPECT_EQ(PrefsStore::GetInt("Stamp", -1), -1);
    PrefsStore::SetFloat("Level", 2.5f);  // a key holds one value: the last one set
    EXPECT_EQ(PrefsStore::GetInt("Level", -1), -1);
    EXPECT_EQ(PrefsStore::GetFloat("Level"), 2.5f);

    PrefsStore::DeleteKey("Level");
    EXPECT_FALSE(PrefsStore::HasKey("Level"));
    PrefsStore::DeleteKey("Level");  // deleting what is not there is fine
    PrefsStore::DeleteAll();
    EXPECT_FALSE(PrefsStore::HasKey("Stamp"));
    EXPECT_FALSE(PrefsStore::HasKey("Sensitivity"));
}

TEST_F(Prefs, ValuesComeBackFromTheFileExactly) {
    ASSERT_TRUE(PrefsStore::Open(file));
    PrefsStore::SetInt("Max", INT32_MAX);
    PrefsStore::SetInt("Min", INT32_MIN);
    PrefsStore::SetFloat("Tenth", 0.1f);
    PrefsStore::SetFloat("Tiny", 1e-38f);
    PrefsStore::SetString("Quotes", "say \"hi\"\n\tand \\ bye");
    PrefsStore::SetString("Unicode", "héllo ✓");
    PrefsStore::SetString("", "empty key");
    PrefsStore::SetString("Empty", "");
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_FALSE(fs::exists(file + ".tmp"));

    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PrefsStore::GetInt("Max"), INT32_MAX);
    EXPECT_EQ(PrefsStore::GetInt("Min"), INT32_MIN);
    EXPECT_EQ(PrefsStore::GetFloat("Tenth"), 0.1f);
    EXPECT_EQ(PrefsStore::GetFloat("Tiny"), 1e-38f);
    EXPECT_EQ(PrefsStore::GetString("Quotes"), "say \"hi\"\n\tand \\ bye");
    EXPECT_EQ(PrefsStore::GetString("Unicode"), "héllo ✓");
    EXPECT_EQ(PrefsStore::GetString(""), "empty key");
    EXPECT_TRUE(PrefsStore::HasKey("Empty"));
    EXPECT_EQ(PrefsStore::FilePath(), file);
}

TEST_F(Prefs, ValuesJsonCannotHoldAreRefusedOrRepairedNeverFatal) {
    ASSERT_TRUE(PrefsStore::Open(file));
    PrefsStore::SetFloat("Aim", 0.5f);
    PrefsStore::SetFloat("Aim", std::nanf(""));
    PrefsStore::SetFloat("Aim", INFINITY);
    EXPECT_EQ(PrefsStore::GetFloat("Aim"), 0.5f);
    EXPECT_TRUE(tw.Logged("not a finite number"));
    PrefsStore::SetString("Name", std::string("bad \xff\xfe bytes"));
    ASSERT_TRUE(PrefsStore::Save());
    ASSERT_TRUE(Reopen()) << "the file stays readable";
    EXPECT_EQ(PrefsStore::GetFloat("Aim"), 0.5f);
    EXPECT_EQ(PrefsStore::GetString("Name").rfind("bad ", 0), 0u);
}

TEST_F(Prefs, SavedAtTheEndOfAFrameThatChangedSomething) {
    ASSERT_TRUE(PrefsStore::Open(file));
    tw.Step();
    EXPECT_FALSE(fs::exists(file)) << "nothing changed: nothing written";
    PrefsStore::SetInt("Gold", 100);
    EXPECT_FALSE(fs::exists(file)) << "not before the frame ends";
    tw.Step();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(ReadFile(file).find("\"Gold\""), std::string::npos);

    // A frame that changes nothing (or sets a value to what it was) does not write again.
    fs::remove(file);
    PrefsStore::SetInt("Gold", 100);
    tw.Step();
    EXPECT_FALSE(fs::exists(file));
    PrefsStore::DeleteKey("Gold");
    tw.Step();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadFile(file).find("\"Gold\""), std::string::npos);
}

TEST_F(Prefs, SavingReplacesTheFileWholeThroughARename) {
    ASSERT_TRUE(PrefsStore::Open(file));
    PrefsStore::SetInt("A", 1);
    ASSERT_TRUE(PrefsStore::Save());
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    PrefsStore::SetInt("A", 2);
    ASSERT_TRUE(PrefsStore::Save());
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file, not the old one rewritten in place";
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(Prefs, AHalfWrittenSaveLeftBehindIsIgnored) {
    ASSERT_TRUE(PrefsStore::Open(file));
    PrefsStore::SetInt("A", 1);
    ASSERT_TRUE(PrefsStore::Save());
    test::WriteText(file + ".tmp", "{\"version\": 1, \"values\": {\"A\": {\"int\"");
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PrefsStore::GetInt("A"), 1);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(Prefs, ABrokenFileIsSetAsideWithALogLineAndDefaultsAreUsed) {
    const char* damaged[] = {
        "",           "garbage", "[1, 2, 3]", "{\"version\": 1}", "{\"version\": 1, \"values\": 5}",
        "\xff\xfe{}",
    };
    int n = 0;
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        test::WriteText(file, text);
        tw.logs.clear();
        PrefsStore::ResetForTests();
        EXPECT_FALSE(PrefsStore::Open(file));
        EXPECT_EQ(PrefsStore::GetInt("A", -1), -1);
        EXPECT_TRUE(tw.Logged("is damaged")) << (tw.logs.empty() ? "" : tw.logs[0]);
        const std::string aside = file + (n == 0 ? ".damaged" : ".damaged." + std::to_string(n));
        EXPECT_TRUE(fs::exists(aside)) << aside;
        EXPECT_EQ(ReadFile(aside), text) << "kept as it was for a look later";
        ASSERT_TRUE(fs::exists(file)) << "the repaired store is written at once";
        ++n;
        // The store goes on working from defaults and saves a good file again.
        PrefsStore::SetInt("A", n);
        ASSERT_TRUE(PrefsStore::Save());
        ASSERT_TRUE(Reopen());
        EXPECT_EQ(PrefsStore::GetInt("A"), n);
        fs::remove(file + ".bak");  // each case starts without a backup
    }
}

// One bad entry between two good ones: only it goes, the rest of the player's progress stays.
TEST_F(Prefs, ABadEntryIsDroppedAloneAndEveryGoodEntryIsKept) {
    struct Case {
        const char* entry;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"int": "1"})", "holds no integer"},
        {R"({"int": 1.5})", "holds no integer"},
        {R"({"int": 4294967296})", "outside 32 bits"},
        {R"({"int": -2147483649})", "outside 32 bits"},
        // Read as an unsigned 64-bit number, it must not wrap to -1 and pass.
        {R"({"int": 18446744073709551615})", "outside 32 bits"},
        {R"({"float": 1e39})", "beyond the float range"},
        {R"({"float": -1e39})", "beyond the float range"},
        {R"({"float": null})", "holds no number"},
        {R"({"float": 1e999})", "beyond the range of a double"},
        {"{\"string\": \"bad \xff byte\"}", "invalid UTF-8"},
        {"{\"string\": \"cut \xe2\x82\"}", "invalid UTF-8"},
        {R"({"string": 5})", "holds no text"},
        {R"(5)", "not an entry"},
        {R"([1, 2])", "not an entry"},
        {R"({})", "an empty entry"},
        {R"({"int": 1, "float": 2})", "not one value"},
        {R"({"int": [1]})", "not one value"},
        {R"({"colour": 1})", "unknown type \"colour\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string text =
            std::string(R"({"version": 1, "values": {"Gold": {"int": 500}, "Bad": )") + c.entry +
            R"(, "Stamp": {"string": "héllo"}, "Aim": {"float": 0.25}}})";
        test::WriteText(file, text);
        tw.logs.clear();
        PrefsStore::ResetForTests();
        EXPECT_FALSE(PrefsStore::Open(file)) << "something was set aside";
        EXPECT_EQ(PrefsStore::GetInt("Gold"), 500);
        EXPECT_EQ(PrefsStore::GetString("Stamp"), "héllo");
        EXPECT_EQ(PrefsStore::GetFloat("Aim"), 0.25f);
        EXPECT_FALSE(PrefsStore::HasKey("Bad"));
        EXPECT_TRUE(tw.Logged("entry \"Bad\": ")) << (tw.logs.empty() ? "" : tw.logs[0]);
        EXPECT_TRUE(tw.Logged(c.logged)) << (tw.logs.empty() ? "" : tw.logs[0]);
        EXPECT_TRUE(tw.Logged("kept 3 entries"));
        const std::string aside = file + (n == 0 ? ".damaged" : ".damaged." + std::to_string(n));
        EXPECT_EQ(ReadFile(aside), text) << "the original is kept aside";
        ++n;
        // The file on disk is the repaired store: the next start reads it clean.
        tw.logs.clear();
        EXPECT_TRUE(Reopen());
        EXPECT_EQ(PrefsStore::GetInt("Gold"), 500);
        EXPECT_TRUE(tw.logs.empty());
    }
}

TEST_F(Prefs, ABadKeyIsDroppedAndEntriesBeforeABreakAreKept) {
    test::WriteText(file, "{\"values\": {\"Go\xffld\": {\"int\": 1}, \"Gems\": {\"int\": 2}}}");
    EXPECT_FALSE(Reopen());
    EXPECT_EQ(PrefsStore::GetInt("Gems"), 2);
    EXPECT_FALSE(PrefsStore::HasKey("Go?ld")) << "a damaged key is not guessed at";
    EXPECT_TRUE(tw.Logged("invalid UTF-8"));

    // A file cut off in the middle keeps the entries that came before the cut.
    test::WriteText(file,
                    R"({"version": 1, "values": {"A": {"int": 1}, "B": {"int": 2}, "C": {"in)");
    EXPECT_FALSE(Reopen());
    EXPECT_EQ(PrefsStore::GetInt("A"), 1);
    EXPECT_EQ(PrefsStore::GetInt("B"), 2);
    EXPECT_FALSE(PrefsStore::HasKey("C"));
    EXPECT_TRUE(tw.Logged("is damaged"));
}

TEST_F(Prefs, WhatADamagedFileLostComesBackFromTheBackup) {
    ASSERT_TRUE(PrefsStore::Open(file));
    PrefsStore::SetInt("Gold", 100);
    PrefsStore::SetInt("LastLevel", 3);
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_FALSE(fs::exists(file + ".bak")) << "the first save has nothing to keep";
    PrefsStore::SetInt("Gold", 150);
    ASSERT_TRUE(PrefsStore::Save());
    ASSERT_TRUE(fs::exists(file + ".bak")) << "the file a save replaces is kept";
    EXPECT_NE(ReadFile(file + ".bak").find("100"), std::string::npos);

    // The main file is lost to garbage: the backup's content comes back.
    test::WriteText(file, std::string("\0\0\0garbage", 10));
    EXPECT_FALSE(Reopen());
    EXPECT_EQ(PrefsStore::GetInt("Gold"), 100);
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 3);
    EXPECT_TRUE(tw.Logged("took 2 from"));

    // One bad entry: the other entries are the main file's, the lost one the backup's.
    ASSERT_TRUE(PrefsStore::Save());  // main: Gold 100; backup: the repaired file before
    PrefsStore::SetInt("Gold", 200);
    PrefsStore::SetInt("LastLevel", 4);
    ASSERT_TRUE(PrefsStore::Save());  // backup: Gold 100, LastLevel 3
    test::WriteText(file, R"({"values": {"Gold": {"int": "x"}, "LastLevel": {"int": 4}}})");
    EXPECT_FALSE(Reopen());
    EXPECT_EQ(PrefsStore::GetInt("Gold"), 100) << "from the backup";
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 4) << "the main file's own value wins";

    // A damaged backup takes nothing from a good main file, and harms nothing.
    ASSERT_TRUE(PrefsStore::Save());
    test::WriteText(file + ".bak", "garbage");
    EXPECT_TRUE(Reopen());
    EXPECT_EQ(PrefsStore::GetInt("LastLevel"), 4);
}

TEST_F(Prefs, APathThatIsNotARegularFileIsNeverReadMovedOrReplaced) {
    const std::string folder = dir + "/a-folder";
    fs::create_directories(folder);
    const std::string fifo = dir + "/a-pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder, fifo, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        const auto type = fs::status(path).type();
        tw.logs.clear();
        PrefsStore::ResetForTests();
        // A pipe with no writer must not hold the start up.
        EXPECT_FALSE(PrefsStore::Open(path));
        EXPECT_TRUE(tw.Logged("is not a regular file"));
        PrefsStore::SetInt("Gold", 1);
        EXPECT_TRUE(PrefsStore::Save()) << "nothing is written: the store is in memory";
        tw.Step(3);
        PrefsStore::Close();
        EXPECT_EQ(fs::status(path).type(), type) << "left as it was";
        EXPECT_FALSE(fs::exists(path + ".damaged"));
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        EXPECT_EQ(std::count_if(
                      tw.logs.begin(), tw.logs.end(),
                      [](const std::string& l) { return l.find("regular") != std::string::npos; }),
                  1)
            << "reported once";
    }
    // A path that stops being a regular file after the start is not replaced either.
    ASSERT_TRUE(PrefsStore::Open(file));
    PrefsStore::SetInt("Gold", 1);
    ASSERT_TRUE(PrefsStore::Save());
    fs::remove(file);
    fs::create_directories(file);
    PrefsStore::SetInt("Gold", 2);
    EXPECT_FALSE(PrefsStore::Save());
    EXPECT_TRUE(fs::is_directory(file));
    PrefsStore::ResetForTests();
    fs::remove_all(file);
}

TEST_F(Prefs, TheWrittenTextReadsBackCleanAndTheSame) {
    PrefsStore::SetInt("Min", INT32_MIN);
    PrefsStore::SetFloat("Big", 3.4e38f);
    PrefsStore::SetString("Odd", std::string("a\0b\x01\"\\", 6));
    PrefsStore::SetString("Bytes", "bad \xff");
    const std::string text = PrefsStore::Text();
    std::vector<std::string> problems;
    ASSERT_TRUE(PrefsStore::ReadText(text, &problems)) << (problems.empty() ? "" : problems[0]);
    EXPECT_EQ(PrefsStore::GetInt("Min"), INT32_MIN);
    EXPECT_EQ(PrefsStore::GetFloat("Big"), 3.4e38f);
    EXPECT_EQ(PrefsStore::GetString("Odd"), std::string("a\0b\x01\"\\", 6));
    EXPECT_EQ(PrefsStore::Text(), text);
}

TEST_F(Prefs, ASaveThatCannotBeWrittenIsReportedAndKeptForLater) {
    const std::string blocked = dir + "/blocked";
    fs::create_directories(blocked + "/prefs.json.tmp");  // a folder where the temp file goes
    ASSERT_TRUE(PrefsStore::Open(blocked + "/prefs.json"));
    PrefsStore::SetInt("A", 1);
    EXPECT_FALSE(PrefsStore::Save());
    EXPECT_TRUE(tw.Logged("Preferences not saved"));
    tw.Step(30);  // tried again each frame, reported once
    EXPECT_EQ(std::count_if(
                  tw.logs.begin(), tw.logs.end(),
                  [](const std::string& l) { return l.find("not saved") != std::string::npos; }),
              1);
    EXPECT_FALSE(fs::exists(blocked + "/prefs.json"));
    fs::remove_all(blocked + "/prefs.json.tmp");
    tw.Step();  // still dirty: the end of the frame tries again
    ASSERT_TRUE(fs::exists(blocked + "/prefs.json"));
}

// The browser copies its file system to its own storage after each save: the hook hears
// every save that reached the file, and nothing else.
int g_savesHeard = 0;

TEST_F(Prefs, TheSavedHookHearsEverySaveThatReachedTheFileAndOnlyThose) {
    g_savesHeard = 0;
    PrefsStore::SetSavedHook([] { ++g_savesHeard; });
    ASSERT_TRUE(PrefsStore::Open(file));
    tw.Step();
    EXPECT_EQ(g_savesHeard, 0) << "nothing changed, nothing saved";
    PrefsStore::SetInt("Gold", 5);
    tw.Step();
    EXPECT_EQ(g_savesHeard, 1);
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_EQ(g_savesHeard, 2) << "an explicit save counts";

    // A save that fails is not reported as saved; the retry that succeeds is.
    const std::string blocked = dir + "/blocked-hook";
    fs::create_directories(blocked + "/prefs.json.tmp");
    PrefsStore::ResetForTests();
    PrefsStore::SetSavedHook([] { ++g_savesHeard; });
    ASSERT_TRUE(PrefsStore::Open(blocked + "/prefs.json"));
    PrefsStore::SetInt("A", 1);
    EXPECT_FALSE(PrefsStore::Save());
    EXPECT_EQ(g_savesHeard, 2);
    fs::remove_all(blocked + "/prefs.json.tmp");
    tw.Step();
    EXPECT_EQ(g_savesHeard, 3);
    PrefsStore::SetSavedHook(nullptr);
}

// ---------------------------------------------------------------- killed while saving

// The content of save number `gen`: big, and tied to `gen`, so a file that mixed two saves
// would show.
std::string Blob(int gen) {
    std::string s(300000 + gen * 7, static_cast<char>('a' + gen % 26));
    s += std::to_string(gen);
    return s;
}

[[noreturn]] void SaveForever(const std::string& file) {
    PrefsStore::ResetForTests();
    if (!PrefsStore::Open(file)) _exit(3);  // the file it found was damaged
    int gen = PrefsStore::GetInt("gen", 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        ++gen;
        PrefsStore::SetString("blob", Blob(gen));
        PrefsStore::SetInt("gen", gen);
        PrefsStore::SetFloat("half", gen * 0.5f);
        if (!PrefsStore::Save()) _exit(4);
    }
    _exit(0);
}

TEST_F(Prefs, AKillAtAnyMomentOfASaveLeavesTheOldOrTheNewContent) {
    {
        ASSERT_TRUE(PrefsStore::Open(file));
        PrefsStore::SetInt("gen", 0);
        PrefsStore::SetString("blob", Blob(0));
        PrefsStore::SetFloat("half", 0.f);
        ASSERT_TRUE(PrefsStore::Save());
        PrefsStore::ResetForTests();
    }
    // Kill within a few save times of the start, whatever this build's speed.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PrefsStore::Open(file));
        PrefsStore::SetString("blob", Blob(0) + "x");
        PrefsStore::SetString("blob", Blob(0));
        ASSERT_TRUE(PrefsStore::Save());
        PrefsStore::ResetForTests();
    }
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - t0) /
                         3;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int64_t> delay(oneSave.count() / 2, oneSave.count() * 6);
    int lastGen = 0, killedMidWrite = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) SaveForever(file);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with code "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        if (fs::exists(file + ".tmp")) ++killedMidWrite;

        // The file is one whole save: gen, blob and half agree, and gen never goes back.
        auto j = nlohmann::json::parse(ReadFile(file), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "torn file after the kill";
        const int gen = j["values"]["gen"]["int"].get<int>();
        EXPECT_GE(gen, lastGen);
        EXPECT_EQ(j["values"]["blob"]["string"].get<std::string>(), Blob(gen));
        EXPECT_EQ(j["values"]["half"]["float"].get<float>(), gen * 0.5f);
        lastGen = gen;
    }
    EXPECT_GT(lastGen, 0) << "no save finished in any round";
    // How many kills landed while a new file was being written (shown, not required: the
    // moment of each kill is up to the machine).
    RecordProperty("killed_mid_write", killedMidWrite);
    std::printf("kills during a write: %d of 20, saves finished: %d\n", killedMidWrite, lastGen);
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".damaged"), std::string::npos) << e.path();
}

}  // namespace
