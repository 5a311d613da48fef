#pragma once
// The crash reporter. The stand-in only keeps its switches; reports go to the log.
namespace platform {

class CrashReporter {
public:
    // Uncaught errors are reported as fatal (switched on once the cloud services are up).
    static void SetReportUncaughtExceptionsAsFatal(bool fatal);
    static bool ReportUncaughtExceptionsAsFatal();
};

}  // namespace platform
