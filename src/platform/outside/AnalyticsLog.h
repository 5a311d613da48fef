#pragma once
// Where the analytics stand-ins put what they are told: one JSON line per call,
//
//   {"time":"2025-05-01T10:20:30.123Z","service":"cloudAnalytics","name":"ad_impression",
//    "parameters":{"ad_platform":"...","value":0.012}}
//
// appended to analytics.jsonl in the game's data folder (DeviceStatus::DataFolder()). Past
// "analytics.maxFileBytes" the file is rotated: analytics.jsonl.1 is the newest old one, up to
// "analytics.keepFiles" of them.
//
// With "analytics.collectorUrl" set (http or https), the lines are also sent to it in
// batches (POST, one JSON line per event, application/x-ndjson) from a worker thread; a
// failed batch is sent again later, waiting longer each time ("analytics.retrySeconds",
// doubling up to "analytics.retryMaxSeconds"). A frame never waits for the network, and the
// file copy is written before anything is sent, so nothing the collector misses is lost.
// One log per world; Write() is main-thread only.
#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/outside/Analytics.h"
#include "platform/scene/World.h"

namespace platform {

class AnalyticsLog : public WorldSystem {
public:
    AnalyticsLog();
    ~AnalyticsLog() override;

    // The current world's log (made on first use); nullptr without a world.
    static AnalyticsLog* Of(World* world = World::Current());

    void Write(std::string_view service, std::string_view name,
               const AnalyticsParameters& parameters = {});

    // The file written to; empty while there is none (no data folder, or it cannot be made).
    const std::string& FilePath() const { return path_; }
    // The last lines written, newest last (kept in memory for tests and diagnostics).
    const std::deque<std::string>& Recent() const { return recent_; }

    // The collector's counts (any thread).
    size_t CollectorDelivered() const;
    size_t CollectorPending() const;
    size_t CollectorAttempts() const;

    // One line (without the newline) for an event at `unixSeconds`. A pure function.
    static std::string FormatLine(double unixSeconds, std::string_view service,
                                  std::string_view name, const AnalyticsParameters& parameters);

    static constexpr size_t kRecentLines = 256;

private:
    bool OpenFile();
    void Rotate();

    std::string folder_;
    std::string path_;
    std::FILE* file_ = nullptr;
    size_t size_ = 0;
    size_t maxBytes_ = 0;
    int keepFiles_ = 0;
    bool warned_ = false;
    std::deque<std::string> recent_;

    class Collector;
    std::unique_ptr<Collector> collector_;
};

}  // namespace platform
