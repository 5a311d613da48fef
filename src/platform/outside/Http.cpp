/*
 * Fetches http, https and file addresses without blocking the caller. Each call wraps its data in
 * a Request, which is either refused or started: on libcurl it goes through a locked queue to one
 * worker thread that runs all transfers, in the browser to the page's fetch. Every answer,
 * refusals included, returns through Deliver and ThreadDispatcher, which lower the in-flight count
 * and call the callback. Destroying the client clears the alive flag, stops the worker and drops
 * what is unanswered.
 */
#include "platform/outside/Http.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>

#include "platform/outside/ServiceSettings.h"
#include "platform/outside/ThreadDispatcher.h"

// In the browser the requests go through its own fetch (platform/outside/web/); elsewhere
// through libcurl on a worker thread.
#ifdef __EMSCRIPTEN__
#include "platform/outside/web/Fetch.h"
#else
#include <curl/curl.h>
#endif

namespace platform {

namespace {

#ifndef __EMSCRIPTEN__
// libcurl's global set-up belongs to the process, so the flag is shared by all clients.
std::once_flag g_curlInit;
#endif

// The scheme of an address ("https" of "https://..."), lower case; empty when it has none.
std::string SchemeOf(std::string_view url) {
    size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // A scheme starts with a letter; digits, "+", "-" and "." may follow. Any other character
        // means there is no scheme.
        const bool ok =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

// Refuses control characters, the space and DEL. Bytes from 0x80 up pass; reading them as unsigned
// keeps them from comparing as negative.
bool Clean(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

#ifndef __EMSCRIPTEN__
// The machine itself never sits behind a proxy, whatever the environment says.
bool IsLoopback(std::string_view url) {
    size_t start = url.find("://");
    if (start == std::string_view::npos) return false;
    std::string_view rest = url.substr(start + 3);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    // Must come before the cut at ":", since an IPv6 address contains colons itself. Without a
    // "]", npos + 1 wraps to 0 and the empty text does not match.
    if (!host.empty() && host.front() == '[') return host.substr(0, host.find(']') + 1) == "[::1]";
    host = host.substr(0, host.find(':'));
    return host == "127.0.0.1" || host == "localhost";
}

long Millis(double seconds) {
    // To libcurl a zero timeout means its default or no limit, so zero, negative and NaN values
    // become 1 ms. The cap of one hour keeps the result within a 32-bit long.
    if (!(seconds > 0)) return 1;
    return std::lround(std::min(seconds, 3600.0) * 1000.0);
}
#endif

}  // namespace

HttpOptions HttpOptions::FromSettings() {
    HttpOptions o;
    o.connectTimeoutSeconds =
        ServiceSettings::GetNumber("http.connectTimeoutSeconds", o.connectTimeoutSeconds);
    o.timeoutSeconds = ServiceSettings::GetNumber("http.timeoutSeconds", o.timeoutSeconds);
    const double cap = ServiceSettings::GetNumber("http.maxResponseBytes",
                                                  static_cast<double>(o.maxResponseBytes));
    // Values outside the range, and NaN, keep the default. The test also comes before the cast
    // because converting a double that does not fit is undefined.
    if (cap >= 1 && cap <= 1e9) o.maxResponseBytes = static_cast<size_t>(cap);
    return o;
}

// Gives the first reason that applies; `why` may be null and is left alone on success.
bool IsFetchableUrl(std::string_view url, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return fail("no address");
    if (url.size() > 4096) return fail("the address is too long");
    if (!Clean(url)) return fail("the address holds spaces or control characters");
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https" && scheme != "file")
        return fail("only http, https and file addresses are fetched");
    return true;
}

bool IsWebUrl(std::string_view url) {
    if (url.empty() || url.size() > 4096 || !Clean(url)) return false;
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") return false;
    return url.size() > scheme.size() + 3;  // a host follows
}

// One request with everything its transfer uses. It has a single owner at a time, passed from the
// caller to the queue, the worker's active list and Deliver. Its address stays the same
// throughout, which libcurl relies on, as it holds raw pointers into it.
struct HttpClient::Request {
    std::string url;
    HttpOptions options;
    Callback done;
    bool post = false;
    std::string postBody;
    std::string contentType;
    bool file = false;
#ifndef __EMSCRIPTEN__
    // libcurl does not copy the list, so it is freed only with the request.
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Request() {
        if (headers) curl_slist_free_all(headers);
    }

    // Collects the body and enforces the limit even when the server announced no size. With a
    // limit of 10 and 8 bytes held, a piece of 5 is refused.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<Request*>(user);
        const size_t n = size * count;
        if (r->body.size() + n > r->options.maxResponseBytes) {
            r->tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        r->body.append(data, n);
        return n;
    }
#endif
};

HttpClient::HttpClient() : alive_(std::make_shared<std::atomic<bool>>(true)) {}

HttpClient::~HttpClient() {
    // Comes first, so answers already queued in the dispatcher are dropped.
    alive_->store(false);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
#ifndef __EMSCRIPTEN__
        // Cuts the worker's poll short. The lock matters: the worker clears multi_ under it before
        // freeing the handle, so a freed handle is not woken.
        if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
#endif
    }
    // The worker uses this object's members, so they may not go before it has ended.
    if (worker_.joinable()) worker_.join();
}

HttpClient* HttpClient::Of(World* world) {
    return world ? world->GetSystem<HttpClient>() : nullptr;
}

void HttpClient::Get(const std::string& url, Callback done) {
    Get(url, HttpOptions::FromSettings(), std::move(done));
}

std::unique_ptr<HttpClient::Request> HttpClient::NewRequest(const std::string& url,
                                                            const HttpOptions& options,
                                                            Callback done) {
    // Done in the calling thread, before a worker can have an answer to queue.
    ThreadDispatcher::Ensure();
    auto r = std::make_unique<Request>();
    r->url = url;
    r->options = options;
    r->options.maxResponseBytes = std::max<size_t>(1, options.maxResponseBytes);
    r->done = std::move(done);
    return r;
}

// Counts the request as in flight because Deliver's action counts it down again. The caller learns
// of the refusal through its callback, as with any failure.
void HttpClient::Refuse(std::unique_ptr<Request> r, std::string why) {
    ++inFlight_;
    HttpResponse response;
    response.error = std::move(why);
    Deliver(std::move(r), std::move(response));
}

void HttpClient::Get(const std::string& url, const HttpOptions& options, Callback done) {
    // The callback moves into the request before the address is checked, so a refusal can still
    // reach it.
    auto r = NewRequest(url, options, std::move(done));
    std::string why;
    if (!IsFetchableUrl(url, &why)) return Refuse(std::move(r), why);
    r->file = SchemeOf(url) == "file";
    Start(std::move(r));
}

void HttpClient::Post(const std::string& url, std::string body, const std::string& contentType,
                      const HttpOptions& options, Callback done) {
    auto r = NewRequest(url, options, std::move(done));
    r->post = true;
    r->postBody = std::move(body);
    if (!IsWebUrl(url)) return Refuse(std::move(r), "only http and https addresses take a POST");
    r->contentType = contentType;
#ifndef __EMSCRIPTEN__
    r->headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
#endif
    Start(std::move(r));
}

#ifdef __EMSCRIPTEN__
void HttpClient::Start(std::unique_ptr<Request> r) {
    ++inFlight_;
    if (r->file) {
        // The packed content is in the page's own file system: read there, answered later.
        HttpResponse response;
        const std::string path = r->url.substr(r->url.find("://") + 3);
        std::ifstream in(path, std::ios::binary);
        std::string body;
        if (in) body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A failed open sets the fail bit without the end-of-file bit, and that is reported here.
        if (!in && !in.eof())
            response.error = "cannot read " + path;
        else if (body.size() > r->options.maxResponseBytes)
            response.error = "the reply is larger than " +
                             std::to_string(r->options.maxResponseBytes) + " bytes";
        else {
            response.ok = true;
            response.body = std::move(body);
        }
        return Deliver(std::move(r), std::move(response));
    }
    web::FetchRequest f{r->url,
                        r->post,
                        r->postBody,
                        r->contentType,
                        r->options.timeoutSeconds,
                        r->options.maxResponseBytes};
    // The request waits in the fetch; a client gone by then drops the answer.
    Request* pending = r.release();
    web::Fetch(f, [this, alive = alive_, pending](HttpResponse response) {
        // Takes the request back, so it is freed even when the client is gone.
        std::unique_ptr<Request> owned(pending);
        // Deliver uses the client's members, so the flag has to be tested before the call.
        if (alive->load()) Deliver(std::move(owned), std::move(response));
    });
}
#else
void HttpClient::Start(std::unique_ptr<Request> r) {
    ++inFlight_;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(r));
    // libcurl starts on the worker: its set-up (TLS libraries) never costs a frame.
    if (!worker_.joinable()) worker_ = std::thread([this] { Worker(); });
    // Null until the worker has set itself up; no wake-up is needed then, because its first pass
    // finds the queue filled.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}
#endif

void HttpClient::Deliver(std::unique_ptr<Request> r, HttpResponse response) {
    // The alive flag vouches for the client (and its counter) when the answer runs.
    ThreadDispatcher::AddAction([alive = alive_, counter = &inFlight_, done = std::move(r->done),
                                 response = std::move(response)] {
        if (!alive->load()) return;
        // Counts down before the callback, which thus no longer sees its own request in flight.
        --*counter;
        if (done) done(response);
    });
}

#ifndef __EMSCRIPTEN__
// The worker's loop: take over new requests, advance all transfers, deliver the finished ones,
// then sleep until something happens. The lock is held only to exchange the queue, the stop flag
// and the handle, so callers do not wait for network work.
void HttpClient::Worker() {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard lock(mutex_);
        // Published under the lock, since Start and the destructor read it to wake this thread.
        multi_ = multi;
    }
    if (!multi) {
        // Nothing can be fetched: every request (now and later) fails.
        for (;;) {
            std::vector<std::unique_ptr<Request>> incoming;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                incoming.swap(queue_);
            }
            for (auto& r : incoming) {
                HttpResponse response;
                response.error = "the HTTP client could not start";
                Deliver(std::move(r), std::move(response));
            }
            // There is no handle to poll or wake, so a stop is noticed within about 50 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    // Owns the requests being transferred; only this thread touches it.
    std::vector<std::unique_ptr<Request>> active;
    for (;;) {
        std::vector<std::unique_ptr<Request>> incoming;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            incoming.swap(queue_);
        }
        for (auto& r : incoming) {
            CURL* e = curl_easy_init();
            if (!e) {
                HttpResponse response;
                response.error = "the HTTP client could not start a request";
                Deliver(std::move(r), std::move(response));
                continue;
            }
            r->easy = e;
            curl_easy_setopt(e, CURLOPT_URL, r->url.c_str());
            if (r->post) {
                // A POST does not follow redirects, which is libcurl's default, so a 3xx reply
                // ends as an error status.
                curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
                // libcurl reads the body from this buffer without copying it, so the request must
                // live until the transfer ends. The explicit size lets the body contain zero
                // bytes.
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->postBody.data());
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(r->postBody.size()));
                curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->headers);
            } else {
                curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
                // A web address may not redirect to a local file.
                curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
                curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
                curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
            }
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                             Millis(r->options.connectTimeoutSeconds));
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(r->options.timeoutSeconds));
            // Works only when the size is known in advance; Request::Write covers the rest.
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(r->options.maxResponseBytes));
            // Keeps libcurl from using signals for timeouts, which do not go well with several
            // threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_USERAGENT, "Railshot");
            // An empty proxy turns proxies off, including those from environment variables.
            if (IsLoopback(r->url)) curl_easy_setopt(e, CURLOPT_PROXY, "");
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::Write);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorText);
            curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
            curl_multi_add_handle(multi, e);
            // Moves the ownership only; the pointers given to libcurl above stay valid.
            active.push_back(std::move(r));
        }
        int running = 0;
        // Does what can be done now without waiting for the network.
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            // Copied out because the message is no longer valid once the handle is removed below.
            CURL* e = m->easy_handle;
            const CURLcode code = m->data.result;
            auto it = std::find_if(active.begin(), active.end(),
                                   [e](const auto& r) { return r->easy == e; });
            if (it == active.end()) continue;
            std::unique_ptr<Request> r = std::move(*it);
            active.erase(it);
            HttpResponse response;
            long status = 0;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
            response.status = status;
            if (code == CURLE_OK) {
                // A file transfer has no HTTP status and reports 0, so success alone is enough
                // there. For the web, 204 is ok, while 404 becomes the error "HTTP status 404".
                response.ok = r->file || (status >= 200 && status < 300);
                if (!response.ok) response.error = "HTTP status " + std::to_string(status);
            } else if (r->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                // When Write refuses data, libcurl reports a mere write error, so tooLarge is
                // needed to name the real cause.
                response.error = "the reply is larger than " +
                                 std::to_string(r->options.maxResponseBytes) + " bytes";
            } else {
                response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
                // libcurl does not fill the buffer for every error; the general text for the code
                // then stands in.
                response.error = r->errorText[0] ? r->errorText : curl_easy_strerror(code);
            }
            // Part of a body, or the text of an error page, is not handed on.
            if (response.ok) response.body = std::move(r->body);
            // The handle has to leave the multi handle before it is cleaned up.
            curl_multi_remove_handle(multi, e);
            curl_easy_cleanup(e);
            r->easy = nullptr;
            Deliver(std::move(r), std::move(response));
        }
        // Sleeps until a socket is active, at most one second. curl_multi_wakeup ends the sleep
        // early, so a new request or a stop does not wait it out.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The world is ending: whatever is still out is dropped unanswered.
    for (auto& r : active) {
        curl_multi_remove_handle(multi, r->easy);
        curl_easy_cleanup(r->easy);
    }
    {
        std::lock_guard lock(mutex_);
        // Cleared under the lock before the clean-up, so nobody wakes a handle that is being
        // freed.
        multi_ = nullptr;
    }
    curl_multi_cleanup(multi);
}

#endif

}  // namespace platform
