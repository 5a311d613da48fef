#include "platform/outside/AnalyticsLog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "platform/outside/DeviceStatus.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"

namespace platform {

namespace fs = std::filesystem;

// ------------------------------------------------------------------ the collector

// Sends queued lines to the collector in batches on its own thread. The queue is bounded:
// past "analytics.queueMaxEvents" the oldest unsent lines are dropped from it (they stay in
// the file).
class AnalyticsLog::Collector {
public:
    struct Options {
        std::string url;
        size_t batchEvents = 50;
        double batchSeconds = 2;
        double retrySeconds = 1;
        double retryMaxSeconds = 60;
        size_t queueMax = 10000;
        double connectTimeoutSeconds = 3;
        double timeoutSeconds = 10;
    };

    explicit Collector(Options o) : o_(std::move(o)) {
        worker_ = std::thread(&Collector::Run, this);
    }

    ~Collector() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stop_ = true;
        wake_.notify_all();
        worker_.join();
    }

    void Add(std::string line) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(line));
            while (queue_.size() > o_.queueMax) {
                queue_.pop_front();
                ++dropped_;
            }
        }
        wake_.notify_all();
    }

    size_t Delivered() const { return delivered_.load(); }
    size_t Attempts() const { return attempts_.load(); }
    size_t Pending() const {
        std::lock_guard lock(mutex_);
        return queue_.size() + inFlight_;
    }

private:
    enum class Outcome { Delivered, Rejected, Retry };

    void Run() {
        int failures = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            // A short wait lets a batch fill up, unless it is full already.
            const auto firstSeen = std::chrono::steady_clock::now();
            wake_.wait_until(lock, firstSeen + std::chrono::duration<double>(o_.batchSeconds),
                             [this] { return stopping_ || queue_.size() >= o_.batchEvents; });
            if (stopping_) return;
            const size_t n = std::min(queue_.size(), o_.batchEvents);
            std::vector<std::string> batch(queue_.begin(), queue_.begin() + n);
            queue_.erase(queue_.begin(), queue_.begin() + n);
            inFlight_ = n;
            lock.unlock();
            const Outcome outcome = Send(batch);
            lock.lock();
            inFlight_ = 0;
            if (outcome == Outcome::Retry) {
                // Back to the front, in order, and try again later.
                queue_.insert(queue_.begin(), batch.begin(), batch.end());
                while (queue_.size() > o_.queueMax) {
                    queue_.pop_back();
                    ++dropped_;
                }
                const double wait = std::min(
                    o_.retryMaxSeconds, o_.retrySeconds * std::pow(2.0, std::min(failures, 30)));
                ++failures;
                if (wake_.wait_for(lock, std::chrono::duration<double>(wait),
                                   [this] { return stopping_; }))
                    return;
            } else {
                failures = 0;
                if (outcome == Outcome::Delivered) delivered_ += n;
            }
        }
    }

    static size_t Discard(char*, size_t size, size_t n, void* budget) {
        // The reply is not read; a reply past the cap ends the transfer.
        auto* left = static_cast<size_t*>(budget);
        const size_t bytes = size * n;
        if (bytes > *left) return 0;
        *left -= bytes;
        return bytes;
    }
    static int StopWhenAsked(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
    }

    Outcome Send(const std::vector<std::string>& batch) {
        ++attempts_;
        std::string body;
        for (const auto& line : batch) body.append(line).push_back('\n');
        CURL* e = curl_easy_init();
        if (!e) return Outcome::Retry;
        size_t budget = size_t{64} * 1024;
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-ndjson");
        curl_easy_setopt(e, CURLOPT_URL, o_.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(o_.connectTimeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o_.timeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collector::Discard);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &budget);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Collector::StopWhenAsked);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &stop_);
        const CURLcode rc = curl_easy_perform(e);
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(e);
        if (rc == CURLE_OK && status >= 200 && status < 300) return Outcome::Delivered;
        // The collector refuses this batch for good (it would refuse it every time); the
        // file keeps it. Timeouts, throttling, server errors and no network are tried again.
        if (rc == CURLE_OK && status >= 400 && status < 500 && status != 408 && status != 429)
            return Outcome::Rejected;
        return Outcome::Retry;
    }

    Options o_;
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    size_t inFlight_ = 0;
    size_t dropped_ = 0;
    bool stopping_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> delivered_{0};
    std::atomic<size_t> attempts_{0};
};

// ------------------------------------------------------------------ the log

namespace {

bool IsCollectorUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

nlohmann::ordered_json ToJson(const AnalyticsValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    const double d = std::get<double>(v);
    if (!std::isfinite(d)) return nullptr;  // JSON has no room for it
    return d;
}

}  // namespace

AnalyticsLog* AnalyticsLog::Of(World* world) {
    return world ? world->GetSystem<AnalyticsLog>() : nullptr;
}

