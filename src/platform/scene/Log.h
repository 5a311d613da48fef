#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// The game's log. Debug lines carry no logic; tests may capture what was written.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    static void Info(std::string_view m) { Write(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(LogLevel::Error, m); }

    // Lines below this level are not printed (default: Warning; --verbose lowers it).
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();
    // The game may switch its debug lines off (they are then neither printed nor passed to
    // the sink); a developer who asked for them (--verbose) keeps them whatever it says.
    static void SetDebugEnabled(bool enabled);
    static bool DebugEnabled();
    static void KeepDebug(bool keep);
    // Every line, printed or not, also goes to the sink when one is set (tests, trace).
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
};

}  // namespace platform
