// The runner: command line, scripted input, the trace and content errors, driven the way
// the real program drives them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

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
    ASSERT_TRUE(
        app::ParseScript("# start\nwait 0.5\ndown 10 20\nmove 30 40 # drag\nup\n"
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
    app::ScriptPlayer clicker(click, "c", [](const std::string&, glm::vec2*) { return false; });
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

TEST(Options, NumbersThatWouldNeverEndARunAndPathsThatAreNoFileAreRefused) {
    const std::string dir = test::ScratchDir("options");
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> bad = {
        {"--dt", "nan"},
        {"--dt", "inf"},
        {"--dt", "-nan"},
        {"--dt", "0"},
        {"--dt", "2"},
        {"--seconds", "inf"},
        {"--seconds", "nan"},
        {"--seconds", "-1"},
        {"--seconds", "1e999"},
        {"--screenshot", "a.png", "--at", "inf"},
        {"--prefs", fifo},
        {"--prefs", dir},
        {"--prefs", "/dev/null"},
        {"--set", "Aim=nan"},
        {"--set", "Aim=-inf"},
        {"--set", "Aim=1e39"},
    };
    for (const auto& args : bad) {
        std::vector<std::string> all = {"--headless"};
        all.insert(all.end(), args.begin(), args.end());
        SCOPED_TRACE(args[0] + " " + args[1]);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunArgs(all), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(args[args.size() - 2]), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    }
    app::Options o;
    std::vector<std::string> good = {"railshot", "--dt",    "0.02",           "--seconds",
                                     "1.5",      "--prefs", dir + "/new.json"};
    std::vector<char*> argv;
    for (auto& a : good) argv.push_back(a.data());
    EXPECT_EQ(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), &o), 0);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_TRUE(o.fixedDt) << "a window steps by a --dt given";
    EXPECT_DOUBLE_EQ(o.seconds, 1.5);
    app::Options plain;
    std::string name = "railshot";
    char* only[] = {name.data()};
    EXPECT_EQ(app::ParseOptions(1, only, &plain), 0);
    EXPECT_FALSE(plain.fixedDt);
}

// Progress a damaged file or a smaller catalog left outside the catalog used to end every
// start with "scene build index N is not in the build list", for good.
TEST(Runner, ProgressOutsideTheCatalogStartsTheNearestLevelAndIsRepaired) {
    const std::string dir = test::ScratchDir("runner-progress");
    const std::string trace = dir + "/trace.jsonl";
    ASSERT_EQ(RunArgs({"--headless", "--seconds", "5", "--prefs", dir + "/prefs.json", "--trace",
                       trace, "--set", "PlayedCinematicLevel=1", "--set", "LastChapter=99", "--set",
                       "LastLevel=-5", "--set", "SelectedWeapon=77"}),
              0);
    EXPECT_NE(ReadFile(trace).find(R"("event":"SceneLoaded","scene":2)"), std::string::npos);
    platform::PrefsStore::Open(dir + "/prefs.json");
    EXPECT_EQ(platform::PrefsStore::GetInt("LastChapter", -1), 0);
    EXPECT_EQ(platform::PrefsStore::GetInt("LastLevel", -1), 0);
    EXPECT_EQ(platform::PrefsStore::GetInt("SelectedWeapon", -1), 1) << "the catalog's default";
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
    // The campaign is played from the start-up scene, as a fresh install starts.
    EXPECT_EQ(RunArgs({"--headless", "--campaign", "--scene", "3"}), 2);
    EXPECT_EQ(
        RunArgs({"--headless", "--scene-file", dir + "/broken.json", "--prefs", dir + "/p.json"}),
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

// The campaign run from its last two levels: with the starting gun it fails three tries of
// the first, skips it by the fail panel's ad, plays the last, prints the table and exits 1;
// with a minigun it wins both and exits 0. Either way the run ends after the last level.
TEST(Runner, CampaignRetriesThriceThenSkipsByAdAndEndsWithItsTable) {
    struct Case {
        std::vector<std::string> gun;
        int code;
        const char* line;
        size_t fails;
    };
    const Case cases[] = {
        {{}, 1, "campaign: level=40 Chapter8_Level4 \"Torchlit Stair\" skipped tries=3", 3},
        {{"--set", "IsBoughtMinigun=1", "--set", "MinigunUpgradeLevel=3", "--set",
          "SelectedWeapon=5"},
         0,
         "campaign: level=40 Chapter8_Level4 \"Torchlit Stair\" win tries=1",
         0},
    };
    for (const Case& c : cases) {
        const std::string dir = test::ScratchDir("campaign");
        // A player at chapter eight's fourth level, ads allowed and short: the campaign's last
        // two levels.
        std::vector<std::string> args = {
            "--headless", "--campaign", "--seconds", "3000", "--prefs", dir + "/p.json", "--set",
            "PlayedCinematicLevel=1", "--set", "LastChapter=7", "--set", "LastLevel=3", "--set",
            "FirstPlayRW=1", "--config", "ads.standIn.adSeconds=1",
            // ... who has played the 38 levels before, with every menu button's pop-up seen.
            "--set", "PlayedLevel=38", "--set", "IsShowPopUpShopButton=1", "--set",
            "IsShowPopUpOutfitButton=1", "--set", "IsShowPopUpPassButton=1", "--set",
            "IsShowPopUpDailyButton=1", "--set", "ISCompletedTutorialShopButton=1"};
        args.insert(args.end(), c.gun.begin(), c.gun.end());
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunArgs(args), c.code);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        size_t fails = 0;
        for (size_t at = out.find("result: fail level=40"); at != std::string::npos;
             at = out.find("result: fail level=40", at + 1))
            ++fails;
        EXPECT_EQ(fails, c.fails) << out;
        EXPECT_NE(out.find("campaign: level name"), std::string::npos) << out;
        EXPECT_NE(out.find("campaign: 2 levels, "), std::string::npos) << out;
        EXPECT_EQ(err.find("not won in 3 tries (40") != std::string::npos, c.code == 1) << err;
        platform::PrefsStore::ResetForTests();
    }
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
        if (i == 0 || t - shots[i - 1] > 0.4) {
            EXPECT_GT(after, 2.f * before);
        }
    }
    for (double t = win; t + 0.25 < end; t += 0.25)
        EXPECT_GT(Rms(*run, t, t + 0.25), 0.003f) << "silent at " << t << " s";
}

}  // namespace
