#pragma once
// Caught errors of the outside services, counted remotely as analytics events
// ("Crash_" + the first 30 characters of the message, value "-1"), through the same gate as
// every cloud analytics event.
#include <string>
#include <string_view>

class CrashControl {
public:
    static constexpr int kMessageLength = 30;

    static void CrashWarning(const std::string& message);
    // Reports the error and starts the game over at the start-up scene, which loads the saved
    // level (the game stands still until then).
    static void CrashError(const std::string& message);
    static constexpr int kRestartScene = 0;
    // The first `maxLength` characters of `value` (a character is never cut in half).
    static std::string TruncateToString(std::string_view value, int maxLength);
};
