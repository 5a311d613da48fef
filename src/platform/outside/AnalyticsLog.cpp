/*
 * Turns each event into one JSON line, appends it to a size-limited file and, when a collector
 * address is configured, queues it for delivery over HTTP. Write does the file work at once and
 * hands the line to Queue; Update later posts a batch from the front of the queue, and Answered
 * removes that batch or schedules a retry. The shared count sending_ ties these steps together:
 * while it is above zero, that many lines at the front belong to a request in flight and must stay
 * in place.
 */
#include "platform/outside/AnalyticsLog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/outside/DeviceStatus.h"
#include "platform/outside/Http.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"

namespace platform {

namespace fs = std::filesystem;

// ------------------------------------------------------------------ the log

namespace {

// Steady clock, so changing the system time cannot stretch or cut the waits. Its values compare
// only with each other, not with the Unix time that Write stamps on events.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Integers keep their own branch so they are written without a decimal point. std::get throws for
// any other alternative, so a type added to AnalyticsValue needs a branch here.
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
    // The floor of 1024 also keeps a negative setting from reaching the unsigned conversion.
    maxBytes_ = static_cast<size_t>(
        std::max(1024.0, ServiceSettings::GetNumber("analytics.maxFileBytes", 1 << 20)));
    keepFiles_ = static_cast<int>(
        std::clamp(ServiceSettings::GetNumber("analytics.keepFiles", 3), 0.0, 99.0));
    const std::string url = ServiceSettings::GetString("analytics.collectorUrl");
    // Returning early leaves collector_.url empty, which Queue and Update take as "no collector".
    if (url.empty()) return;
    if (!IsWebUrl(url)) {
        Log::Warning(
            "analytics: analytics.collectorUrl is not an http or https address; "
            "events are only written to the file");
        return;
    }
    collector_.url = url;
    collector_.batchEvents = static_cast<size_t>(
        std::clamp(ServiceSettings::GetNumber("analytics.batchEvents", 50), 1.0, 10000.0));
    collector_.batchSeconds =
        std::clamp(ServiceSettings::GetNumber("analytics.batchSeconds", 2), 0.0, 3600.0);
    collector_.retrySeconds =
        std::clamp(ServiceSettings::GetNumber("analytics.retrySeconds", 1), 0.01, 3600.0);
    // The lower bound is the first retry wait, so the longest wait can never be shorter than it.
    collector_.retryMaxSeconds =
        std::clamp(ServiceSettings::GetNumber("analytics.retryMaxSeconds", 60),
                   collector_.retrySeconds, 86400.0);
    collector_.queueMax = static_cast<size_t>(
        std::clamp(ServiceSettings::GetNumber("analytics.queueMaxEvents", 10000), 1.0, 1e7));
}

// A reply can come after the log is gone; clearing the flag makes its callback skip Answered.
// Lines still queued are not sent from here.
AnalyticsLog::~AnalyticsLog() {
    *alive_ = false;
    if (file_) std::fclose(file_);
}

// Example of the cap with queueMax 3 and two lines in flight: a, b, c plus a new d makes four, so
// index 2 (c) is erased and a, b, d remain.
void AnalyticsLog::Queue(std::string line) {
    if (collector_.url.empty()) return;
    // The batch wait counts from the first line put into an empty queue, so later lines do not
    // push it back.
    if (queue_.empty()) firstQueuedAt_ = WallSeconds();
    queue_.push_back(std::move(line));
    // Past the cap the oldest unsent lines leave the queue (the file has them); a batch on
    // its way stays whole.
    while (queue_.size() > collector_.queueMax && queue_.size() > sending_)
        queue_.erase(queue_.begin() + sending_);
}

void AnalyticsLog::Update(float) {
    // One request at a time: a non-zero sending_ blocks the next batch until Answered clears it.
    if (collector_.url.empty() || sending_ > 0 || queue_.empty()) return;
    const double now = WallSeconds();
    if (now < retryAt_) return;
    // A short wait lets a batch fill up, unless it is full already.
    if (queue_.size() < collector_.batchEvents && now < firstQueuedAt_ + collector_.batchSeconds)
        return;
    HttpClient* http = HttpClient::Of(World::Current());
    if (!http) return;
    // The lines are copied into the body and stay queued until the reply, so a failed batch can be
    // sent again.
    sending_ = std::min(queue_.size(), collector_.batchEvents);
    std::string body;
    for (size_t i = 0; i < sending_; ++i) body.append(queue_[i]).push_back('\n');
    ++attempts_;
    HttpOptions options = HttpOptions::FromSettings();
    options.maxResponseBytes = 64 * 1024;  // the reply is not read
    // The callback holds the flag weakly and touches this only if the flag still exists and is
    // true.
    http->Post(collector_.url, std::move(body), "application/x-ndjson", options,
               [this, alive = std::weak_ptr<bool>(alive_)](const HttpResponse& r) {
                   if (auto a = alive.lock(); a && *a) Answered(r);
               });
}

void AnalyticsLog::Answered(const HttpResponse& r) {
    const size_t n = std::min(sending_, queue_.size());
    // Frees the queue for the next Update. After a failure the batch is built anew, so a failed
    // batch of 10 may go out again as part of 50.
    sending_ = 0;
    // The collector refuses this batch for good (it would refuse it every time): it is
    // dropped, the file keeps it. Timeouts, throttling, server errors and no network are
    // tried again, later each time.
    const bool refused =
        !r.ok && r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429;
    if (r.ok || refused) {
        if (r.ok) delivered_ += n;
        if (refused)
            Log::Warning("analytics: the collector refused " + std::to_string(n) + " events (" +
                         r.error + ")");
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        failures_ = 0;
        retryAt_ = 0;
        // Lines left over start a new batch wait now, unless they already fill a batch.
        firstQueuedAt_ = WallSeconds();
        return;
    }
    // With the default 1 and 60 seconds the waits run 1, 2, 4, 8, 16, 32, then 60. The exponent
    // stops at 30 to keep the power bounded.
    const double wait = std::min(collector_.retryMaxSeconds,
                                 collector_.retrySeconds * std::pow(2.0, std::min(failures_, 30)));
    ++failures_;
    retryAt_ = WallSeconds() + wait;
}

std::string AnalyticsLog::FormatLine(double unixSeconds, std::string_view service,
                                     std::string_view name, const AnalyticsParameters& parameters) {
    // Floor rather than truncation keeps the fraction positive before 1970: -0.25 gives second -1
    // and 750 milliseconds.
    const auto whole = static_cast<std::time_t>(std::floor(unixSeconds));
    const int millis =
        std::clamp(static_cast<int>((unixSeconds - std::floor(unixSeconds)) * 1000.0), 0, 999);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char stamp[40];
    const size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", millis);
    // Starting from an object makes an event without parameters write {} and not null. If a name
    // repeats, the last value wins.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) params[p.name] = ToJson(p.value);
    nlohmann::ordered_json line = {
        {"time", stamp}, {"service", service}, {"name", name}, {"parameters", std::move(params)}};
    // Text that is not valid UTF-8 is written with replacement characters.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Called for every event, so a failed open is tried again at the next one; warned_ holds back
// repeated warnings until an open succeeds.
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
    // Append mode keeps lines from earlier launches, so their bytes must count towards the limit
    // too.
    size_ = static_cast<size_t>(std::max<std::uintmax_t>(0, fs::file_size(path, ec)));
    if (ec) size_ = 0;
    return true;
}

// file_ must be null before OpenFile is called, or it would return at once without opening the new
// file.
void AnalyticsLog::Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    auto numbered = [&](int i) { return path_ + "." + std::to_string(i); };
    if (keepFiles_ == 0) {
        fs::remove(path_, ec);
    } else {
        fs::remove(numbered(keepFiles_), ec);
        // Works from the highest number down so no file is overwritten before it has moved. With
        // keepFiles_ 3: .3 is removed, .2 becomes .3, .1 becomes .2, and the current file becomes
        // .1.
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
        // The 1 is the newline. With a limit of 1024 and 1000 bytes written, a 23-byte line still
        // fits and a 24-byte one rotates. An empty file is never rotated, so an oversized line is
        // still written whole.
        if (size_ > 0 && size_ + line.size() + 1 > maxBytes_) Rotate();
        // Checked again because Rotate may have failed to reopen the file.
        if (file_) {
            line.push_back('\n');
            const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                            std::fflush(file_) == 0;
            // The queue and the recent lines hold text without the newline; Update adds its own.
            line.pop_back();
            if (ok) {
                size_ += line.size() + 1;
            } else {
                Log::Warning("analytics: writing " + path_ +
                             " failed; trying again at the next event");
                // Closing makes the next event reopen the file and measure its real size, which a
                // partial write may have changed.
                std::fclose(file_);
                file_ = nullptr;
            }
        }
    }
    // Runs even when the file could not be written, so the collector can still get the event.
    Queue(line);
    recent_.push_back(std::move(line));
    if (recent_.size() > kRecentLines) recent_.pop_front();
}

}  // namespace platform
