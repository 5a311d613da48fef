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
// batches (POST, one JSON line per event, application/x-ndjson) by the HTTP client, whose
// worker thread does the talking; a failed batch is sent again later, waiting longer each
// time ("analytics.retrySeconds", doubling up to "analytics.retryMaxSeconds"). A frame never
// waits for the network, and the file copy is written before anything is sent, so nothing
// the collector misses is lost. One log per world; main thread only.
#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/outside/Analytics.h"
#include "platform/scene/World.h"

namespace platform {

struct HttpResponse;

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

    // Sends a batch to the collector when one is due.
    void Update(float dt) override;

    // The collector's counts: lines it took, lines waiting (or on their way), batches sent.
    size_t CollectorDelivered() const { return delivered_; }
    size_t CollectorPending() const { return queue_.size(); }
    size_t CollectorAttempts() const { return attempts_; }

    // One line (without the newline) for an event at `unixSeconds`. A pure function.
    static std::string FormatLine(double unixSeconds, std::string_view service,
                                  std::string_view name, const AnalyticsParameters& parameters);

    static constexpr size_t kRecentLines = 256;

private:
    bool OpenFile();
    void Rotate();
    void Queue(std::string line);
    void Answered(const HttpResponse& response);

    std::string folder_;
    std::string path_;
    std::FILE* file_ = nullptr;
    size_t size_ = 0;
    size_t maxBytes_ = 0;
    int keepFiles_ = 0;
    bool warned_ = false;
    std::deque<std::string> recent_;

    struct Collector {
        std::string url;  // empty: no collector
        size_t batchEvents = 50;
        double batchSeconds = 2;
        double retrySeconds = 1;
        double retryMaxSeconds = 60;
        size_t queueMax = 10000;
    } collector_;
    std::deque<std::string> queue_;  // lines not yet taken by the collector, oldest first
    size_t sending_ = 0;             // the first lines of the queue are on their way
    double firstQueuedAt_ = 0;       // wall-clock seconds
    double retryAt_ = 0;
    int failures_ = 0;
    size_t delivered_ = 0;
    size_t attempts_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