AnalyticsLog::AnalyticsLog() {
    folder_ = DeviceStatus::DataFolder();
    maxBytes_ = static_cast<size_t>(
        std::max(1024.0, ServiceSettings::GetNumber("analytics.maxFileBytes", 1 << 20)));
    keepFiles_ = static_cast<int>(
        std::clamp(ServiceSettings::GetNumber("analytics.keepFiles", 3), 0.0, 99.0));
    const std::string url = ServiceSettings::GetString("analytics.collectorUrl");
    if (url.empty()) return;
    if (!IsCollectorUrl(url)) {
        Log::Warning(
            "analytics: analytics.collectorUrl is not an http or https address; "
            "events are only written to the file");
        return;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    Collector::Options o;
    o.url = url;
    o.batchEvents = static_cast<size_t>(
        std::clamp(ServiceSettings::GetNumber("analytics.batchEvents", 50), 1.0, 10000.0));
    o.batchSeconds =
        std::clamp(ServiceSettings::GetNumber("analytics.batchSeconds", 2), 0.0, 3600.0);
    o.retrySeconds =
        std::clamp(ServiceSettings::GetNumber("analytics.retrySeconds", 1), 0.01, 3600.0);
    o.retryMaxSeconds = std::clamp(ServiceSettings::GetNumber("analytics.retryMaxSeconds", 60),
                                   o.retrySeconds, 86400.0);
    o.queueMax = static_cast<size_t>(
        std::clamp(ServiceSettings::GetNumber("analytics.queueMaxEvents", 10000), 1.0, 1e7));
    o.connectTimeoutSeconds =
        std::max(0.1, ServiceSettings::GetNumber("http.connectTimeoutSeconds", 3));
    o.timeoutSeconds = std::max(0.1, ServiceSettings::GetNumber("http.timeoutSeconds", 10));
    collector_ = std::make_unique<Collector>(std::move(o));
}

AnalyticsLog::~AnalyticsLog() {
    const bool hadCollector = collector_ != nullptr;
    collector_.reset();
    if (hadCollector) curl_global_cleanup();
    if (file_) std::fclose(file_);
}

size_t AnalyticsLog::CollectorDelivered() const {
    return collector_ ? collector_->Delivered() : 0;
}
size_t AnalyticsLog::CollectorPending() const {
    return collector_ ? collector_->Pending() : 0;
}
size_t AnalyticsLog::CollectorAttempts() const {
    return collector_ ? collector_->Attempts() : 0;
}

std::string AnalyticsLog::FormatLine(double unixSeconds, std::string_view service,
                                     std::string_view name, const AnalyticsParameters& parameters) {
    const auto whole = static_cast<std::time_t>(std::floor(unixSeconds));
    const int millis =
        std::clamp(static_cast<int>((unixSeconds - std::floor(unixSeconds)) * 1000.0), 0, 999);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char stamp[40];
    const size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", millis);
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) params[p.name] = ToJson(p.value);
    nlohmann::ordered_json line = {
        {"time", stamp}, {"service", service}, {"name", name}, {"parameters", std::move(params)}};
    // Text that is not valid UTF-8 is written with replacement characters.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool AnalyticsLog::OpenFile() {
    if (file_) return true;
    if (folder_.empty()) return false;
    const std::string name = ServiceSettings::GetString("analytics.fileName", "analytics.jsonl");
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        if (!warned_) Log::Warning("analytics: analytics.fileName must be a plain file name");
        warned_ = true;
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string path = (fs::path(folder_) / name).string();
    file_ = std::fopen(path.c_str(), "ab");
    if (!file_) {
        if (!warned_)
            Log::Warning("analytics: cannot write " + path + "; events are kept in memory only");
        warned_ = true;
        return false;
    }
    path_ = path;
    warned_ = false;
    size_ = static_cast<size_t>(std::max<std::uintmax_t>(0, fs::file_size(path, ec)));
    if (ec) size_ = 0;
    return true;
}

void AnalyticsLog::Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    auto numbered = [&](int i) { return path_ + "." + std::to_string(i); };
    if (keepFiles_ == 0) {
        fs::remove(path_, ec);
    } else {
        fs::remove(numbered(keepFiles_), ec);
        for (int i = keepFiles_ - 1; i >= 1; --i)
            if (fs::exists(numbered(i), ec)) fs::rename(numbered(i), numbered(i + 1), ec);
        fs::rename(path_, numbered(1), ec);
    }
    OpenFile();
}

void AnalyticsLog::Write(std::string_view service, std::string_view name,
                         const AnalyticsParameters& parameters) {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string line = FormatLine(now, service, name, parameters);
    if (OpenFile()) {
        if (size_ > 0 && size_ + line.size() + 1 > maxBytes_) Rotate();
        if (file_) {
            line.push_back('\n');
            const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                            std::fflush(file_) == 0;
            line.pop_back();
            if (ok) {
                size_ += line.size() + 1;
            } else {
                Log::Warning("analytics: writing " + path_ +
                             " failed; trying again at the next event");
                std::fclose(file_);
                file_ = nullptr;
            }
        }
    }
    if (collector_) collector_->Add(line);
    recent_.push_back(std::move(line));
    if (recent_.size() > kRecentLines) recent_.pop_front();
}

}  // namespace platform
