#pragma once
// HTTP for every outside service, on libcurl. Requests run on one worker thread per world;
// a request never blocks a frame. Each has a connect timeout and a total timeout and a cap on
// the size of its reply (settings "http.connectTimeoutSeconds" 3, "http.timeoutSeconds" 10,
// "http.maxResponseBytes" 1 MiB). Only http, https and file addresses are fetched; redirects
// may lead to http and https only.
//
//   platform::HttpClient::Of()->Get(url, [ref](const platform::HttpResponse& r) { ... });
//
// The answer runs later on the main thread, through the ThreadDispatcher, never inside Get.
// When the world ends first, unfinished requests are dropped and their answers never run.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/scene/World.h"

namespace platform {

struct HttpResponse {
    bool ok = false;        // the whole body arrived (with a 2xx status for http and https)
    long status = 0;        // the HTTP status; 0 for file addresses or when none came
    bool timedOut = false;  // a timeout ended it
    std::string body;
    std::string error;  // why it is not ok
};

struct HttpOptions {
    double connectTimeoutSeconds = 3.0;
    double timeoutSeconds = 10.0;
    size_t maxResponseBytes = 1 << 20;
    // The settings' values (with the defaults above).
    static HttpOptions FromSettings();
};

// An address the HTTP client fetches: http, https or file, without spaces or control
// characters. False with the reason.
bool IsFetchableUrl(std::string_view url, std::string* why = nullptr);
// An http or https address (what may be opened in a browser).
bool IsWebUrl(std::string_view url);

class HttpClient : public WorldSystem {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient() override;

    // The current world's client (made on first use); nullptr without a world.
    static HttpClient* Of(World* world = World::Current());

    // Main thread. Fetches `url`; `done` runs on the main thread once it has an answer.
    void Get(const std::string& url, Callback done);
    void Get(const std::string& url, const HttpOptions& options, Callback done);
    // Main thread. Sends `body` to an http or https address with a POST; redirects are not
    // followed. `done` runs on the main thread with the answer.
    void Post(const std::string& url, std::string body, const std::string& contentType,
              const HttpOptions& options, Callback done);

    // Requests started and not yet answered (any thread).
    size_t InFlight() const { return inFlight_.load(); }

private:
    struct Request;
    std::unique_ptr<Request> NewRequest(const std::string& url, const HttpOptions& options,
                                        Callback done);
    // Answers at once (through the dispatcher) that the request cannot be made.
    void Refuse(std::unique_ptr<Request> r, std::string why);
    void Start(std::unique_ptr<Request> r);
    void Worker();
    void Deliver(std::unique_ptr<Request> r, HttpResponse response);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Request>> queue_;
    bool stopping_ = false;
    void* multi_ = nullptr;  // CURLM* of the worker (under mutex_: woken from the main thread)
    std::thread worker_;
    std::atomic<size_t> inFlight_{0};
    std::shared_ptr<std::atomic<bool>> alive_;
};

}  // namespace platform
