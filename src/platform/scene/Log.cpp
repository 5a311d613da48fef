/*
 * Filters each log line twice: the debug switches decide whether a debug line exists at all, then
 * the print level decides whether a line reaches stderr. The sink sits between the two tests, so
 * it also receives lines too low to print.
 */
#include "platform/scene/Log.h"

#include <cstdio>

namespace platform {
namespace {
LogLevel g_printLevel = LogLevel::Warning;
bool g_debugEnabled = true;
bool g_keepDebug = false;
Log::Sink g_sink;
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Debug && !DebugEnabled()) return;
    if (g_sink) g_sink(level, message);
    // With the print level at Off no ordinary level reaches it; the second test keeps a line
    // written at level Off itself from printing.
    if (level >= g_printLevel && level != LogLevel::Off) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
}
void Log::SetPrintLevel(LogLevel level) {
    g_printLevel = level;
}
LogLevel Log::PrintLevel() {
    return g_printLevel;
}
void Log::SetSink(Sink sink) {
    g_sink = std::move(sink);
}
void Log::SetDebugEnabled(bool enabled) {
    g_debugEnabled = enabled;
}
bool Log::DebugEnabled() {
    return g_debugEnabled || g_keepDebug;
}
void Log::KeepDebug(bool keep) {
    g_keepDebug = keep;
}

}  // namespace platform
