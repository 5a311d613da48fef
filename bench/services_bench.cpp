// Start-up with the outside services unreachable: the start-up scene from loading to the end
// of the consent flow with the remote settings server and the geolocation service down
// (connection refused), and the frame time of the start-up scene while both hang (a server
// that takes the connection and never answers). The defaults must be in force at once and
// no frame may wait for the network.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/input/Input.h"
#include "platform/outside/Consent.h"
#include "platform/outside/RemoteConfig.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/Prefs.h"
#include "services/AdMediationInit.h"
#include "services/GdprManager.h"
#include "services/GdprUtilities.h"
#include "services/RemoteConfigManager.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.f / 60.f;

// A socket on 127.0.0.1: listening (the kernel takes connections that nobody answers) or
// closed again (connections are refused).
struct LocalPort {
    int fd = -1;
    int port = 0;
    explicit LocalPort(bool listening) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        if (listening) {
            ::listen(fd, 64);
        } else {
            ::close(fd);
            fd = -1;
        }
    }
    ~LocalPort() {
        if (fd >= 0) ::close(fd);
    }
    std::string Url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
};

void FreshLaunch(const LocalPort& server) {
    PrefsStore::ResetForTests();
    ServiceSettings::Reset();
    RemoteConfigService::SetInstanceForTests(nullptr);
    ConsentPlatform::SetInstanceForTests(nullptr);
    GdprManager::ResetForTests();
    AdMediationInit::ResetForTests();
    ServiceSettings::Override("remoteConfig.url", server.Url("/remote.json"));
    ServiceSettings::Override("geolocation.url", server.Url("/json"));
    ServiceSettings::Override("consent.geography", "US-California");
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// From loading the start-up scene to: the ad start released, the remote fetch failed and
// the geolocation question answered (failed), with the defaults in force. Frames are paced
// at 60 a second; the worst frame is the worst of those frames.
void BM_StartupWithServicesDown(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Off);
    LocalPort down(false);
    int frames = 0;
    int worstAt = 0;
    double worst = 0;
    for (auto _ : state) {
        FreshLaunch(down);
        World w;
        std::string err;
        if (!w.LoadBuildList(&err) || !w.LoadScene(0, &err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        frames = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        for (;;) {
            // Frames paced as the window paces them, so the answers race real frames.
            const auto t0 = Clock::now();
            Input::BeginFrame();
            w.Step(kDt);
            const double took = Seconds(t0, Clock::now());
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
            if (took > worst) {
                worst = took;
                worstAt = frames;
            }
            ++frames;
            const bool fetched =
                RemoteConfigService::DefaultInstance().GetLastFetchStatus() ==
                LastFetchStatus::Failure;
            if (AdMediationInit::ReleaseCount() == 1 && fetched &&
                !GdprUtilities::IsRequestPending())
                break;
            if (Clock::now() > deadline) {
                state.SkipWithError("the start-up did not settle");
                return;
            }
        }
        RemoteConfigManager* rc = RemoteConfigManager::Instance();
        if (!rc || rc->isInitCloud || rc->GetInt("RW_COUNT_PER_FREQUENCY") != 5) {
            state.SkipWithError("the defaults are not in force");
            return;
        }
    }
    state.counters["frames"] = frames;
    state.counters["worst_frame_index"] = worstAt;
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.SetLabel("load to settled");
}

// Frames of the start-up scene while the remote settings and the geolocation requests hang.
void BM_StartupFrameWhileServicesHang(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Off);
    LocalPort hanging(true);
    FreshLaunch(hanging);
    World w;
    std::string err;
    if (!w.LoadBuildList(&err) || !w.LoadScene(0, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Input::BeginFrame();
        w.Step(kDt);
        worst = std::max(worst, Seconds(t0, Clock::now()));
    }
    const bool stillOut =
        RemoteConfigService::DefaultInstance().GetLastFetchStatus() == LastFetchStatus::Pending &&
        GdprUtilities::IsRequestPending();
    state.counters["requests_hanging"] = stillOut ? 1 : 0;
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.SetLabel("per frame");
}

}  // namespace

BENCHMARK(BM_StartupWithServicesDown)->Unit(benchmark::kMillisecond);
// Three seconds of frames: the start-up scene, before it hands over to the next scene.
BENCHMARK(BM_StartupFrameWhileServicesHang)->Unit(benchmark::kMicrosecond)->Iterations(180);
BENCHMARK_MAIN();
