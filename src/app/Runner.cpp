#include "app/Runner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/Backend.h"
#include "app/FrameStats.h"
#include "app/GameHooks.h"
#include "app/Redraw.h"
#include "app/Script.h"
#include "app/Trace.h"
#include "app/bot/Bot.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavWriter.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/outside/AdsStandIn.h"
#include "platform/outside/Device.h"
#include "platform/outside/Haptics.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/outside/UrlOpener.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Prefs.h"

namespace app {

#ifndef RAILSHOT_HAS_WINDOW
std::unique_ptr<WindowBackend> CreateWindowBackend() {
    return nullptr;
}
platform::UrlOpener::Backend DesktopUrlOpener() {
    return nullptr;
}
platform::Haptics::Backend DesktopHaptics() {
    return nullptr;
}
#endif

namespace {

std::atomic<bool> g_stop{false};
void OnSignal(int) {
    g_stop = true;
}

int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "railshot: %s\n", message.c_str());
    return code;
}

// --set KEY=VALUE: an integer if the value is one, else a float if it is one, else text.
void SeedPreference(const std::string& key, const std::string& value) {
    char* end = nullptr;
    errno = 0;
    long long i = std::strtoll(value.c_str(), &end, 10);
    if (!value.empty() && *end == '\0' && errno == 0 && i >= INT32_MIN && i <= INT32_MAX) {
        platform::PrefsStore::SetInt(key, static_cast<int32_t>(i));
        return;
    }
    float f = std::strtof(value.c_str(), &end);
    if (!value.empty() && *end == '\0') {
        platform::PrefsStore::SetFloat(key, f);
        return;
    }
    platform::PrefsStore::SetString(key, value);
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// --audio-out: the mixer renders each frame's unscaled time into a WAV file, as the sound
// card would have heard it. The output is attached before the first scene loads, so the
// run is one with sound from the start.
class AudioRecording {
public:
    static constexpr int kRate = 48000;

    bool Open(platform::World& world, const std::string& path, std::string* error) {
        if (!wav_.Open(path, 2, kRate, error)) return false;
        system_ = world.GetSystem<platform::AudioSystem>();
        system_->AttachOutput(kRate);
        return true;
    }
    // The frame's sounds start at its beginning: a frame's block begins at the time the
    // trace gives the frame, once the first frame's length of silence leads the file.
    void AfterFrame(float unscaledDt) {
        if (!system_) return;
        if (wav_.FramesWritten() == 0) {
            block_.assign(static_cast<size_t>(static_cast<double>(unscaledDt) * kRate) * 2, 0.f);
            wav_.Write(block_.data(), static_cast<int>(block_.size() / 2));
        }
        // A headless run goes faster than the sound worker makes its clips: the recording
        // waits for them, so it holds what a card would hear on a machine that keeps up.
        platform::AudioClip::WaitForSynthesis();
        carry_ += static_cast<double>(unscaledDt) * kRate;
        const int frames = static_cast<int>(carry_);
        carry_ -= frames;
        block_.resize(static_cast<size_t>(frames) * 2);
        system_->Render(block_.data(), frames, kRate);
        wav_.Write(block_.data(), frames);
    }
    bool Close() {
        if (!system_) return true;
        system_->DetachOutput();
        system_ = nullptr;
        return wav_.Close();
    }

private:
    platform::WavWriter wav_;
    platform::AudioSystem* system_ = nullptr;
    std::vector<float> block_;
    double carry_ = 0.0;
};

struct Session {
    const Options& o;
    platform::World world;
    Trace trace;
    std::unique_ptr<ScriptPlayer> script;
    std::unique_ptr<Bot> bot;
    AudioRecording recording;
    // --stats: each frame's game logic and drawing time, from the first frame on.
    FrameStats stats;
    Clock::time_point firstFrame;
    bool framesBegun = false;
    double lastLogic = 0;

    explicit Session(const Options& opts) : o(opts) {}

    int Start() {
        if (!o.trace.empty()) {
            std::string err;
            if (!trace.Open(o.trace, &err)) return Fail(err);
        }
        if (!o.audioOut.empty()) {
            std::string err;
            if (!recording.Open(world, o.audioOut, &err)) return Fail(err);
        }
        if (o.autoplay) bot = std::make_unique<Bot>(o.levels, o.campaign, o.seed);
        if (bot && o.mission >= 0) bot->SetMission(o.mission);
        world.OnSceneLoaded.Listen([this](int index) {
            trace.SceneLoaded(index, world.ActiveSceneName());
            if (bot) bot->OnSceneLoaded(index);
        });
        InstallBusObserver(trace.IsOpen() ? &trace : nullptr, bot.get());
        std::string err;
        bool haveList = world.LoadBuildList(&err);
        if (o.sceneFile.empty()) {
            if (!haveList) return Fail(err);
            int index = o.scene.value_or(0);
            if (!world.LoadScene(index, &err)) return Fail(err);
        } else {
            if (!haveList && std::filesystem::exists(platform::Assets::Path("scenes/build.json")))
                return Fail(err);
            if (!world.LoadSceneFile(o.sceneFile, &err)) return Fail(err);
        }
        if (!o.script.empty()) {
            std::string text;
            if (!platform::Assets::ReadText(o.script, &text, &err)) return Fail(err);
            std::vector<ScriptCommand> commands;
            if (!ParseScript(text, o.script, &commands, &err)) return Fail(err);
            script = std::make_unique<ScriptPlayer>(std::move(commands), o.script, &LocateUi);
        }
        return 0;
    }

    // One frame of input and game. Returns a non-zero exit code to stop with.
    int Frame(float dt) {
        std::string err;
        if (script && !script->BeforeFrame(dt, &err)) return Fail(err);
        if (bot) bot->BeforeFrame(world, dt);
        const Clock::time_point t0 = Clock::now();
        if (!framesBegun) {
            firstFrame = t0;
            framesBegun = true;
        }
        platform::Input::BeginFrame();
        world.Step(dt);
        lastLogic = SecondsSince(t0);
        recording.AfterFrame(platform::Time::UnscaledDeltaTime());
        if (!world.LoadError().empty()) return Fail(world.LoadError());
        return 0;
    }

    // The frame's times, once it is drawn (headless: nothing to draw).
    void FrameDone(double renderSeconds) {
        if (o.stats) stats.Add(lastLogic, renderSeconds);
    }

    bool TimeUp() const { return o.seconds > 0 && platform::Time::RealTime() + 1e-6 >= o.seconds; }

    int Finish(int code, bool windowed = false) {
        const double wall = framesBegun ? SecondsSince(firstFrame) : 0.0;
        world.OnApplicationQuit.Raise();
        trace.Close();
        if (!recording.Close() && code == 0)
            code = Fail(o.audioOut + ": the recording could not be written in full");
        InstallBusObserver(nullptr, nullptr);
        if (!platform::PrefsStore::Save() && code == 0) code = 1;
        if (code == 0) {
            std::printf(
                "railshot: frames=%lld game_seconds=%.3f real_seconds=%.3f scene=%s (index %d)\n",
                static_cast<long long>(platform::Time::FrameCount()), platform::Time::GameTime(),
                platform::Time::RealTime(), world.ActiveSceneName().c_str(),
                world.ActiveSceneIndex());
        }
        if (o.stats && stats.Frames() > 0) {
            std::printf("%s\n", stats.Report(wall, windowed).c_str());
            std::fflush(stdout);
        }
        return code;
    }
};

struct FreshInstall {
    std::filesystem::path dir;
    bool Make() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "railshot-campaign-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) return false;
        dir = pattern;
        return true;
    }
    ~FreshInstall() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

int RunHeadless(Session& s) {
    for (;;) {
        if (int code = s.Frame(s.o.dt)) return s.Finish(code);
        s.FrameDone(0.0);
        if (s.TimeUp() || s.world.QuitRequested() || g_stop) break;
        if (s.bot && s.bot->Done()) break;
    }
    return s.Finish(s.world.ExitCode());
}

int RunWindowed(Session& s) {
    auto backend = CreateWindowBackend();
    if (!backend) return Fail("this build has no window backend; run with --headless", 2);
    WindowOptions w;
    w.width = s.o.width;
    w.height = s.o.height;
    w.touch = s.o.touch;
    std::string err;
    if (!backend->Open(w, &err)) return Fail(err + " (use --headless to run without a window)");
    platform::UrlOpener::Install(DesktopUrlOpener());
    platform::Haptics::Install(DesktopHaptics());
    backend->PumpEvents();
    RedrawPolicy redraw;
    std::optional<int> failed;  // a frame that ended the run with this exit code
    auto frame = [&]() -> bool {
        if (!backend->PumpEvents() || g_stop) return false;
        float dt = backend->WaitForNextFrame();
        // A fixed step makes a window run repeat itself (screenshots of the same moment
        // compare pixel for pixel); the frames are still paced by the clock.
        if (s.o.fixedDt) dt = s.o.dt;
        if (int code = s.Frame(dt)) {
            failed = code;
            return false;
        }
        // The screenshot is due at game time S; while the game stands paused (settings, an
        // ad), at real time S, so a paused game still gets its picture.
        const bool gamePaused = platform::Time::TimeScale() <= 0.f;
        const double clock = gamePaused ? platform::Time::RealTime() : platform::Time::GameTime();
        const bool shotDue = !s.o.screenshot.empty() && clock + 1e-6 >= s.o.screenshotAt;
        const bool input = redraw.InputThisFrame();
        // A rewarded ad pauses the game but plays on real time: it is drawn at full rate.
        const auto* ads = s.world.FindSystem<platform::AdsStandIn>();
        const bool paused = gamePaused && !(ads && ads->ShownAd());
        const Clock::time_point drawn = Clock::now();
        if (redraw.ShouldDraw(platform::Time::RealTime(), paused, input) || shotDue)
            backend->RenderFrame(s.world);
        s.FrameDone(SecondsSince(drawn));
        if (shotDue) {
            if (!backend->SaveScreenshot(s.o.screenshot, &err)) failed = Fail(err);
            return false;
        }
        if (s.TimeUp() || s.world.QuitRequested()) return false;
        if (s.bot && s.bot->Done()) return false;
        return true;
    };
    return backend->RunFrames(frame,
                              [&] { return s.Finish(failed.value_or(s.world.ExitCode()), true); });
}

}  // namespace

