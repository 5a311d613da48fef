/*
 * Supplies the install's identifier, its data folder and whether the network answers. The
 * identifier comes from a setting, then memory, then a file, and is made anew when none of them
 * has it. Reachability is polled: the first "check" question starts a request, Update repeats it
 * when due, and questions in between get the last answer at once. The callback writes that answer,
 * provided the alive flag still stands.
 */
#include "platform/outside/DeviceStatus.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/outside/Http.h"
#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "platform/storage/Prefs.h"

namespace platform {

namespace {

std::string g_id;  // main thread only

// Accepts just the form NewId writes, so a damaged or cut file leads to a new identifier.
bool IsHexId(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

std::string NewId() {
    std::random_device rd;
    std::ostringstream out;
    static const char* hex = "0123456789abcdef";
    // The mask keeps the low four bits, one hex digit; 32 of them make 128 bits.
    for (int i = 0; i < 32; ++i) out << hex[rd() & 15u];
    return out.str();
}

// Steady time, good for measuring intervals only: setting the system clock does not move the next
// check.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

DeviceStatus::~DeviceStatus() {
    *alive_ = false;
}

std::string DeviceStatus::DataFolder() {
    std::string folder = ServiceSettings::GetString("device.dataFolder");
    if (!folder.empty()) return folder;
    const std::string& prefs = PrefsStore::FilePath();
    if (prefs.empty()) return {};
    // For example, "saves/prefs.json" gives "saves".
    return std::filesystem::path(prefs).parent_path().string();
}

std::string DeviceStatus::UniqueIdentifier() {
    std::string setting = ServiceSettings::GetString("device.uniqueIdentifier");
    // The setting is not copied into g_id, so clearing it brings the stored identifier back.
    if (!setting.empty()) return setting;
    if (!g_id.empty()) return g_id;
    const std::string folder = DataFolder();
    // An empty path stands for no data folder; reading and writing are then skipped and the
    // identifier lasts only in memory.
    const std::filesystem::path file =
        folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / kIdFile;
    if (!file.empty()) {
        std::ifstream in(file);
        std::string stored;
        if (in && std::getline(in, stored) && IsHexId(stored)) return g_id = stored;
    }
    // First launch (or an unreadable file): a new identifier, kept for the next launches.
    g_id = NewId();
    if (!file.empty()) {
        std::error_code ec;
        // With `ec` a failure does not throw; it shows when the file below cannot be written.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::trunc);
        out << g_id << "\n";
        if (!out) Log::Warning("device: cannot store the device identifier in " + file.string());
    }
    return g_id;
}

void DeviceStatus::ResetForTests() {
    g_id.clear();
}

std::string DeviceStatus::ReachabilityTarget() {
    // The order is the precedence. A value that is no http(s) address is passed over, so a file
    // address does not stop the search.
    for (const char* key :
         {"device.reachabilityUrl", "analytics.collectorUrl", "remoteConfig.url"}) {
        std::string url = ServiceSettings::GetString(key);
        if (IsWebUrl(url)) return url;
    }
    return {};
}

NetworkReachability DeviceStatus::InternetReachability() {
    const std::string mode = ServiceSettings::GetString("device.reachability", "check");
    if (mode == "reachable") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (mode == "none") return NetworkReachability::NotReachable;
    if (mode != "check") {
        // Warns once per run, however often the question is asked.
        static bool warned = false;
        if (!warned)
            Log::Warning("device: unknown device.reachability '" + mode +
                         "' (reachable, none, check): checking");
        warned = true;
    }
    World* world = World::Current();
    return world ? world->GetSystem<DeviceStatus>()->Reachability()
                 : NetworkReachability::ReachableViaLocalAreaNetwork;
}

NetworkReachability DeviceStatus::Reachability() {
    // Asked each time, so no polling starts while there is no address to try.
    if (ReachabilityTarget().empty()) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (!checking_) {
        checking_ = true;
        Check();
    }
    // -1, no answer yet, counts as reachable.
    return answer_ == 0 ? NetworkReachability::NotReachable
                        : NetworkReachability::ReachableViaLocalAreaNetwork;
}

void DeviceStatus::Update(float) {
    // asking_ keeps a second request from going out while one is unanswered.
    if (checking_ && !asking_ && WallSeconds() >= nextCheckAt_) Check();
}

void DeviceStatus::Check() {
    const std::string target = ReachabilityTarget();
    HttpClient* http = HttpClient::Of(World::Current());
    // Returns before asking_ is set, so Update tries again on its next call.
    if (target.empty() || !http) return;
    asking_ = true;
    HttpOptions options = HttpOptions::FromSettings();
    // The whole request gets only the time normally allowed for connecting.
    options.timeoutSeconds = options.connectTimeoutSeconds;
    // A longer body ends the transfer as an error, but the libcurl client still fills in the
    // status, which is why the callback also accepts status > 0.
    options.maxResponseBytes = 1;  // the status is all it needs
    http->Get(target, options, [this, alive = std::weak_ptr<bool>(alive_)](const HttpResponse& r) {
        if (auto a = alive.lock(); !a || !*a) return;
        asking_ = false;
        // Any answer of the server, even an error page, means the network is there.
        answer_ = r.ok || r.status > 0 ? 1 : 0;
        // Counted from the answer and not from the request, and at least one second even if the
        // setting is zero or negative.
        nextCheckAt_ = WallSeconds() + std::max(1.0, ServiceSettings::GetNumber(
                                                         "device.reachabilityCheckSeconds", 10));
    });
}

}  // namespace platform
