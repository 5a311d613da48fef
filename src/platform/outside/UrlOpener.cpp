/*
 * Checks an address, passes it to a replaceable desktop callback and logs the outcome; with no
 * callback installed it only logs and still reports success.
 */
#include "platform/outside/UrlOpener.h"

#include "platform/outside/Http.h"
#include "platform/scene/Log.h"

namespace platform {

namespace {
// The static is built on first use, so Install works even during static initialisation of another
// file.
UrlOpener::Backend& Installed() {
    static UrlOpener::Backend backend;
    return backend;
}

// The address as it may appear in a log line: printable, bounded.
std::string Printable(std::string_view url) {
    std::string out;
    // Reading bytes as unsigned keeps UTF-8 bytes above 0x7f from comparing as negative, so they
    // pass through unchanged.
    for (unsigned char c : url.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : char(c);
    if (url.size() > 200) out += "...";
    return out;
}
}  // namespace

void UrlOpener::Install(Backend backend) {
    Installed() = std::move(backend);
}

bool UrlOpener::OpenURL(std::string_view url) {
    if (!IsWebUrl(url)) {
        Log::Warning("open url: refused '" + Printable(url) +
                     "': only http and https addresses open");
        return false;
    }
    const std::string u(url);
    if (!Installed()) {
        Log::Info("open url: " + u + " (no browser in this run)");
        return true;
    }
    if (!Installed()(u)) {
        Log::Warning("open url: the desktop could not open " + u);
        return false;
    }
    Log::Info("open url: " + u);
    return true;
}

}  // namespace platform
