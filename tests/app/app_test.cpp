// The runner: command line, scripted input, the trace and content errors, driven the way
// the real program drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/FrameStats.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

namespace {

using app::ScriptCommand;
using platform::Input;

std::string Data(const std::string& name) {
    return (std::filesystem::path(RAILSHOT_SOURCE_DIR) / "tests/app/data" / name).string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int RunArgs(std::vector<std::string> args) {
    std::vector<char*> argv;
    static std::string name = "railshot";
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    app::Options o;
    int code = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), &o);
    if (code != 0) return code;
    return app::Run(o);
}

TEST(ScriptParse, AcceptsEveryCommandAndSkipsComments) {
    std::vector<ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(app::ParseScript("# start\nwait 0.5\ndown 10 20\nmove 30 40 # drag\nup\n"
                                 "tap 5 5\nclick UI/Menu/Play\nkey back\ntouch on\n\n",
                                 "s.txt", &cmds, &err))
        << err;
    ASSERT_EQ(cmds.size(), 8u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_FLOAT_EQ(cmds[0].seconds, 0.5f);
    EXPECT_EQ(cmds[2].pos, glm::vec2(30, 40));
    EXPECT_EQ(cmds[5].path, "UI/Menu/Play");
    EXPECT_TRUE(cmds[7].on);
}

TEST(ScriptParse, BadLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"wait\n", "s.txt:1: wait expects"},
        {"wait -1\n", "s.txt:1: wait expects"},
        {"\n\ndown 1\n", "s.txt:3: down expects"},
        {"tap 1 y\n", "s.txt:1: tap expects"},
        {"jump 1 2\n", "s.txt:1: unknown command 'jump'"},
        {"up now\n", "s.txt:1: unexpected 'now'"},
        {"key home\n", "s.txt:1: key expects 'back'"},
        {"touch maybe\n", "s.txt:1: touch expects on or off"},
        {"click\n", "s.txt:1: click expects an object path"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptCommand> cmds;
        std::string err;
        EXPECT_FALSE(app::ParseScript(c.text, "s.txt", &cmds, &err)) << c.text;
        EXPECT_EQ(err.rfind(c.expect, 0), 0u) << err;
    }
}

TEST(ScriptPlayer, WaitsWholeFramesAndTapsReleaseOnTheNextFrame) {
    test::TestWorld w;
    std::vector<ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(app::ParseScript("wait 0.05\ntap 100 200\n", "s", &cmds, &err));
    app::ScriptPlayer player(cmds, "s", nullptr);
    const float dt = 1.f / 60.f;
    std::vector<int> downFrames, upFrames;
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_TRUE(player.BeforeFrame(dt, &err));
        Input::BeginFrame();
        if (Input::GetMouseButtonDown()) downFrames.push_back(frame);
        if (Input::GetMouseButtonUp()) upFrames.push_back(frame);
    }
    // Three frames of waiting (0.05 s at 60 Hz), the press on the fourth, release on the fifth.
    EXPECT_EQ(downFrames, std::vector<int>{3});
    EXPECT_EQ(upFrames, std::vector<int>{4});
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 200));
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayer, TouchModeDrivesFingerZeroAndClickOnNothingFails) {
    test::TestWorld w;
    std::vector<ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(app::ParseScript("touch on\ndown 1 2\nmove 3 4\n", "s", &cmds, &err));
    app::ScriptPlayer player(cmds, "s", nullptr);
    ASSERT_TRUE(player.BeforeFrame(1.f / 60, &err));
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, platform::TouchPhase::Began);
    // A move in the frame of the press still counts: the finger began where it is now.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(3, 4));

    std::vector<ScriptCommand> click;
    ASSERT_TRUE(app::ParseScript("\nclick UI/Nope\n", "c", &click, &err));
    app::ScriptPlayer clicker(click, "c",
                              [](const std::string&, glm::vec2*) { return false; });
    EXPECT_FALSE(clicker.BeforeFrame(1.f / 60, &err));
    EXPECT_EQ(err, "c:2: click: no UI element at 'UI/Nope'");
    Input::SetTouchMode(false);
}

