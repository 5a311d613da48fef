#include "platform/outside/DeviceStatus.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <curl/curl.h>

#include "platform/outside/ServiceSettings.h"
#include "platform/scene/Log.h"
#include "platform/storage/Prefs.h"

namespace platform {

namespace {

std::string g_id;  // main thread only

bool IsHexId(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

std::string NewId() {
    std::random_device rd;
    std::ostringstream out;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) out << hex[rd() & 15u];
    return out.str();
}

bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

DeviceStatus::DeviceStatus() {
    // On the main thread, before any worker uses curl.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

DeviceStatus::~DeviceStatus() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_ = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    curl_global_cleanup();
}

std::string DeviceStatus::DataFolder() {
    std::string folder = ServiceSettings::GetString("device.dataFolder");
    if (!folder.empty()) return folder;
    const std::string& prefs = PrefsStore::FilePath();
    if (prefs.empty()) return {};
    return std::filesystem::path(prefs).parent_path().string();
}

std::string DeviceStatus::UniqueIdentifier() {
    std::string setting = ServiceSettings::GetString("device.uniqueIdentifier");
    if (!setting.empty()) return setting;
    if (!g_id.empty()) return g_id;
    const std::string folder = DataFolder();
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
    for (const char* key :
         {"device.reachabilityUrl", "analytics.collectorUrl", "remoteConfig.url"}) {
        std::string url = ServiceSettings::GetString(key);
        if (IsWebAddress(url)) return url;
    }
    return {};
}

NetworkReachability DeviceStatus::InternetReachability() {
    const std::string mode = ServiceSettings::GetString("device.reachability", "check");
    if (mode == "reachable") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (mode == "none") return NetworkReachability::NotReachable;
    if (mode != "check") {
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
    const std::string target = ReachabilityTarget();
    if (target.empty()) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (!worker_.joinable()) {
        probing_ = target;
        const double period =
            std::max(1.0, ServiceSettings::GetNumber("device.reachabilityCheckSeconds", 10));
        const double timeout =
            std::max(0.1, ServiceSettings::GetNumber("http.connectTimeoutSeconds", 3));
        worker_ = std::thread(&DeviceStatus::Probe, this, target, period, timeout);
    }
    const int answer = answer_.load();
    return answer == 0 ? NetworkReachability::NotReachable
                       : NetworkReachability::ReachableViaLocalAreaNetwork;
}

namespace {
int StopWhenAsked(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}
}  // namespace

void DeviceStatus::Probe(const std::string& url, double periodSeconds, double timeoutSeconds) {
    for (;;) {
        CURL* e = curl_easy_init();
        bool reached = false;
        if (e) {
            // Only the connection is made: name lookup, TCP and, for https, TLS.
            curl_easy_setopt(e, CURLOPT_URL, url.c_str());
            curl_easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L);
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(timeoutSeconds * 1000));
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
            curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &StopWhenAsked);
            curl_easy_setopt(e, CURLOPT_XFERINFODATA, &stop_);
            reached = curl_easy_perform(e) == CURLE_OK;
            curl_easy_cleanup(e);
        }
        answer_ = reached ? 1 : 0;
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::duration<double>(periodSeconds),
                           [this] { return stopping_; }))
            return;
    }
}

}  // namespace platform