int Run(const Options& o) {
    platform::Log::SetPrintLevel(o.verbose ? platform::LogLevel::Debug
                                           : platform::LogLevel::Warning);
    platform::Log::KeepDebug(o.verbose);
    if (!o.assets.empty()) {
        if (!std::filesystem::is_directory(o.assets))
            return Fail("--assets: no folder " + o.assets, 2);
        platform::Assets::SetRoot(o.assets);
    }
    if (o.headless && !o.screenshot.empty())
        return Fail("--screenshot needs the window (run it under a display, e.g. xvfb-run)", 2);
    if (o.validate) return RunValidator(o);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    platform::Random::Seed(o.seed);
    platform::Input::Reset();
    platform::Input::SetTouchMode(o.touch);
    if (o.headless) platform::Screen::SetSize(1080, 1920);
    // A campaign run without --prefs is a fresh install: its preferences (and the analytics log
    // beside them) live in a folder of its own, removed at the end, so the player's own
    // progress is never touched.
    FreshInstall fresh;
    std::string prefsPath = o.prefs;
    if (prefsPath.empty() && o.campaign) {
        if (!fresh.Make()) return Fail("--campaign: no temporary folder for a fresh install");
        prefsPath = (fresh.dir / "prefs.json").string();
    }
    platform::PrefsStore::Open(prefsPath.empty() ? platform::PrefsStore::DefaultPath() : prefsPath);
    for (const auto& [k, v] : o.set) SeedPreference(k, v);
    platform::ServiceSettings::Reset();
    for (const auto& [k, v] : o.config) platform::ServiceSettings::Override(k, v);
    platform::Device::SetInteractive(!o.headless);

    Session s(o);
    if (int code = s.Start()) {
        platform::PrefsStore::Close();
        return code;
    }
    int code = o.headless ? RunHeadless(s) : RunWindowed(s);
    if (code == 0 && s.bot && s.bot->Failed()) {
        std::fprintf(stderr, "railshot: %s\n", s.bot->FailReason().c_str());
        code = 1;
    }
    platform::UrlOpener::Install(nullptr);
    platform::PrefsStore::Close();
    return code;
}

}  // namespace app
