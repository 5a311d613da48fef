#pragma once
// Opening a web address in the player's browser. The desktop's opener is installed by the
// window backend; headless runs (and tests) have none, and only log what they would open.
// Only http and https addresses are ever opened: anything else (file:, javascript:, custom
// schemes) is logged and ignored, whoever asks.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class UrlOpener {
public:
    // Opens the address with the desktop's opener; false when it was refused or failed.
    using Backend = std::function<bool(const std::string& url)>;
    static void Install(Backend backend);  // nullptr: none

    // Main thread. False when the address was refused or could not be opened.
    static bool OpenURL(std::string_view url);
};

}  // namespace platform
