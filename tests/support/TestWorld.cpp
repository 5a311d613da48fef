/*
 * Gives tests a world with a known starting state and drives it frame by frame with injected
 * input. The constructor resets process-wide preferences, input, random seed and log sink, so two
 * of these worlds should not be alive at once. Frames are run by Step, which Advance and Tap go
 * through; Down, Move and Up inject input without running a frame.
 */
#include "support/TestWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/scene/Random.h"
#include "platform/storage/Prefs.h"

namespace test {

using namespace platform;

TestWorld::TestWorld() {
    PrefsStore::ResetForTests();
    Input::Reset();
    Input::SetTouchMode(false);
    Random::Seed(1);
    Log::SetDebugEnabled(true);
    Log::SetSink([this](LogLevel l, std::string_view m) {
        // Indexed by the level's number, so the order must match LogLevel.
        static const char* names[] = {"debug", "info", "warning", "error", ""};
        logs.push_back(std::string(names[static_cast<int>(l)]) + ": " + std::string(m));
    });
}

TestWorld::~TestWorld() {
    // Removed before the members go: `logs` is destroyed ahead of `world`, and a line written
    // while the world comes down would land in a dead vector.
    Log::SetSink(nullptr);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        Input::BeginFrame();
        world.Step(dt);
    }
}

void TestWorld::Advance(float seconds) {
    // The small slack keeps a sum that rounds just short of the target from costing an extra
    // frame: half a second at 1/60 is 30 frames.
    const double end = Time::RealTime() + seconds - 1e-6;
    while (Time::RealTime() < end) Step();
}

void TestWorld::Down(float x, float y) {
    pointer_ = {x, y};
    if (Input::TouchSupported())
        Input::FingerDown(0, pointer_);
    else
        Input::PointerDown(pointer_);
}

void TestWorld::Move(float x, float y) {
    pointer_ = {x, y};
    if (Input::TouchSupported())
        Input::FingerMove(0, pointer_);
    else
        Input::PointerMove(pointer_);
}

void TestWorld::Up() {
    if (Input::TouchSupported())
        Input::FingerUp(0, pointer_);
    else
        Input::PointerUp(pointer_);
}

void TestWorld::Tap(float x, float y) {
    Down(x, y);
    // Keeps press and release in separate frames.
    Step();
    Up();
    Step();
}

bool TestWorld::Logged(const std::string& fragment) const {
    for (auto& l : logs)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

namespace {
// The process's scratch folders go when it ends (a failing test's files stay with
// RAILSHOT_KEEP_SCRATCH=1), so repeated runs do not fill the build tree.
struct ScratchCleanup {
    std::vector<std::filesystem::path> made;
    ~ScratchCleanup() {
        if (std::getenv("RAILSHOT_KEEP_SCRATCH")) return;
        // With an error code, a folder that cannot be removed does not throw out of a destructor.
        std::error_code ec;
        for (auto& p : made) std::filesystem::remove_all(p, ec);
    }
};
ScratchCleanup g_scratch;
}  // namespace

std::string ScratchDir(const std::string& name) {
    // One folder per process: ctest runs the tests of one fixture side by side.
    std::filesystem::path p = std::filesystem::path(RAILSHOT_BINARY_DIR) / "scratch" /
                              (name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    // Also empties the folder on a second call with the same name in one process.
    std::filesystem::remove_all(p, ec);
    std::filesystem::create_directories(p, ec);
    g_scratch.made.push_back(p);
    return p.string();
}

}  // namespace test
