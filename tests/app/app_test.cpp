// The runner: command line, scripted input, the trace and content errors, driven the way
// the real program drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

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
    // A recording is of a headless run, into a file that can be written.
    EXPECT_EQ(RunArgs({"--audio-out", dir + "/a.wav"}), 2);
    EXPECT_EQ(RunArgs({"--headless", "--seconds", "0.1", "--scene-file", Data("Smoke.json"),
                       "--prefs", dir + "/p.json", "--audio-out", dir + "/no/such/a.wav"}),
              1);
    platform::PrefsStore::ResetForTests();
}

// The loudest sample of [from, to) seconds, and the loudness over it.
float Peak(const platform::AudioClip& c, double from, double to) {
    float peak = 0.f;
    const auto& s = c.Samples();
    const size_t a = static_cast<size_t>(std::max(0.0, from) * c.Frequency()) * 2;
    const size_t b = std::min(s.size(), static_cast<size_t>(to * c.Frequency()) * 2);
    for (size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}
float Rms(const platform::AudioClip& c, double from, double to) {
    double e = 0.0;
    const auto& s = c.Samples();
    const size_t a = static_cast<size_t>(from * c.Frequency()) * 2;
    const size_t b = std::min(s.size(), static_cast<size_t>(to * c.Frequency()) * 2);
    for (size_t i = a; i < b; ++i) e += static_cast<double>(s[i]) * s[i];
    return b > a ? static_cast<float>(std::sqrt(e / static_cast<double>(b - a))) : 0.f;
}

// The bot's first level, recorded as the sound card would have heard it: every shot rings
// out over the music, and from the win on the level is never silent (the jingle, then the
// end panel's music).
TEST(Runner, AudioOutRecordsEveryShotAndTheEndOfTheLevel) {
    const std::string dir = test::ScratchDir("audio-out");
    ASSERT_EQ(RunArgs({"--headless", "--autoplay", "--scene", "2", "--levels", "1", "--prefs",
                       dir + "/prefs.json", "--trace", dir + "/t.jsonl", "--audio-out",
                       dir + "/run.wav"}),
              0);
    platform::PrefsStore::ResetForTests();
    std::string error;
    auto run = platform::AudioClip::FromWavFile(dir + "/run.wav", &error);
    ASSERT_NE(run, nullptr) << error;
    EXPECT_EQ(run->Channels(), 2);
    EXPECT_EQ(run->Frequency(), 48000);
    std::vector<double> shots;
    double win = -1, end = 0;
    std::istringstream trace(ReadFile(dir + "/t.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        const auto j = nlohmann::json::parse(line);
        end = j["t"].get<double>();
        if (j["event"] == "OnShoot") shots.push_back(end);
        if (j["event"] == "OnWin") win = end;
    }
    ASSERT_GT(shots.size(), 10u);
    ASSERT_GT(win, 0.0);
    // The file runs as long as the game did (a frame's sounds start at the frame's time).
    EXPECT_NEAR(run->Length(), end + 1.0 / 60.0, 0.02);
    // Every shot is loud; one that follows a quiet moment stands out of what came before
    // (a shot fired on the cadence of the last one rides on its echo).
    for (size_t i = 0; i < shots.size(); ++i) {
        const double t = shots[i];
        SCOPED_TRACE(t);
        const float before = Peak(*run, t - 0.05, t), after = Peak(*run, t, t + 0.05);
        EXPECT_GT(after, 0.4f);
        if (i == 0 || t - shots[i - 1] > 0.4) EXPECT_GT(after, 2.f * before);
    }
    for (double t = win; t + 0.25 < end; t += 0.25)
        EXPECT_GT(Rms(*run, t, t + 0.25), 0.003f) << "silent at " << t << " s";
}

}  // namespace
