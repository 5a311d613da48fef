// The preferences store: values and defaults, the file, saving at the end of a changing
// frame, damaged files, and a save interrupted by a kill at any moment.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST_F(Prefs, ADamagedFileIsSetAsideWithALogLineAndDefaultsAreUsed) {
    const char* damaged[] = {
        "",
        "garbage",
        "{\"version\": 1, \"values\": {\"A\": {\"int\": 1}",
        "[1, 2, 3]",
        "{\"version\": 1}",
        "{\"values\": {\"A\": 5}}",
        "{\"values\": {\"A\": {\"int\": 1, \"float\": 2}}}",
        "{\"values\": {\"A\": {\"int\": 4294967296}}}",
        "{\"values\": {\"A\": {\"int\": \"1\"}}}",
        "{\"values\": {\"A\": {\"colour\": 1}}}",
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
        EXPECT_FALSE(fs::exists(file));
        ++n;
        // The store goes on working from defaults and saves a good file again.
        PrefsStore::SetInt("A", n);
        ASSERT_TRUE(PrefsStore::Save());
        ASSERT_TRUE(Reopen());
        EXPECT_EQ(PrefsStore::GetInt("A"), n);
    }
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