TEST(Runner, HeadlessRunIsDeterministicAndSavesPreferences) {
    const std::string dir = test::ScratchDir("runner");
    for (const char* name : {"a", "b"}) {
        std::string trace = dir + "/" + name + ".jsonl";
        ASSERT_EQ(RunArgs({"--headless", "--seconds", "0.5", "--scene-file", Data("Smoke.json"),
                           "--trace", trace, "--prefs", dir + "/prefs.json", "--set", "Gold=250",
                           "--set", "Sens=0.5", "--set", "Name=abc"}),
                  0);
    }
    const std::string a = ReadFile(dir + "/a.jsonl");
    EXPECT_NE(a.find("\"event\":\"SceneLoaded\""), std::string::npos) << a;
    EXPECT_EQ(a, ReadFile(dir + "/b.jsonl"));
    platform::PrefsStore::Open(dir + "/prefs.json");
    EXPECT_EQ(platform::PrefsStore::GetInt("Gold"), 250);
    EXPECT_FLOAT_EQ(platform::PrefsStore::GetFloat("Sens"), 0.5f);
    EXPECT_EQ(platform::PrefsStore::GetString("Name"), "abc");
    platform::PrefsStore::ResetForTests();
}

// A level played headless for half a second: --stats sums up its 30 frames, and with no
// sound output not one of the level's built-in sounds is made.
TEST(Runner, StatsAtExitAndNoSoundMadeWithoutAnOutput) {
    const std::string dir = test::ScratchDir("runner-stats");
    platform::AudioClip::SynthesizeAhead(false);
    platform::AudioClip::ClearCache();
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunArgs({"--headless", "--scene", "2", "--seconds", "0.5", "--stats", "--prefs",
                       dir + "/prefs.json"}),
              0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("railshot: stats frames=30 fps="), std::string::npos) << out;
    EXPECT_NE(out.find(" logic_ms p50="), std::string::npos) << out;
    EXPECT_NE(out.find(" p99="), std::string::npos) << out;
    EXPECT_NE(out.find(" max="), std::string::npos) << out;
    EXPECT_EQ(out.find("render_ms"), std::string::npos) << "nothing is drawn headless";
    const auto music = platform::AudioClip::Load("music_level");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->SamplesReady());
    platform::AudioClip::ClearCache();
    platform::PrefsStore::ResetForTests();
}

TEST(FrameStats, PercentilesByNearestRank) {
    std::vector<float> ms;
    for (int i = 1; i <= 200; ++i) ms.push_back(static_cast<float>(i));
    const auto s = app::FrameStats::SpreadOf(ms);
    EXPECT_EQ(s.p50, 100.f);
    EXPECT_EQ(s.p99, 198.f);
    EXPECT_EQ(s.max, 200.f);
    const auto one = app::FrameStats::SpreadOf({7.f});
    EXPECT_EQ(one.p50, 7.f);
    EXPECT_EQ(one.p99, 7.f);
    EXPECT_EQ(app::FrameStats::SpreadOf({}).max, 0.0);
}

TEST(Runner, BadOptionsAndBadContentExitNonZero) {
    const std::string dir = test::ScratchDir("runner-bad");
    std::ofstream(dir + "/broken.json") << "{\"objects\": [ {\"name\": \"A\", } ]}";
    std::ofstream(dir + "/script.txt") << "wait 1\nfly\n";
    EXPECT_EQ(RunArgs({"--headless", "--seconds", "x"}), 2);
    EXPECT_EQ(RunArgs({"--headless", "--size", "big"}), 2);
    EXPECT_EQ(RunArgs({"--headless", "--set", "novalue"}), 2);
    EXPECT_EQ(RunArgs({"--headless", "--scene-file", dir + "/broken.json", "--prefs",
                       dir + "/p.json"}),
              1);
    EXPECT_EQ(RunArgs({"--headless", "--scene-file", Data("Smoke.json"), "--script",
                       dir + "/script.txt", "--prefs", dir + "/p.json"}),
              1);
    platform::PrefsStore::ResetForTests();
}

}  // namespace
