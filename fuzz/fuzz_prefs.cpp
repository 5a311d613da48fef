// The preferences reader: any bytes are read as a preferences file. Whatever it keeps must be
// written back as a file that reads clean and the same, so nothing kept is lost at the next
// start. The same bytes are read as a stored claim time (the daily bonuses' text), which must
// write back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/outside/DeviceClock.h"
#include "platform/scene/Log.h"
#include "platform/storage/Prefs.h"

using platform::PrefsStore;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetPrintLevel(platform::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const bool clean = PrefsStore::ReadText(text, &problems);
    if (clean != problems.empty()) std::abort();
    for (const std::string& p : problems)
        if (p.empty() || p.find('\n') != std::string::npos) std::abort();
    const std::string saved = PrefsStore::Text();
    if (!PrefsStore::ReadText(saved, &problems)) std::abort();  // what is written reads clean
    if (PrefsStore::Text() != saved) std::abort();              // and the same
    int64_t at = 0, again = 0;
    if (platform::DeviceClock::ParseIso8601(text, &at) &&
        (!platform::DeviceClock::ParseIso8601(platform::DeviceClock::FormatIso8601(at), &again) ||
         again != at))
        std::abort();
    return 0;
}
