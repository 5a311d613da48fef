// Only the browser build has a fetch; elsewhere this file is empty.
#ifdef __EMSCRIPTEN__
#include "platform/outside/web/Fetch.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace platform::web {

namespace {

// State of one request, kept on the heap because it must outlive the Fetch call. The fetch's
// userData points to it until Finish takes it back.
struct Pending {
    FetchRequest request;
    std::function<void(HttpResponse)> done;
    double startedMs = 0;
    bool tooLarge = false;
};

// Takes ownership of the Pending back, so it may run only once for a request.
void Finish(emscripten_fetch_t* f, bool transferred) {
    std::unique_ptr<Pending> p(static_cast<Pending*>(f->userData));
    HttpResponse r;
    r.status = f->status;
    const size_t cap = p->request.maxResponseBytes;
    // Size is tested before status, so an oversized 200 reply fails. The numBytes test also
    // catches a reply whose length was never announced.
    if (p->tooLarge || f->numBytes > cap) {
        r.error = "the reply is larger than " + std::to_string(cap) + " bytes";
    } else if (transferred && f->status >= 200 && f->status < 300) {
        r.ok = true;
        if (f->data) r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    } else if (f->status != 0) {
        r.error = "HTTP status " + std::to_string(f->status);
    } else {
        // The browser tells no more than that: no answer (offline, no server, a timeout, or
        // the server's cross-origin rules refused the page).
        const double elapsed = (emscripten_get_now() - p->startedMs) / 1000.0;
        // The 0.05 s margin allows for timer error: with a 10 s limit, a failure after 9.96 s
        // counts as a timeout, one after 9.9 s as no answer.
        r.timedOut = elapsed + 0.05 >= p->request.timeoutSeconds;
        r.error = r.timedOut ? "the request timed out" : "no answer from " + p->request.url;
    }
    // Closing releases the fetch's buffer, which is fine here because the body has already been
    // copied into r.
    emscripten_fetch_close(f);
    if (p->done) p->done(std::move(r));
}

void OnSuccess(emscripten_fetch_t* f) {
    Finish(f, true);
}
void OnError(emscripten_fetch_t* f) {
    Finish(f, false);
}
void OnProgress(emscripten_fetch_t* f) {
    // A reply announced (or grown) past the cap is not taken further.
    auto* p = static_cast<Pending*>(f->userData);
    // Only sets the flag; Finish turns it into the size error.
    if (!p->tooLarge && f->totalBytes > p->request.maxResponseBytes) p->tooLarge = true;
}

}  // namespace

void Fetch(const FetchRequest& request, std::function<void(HttpResponse)> done) {
    auto p = std::make_unique<Pending>();
    p->request = request;
    p->done = std::move(done);
    p->startedMs = emscripten_get_now();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // XMLHttpRequest takes a timeout of 0 as no limit, so zero or negative seconds become 1 ms
    // instead.
    const double seconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : 0.001;
    attr.timeoutMSecs = static_cast<unsigned long>(std::lround(std::min(seconds, 3600.0) * 1000));
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    attr.onprogress = &OnProgress;
    const char* headers[] = {"Content-Type", p->request.contentType.c_str(), nullptr};
    if (request.post) {
        // The upload reads this memory after Fetch has returned, so it must point into the
        // Pending's copy and not the caller's request.
        attr.requestData = p->request.body.data();
        attr.requestDataSize = p->request.body.size();
        attr.requestHeaders = headers;
    }
    // From here the Pending belongs to the running request, and Finish frees it.
    attr.userData = p.release();
    emscripten_fetch(&attr, request.url.c_str());
}

}  // namespace platform::web
#endif
