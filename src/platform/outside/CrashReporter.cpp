/*
 * Keeps one process-wide switch, off until it is set, for callers to read back.
 */
#include "platform/outside/CrashReporter.h"

namespace platform {

namespace {
bool g_fatal = false;
}

void CrashReporter::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    g_fatal = fatal;
}
bool CrashReporter::ReportUncaughtExceptionsAsFatal() {
    return g_fatal;
}

}  // namespace platform
