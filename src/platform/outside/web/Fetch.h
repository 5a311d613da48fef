#pragma once
// Web requests in the browser, on Emscripten's fetch (the browser's own XMLHttpRequest):
// the HTTP client's transport in the browser build. The browser follows redirects itself and
// enforces its own cross-origin rules; a reply larger than the cap fails.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/outside/Http.h"

namespace platform::web {

struct FetchRequest {
    std::string url;  // http or https, checked by the caller
    bool post = false;
    std::string body;
    std::string contentType;
    double timeoutSeconds = 10.0;
    size_t maxResponseBytes = 1 << 20;
};

// Starts the request; `done` runs later, from the browser's event loop, never inside Fetch.
void Fetch(const FetchRequest& request, std::function<void(HttpResponse)> done);

}  // namespace platform::web
