// What analytics cost a frame: one event a frame, written to analytics.jsonl (with rotation)
// and batched for the collector, then the frame itself (where batches go to the HTTP client
// and its answers come back): with no collector, with one that refuses connections, and with
// one that accepts them and never answers. The worst frame is reported beside the mean: the
// network must never reach the frame.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/outside/AnalyticsLog.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/World.h"

namespace {

using namespace platform;

// A port on 127.0.0.1: listening but never answering, or closed (refusing).
struct Port {
    int fd = -1;
    int port = 0;
    explicit Port(bool listening) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        if (listening) {
            listen(fd, 64);
        } else {
            close(fd);
            fd = -1;
        }
    }
    ~Port() {
        if (fd >= 0) close(fd);
    }
};

enum class Collector { None, Refusing, Hanging };

void WriteEvents(benchmark::State& state, Collector kind) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / "railshot-bench-analytics").string();
    std::filesystem::remove_all(dir);
    ServiceSettings::Reset();
    ServiceSettings::Override("device.dataFolder", dir);
    ServiceSettings::Override("analytics.batchSeconds", "0");
    ServiceSettings::Override("analytics.batchEvents", "5");
    ServiceSettings::Override("analytics.retrySeconds", "0.05");
    Port refusing(false), hanging(true);
    if (kind == Collector::Refusing)
        ServiceSettings::Override("analytics.collectorUrl",
                                  "http://127.0.0.1:" + std::to_string(refusing.port) + "/e");
    if (kind == Collector::Hanging)
        ServiceSettings::Override("analytics.collectorUrl",
                                  "http://127.0.0.1:" + std::to_string(hanging.port) + "/e");
    double worst = 0;
    {
        World world;
        AnalyticsLog* log = AnalyticsLog::Of(&world);
        const AnalyticsParameters params = {
            {"ad_platform", std::string("railshot_house_mediation")},
            {"ad_source", std::string("Railshot House Ads")},
            {"ad_unit_name", std::string("d4df368af2f4f4f2")},
            {"level", int64_t{3}},
            {"ad_format", std::string("REWARDED")},
            {"value", 0.012},
            {"currency", std::string("USD")}};
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            log->Write("cloudAnalytics", "ad_impression_Rewarded_001", params);
            worst = std::max(
                worst,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["worst_us"] = worst * 1e6;
    ServiceSettings::Reset();
    std::filesystem::remove_all(dir);
}

void BM_AnalyticsFrame_NoCollector(benchmark::State& s) {
    WriteEvents(s, Collector::None);
}
void BM_AnalyticsFrame_CollectorRefuses(benchmark::State& s) {
    WriteEvents(s, Collector::Refusing);
}
void BM_AnalyticsFrame_CollectorHangs(benchmark::State& s) {
    WriteEvents(s, Collector::Hanging);
}

BENCHMARK(BM_AnalyticsFrame_NoCollector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsFrame_CollectorRefuses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsFrame_CollectorHangs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
