#include "platform/storage/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/scene/Log.h"
#include "platform/storage/Assets.h"

namespace platform {
namespace {
using PrefValue = std::variant<int32_t, float, std::string>;
struct State {
    std::map<std::string, PrefValue, std::less<>> values;
    std::string path;
    bool dirty = false;
};
State& S() {
    static State s;
    return s;
}

template <class T>
const T* Find(std::string_view key) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it == v.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

void Put(std::string_view key, PrefValue value) {
    auto& v = S().values;
    auto it = v.find(key);
    if (it != v.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        v.emplace(std::string(key), std::move(value));
    }
    S().dirty = true;
}

std::string Serialize() {
    nlohmann::json j = nlohmann::json::object();
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : S().values) {
        if (auto* i = std::get_if<int32_t>(&v)) values[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) values[k] = {{"float", *f}};
        else values[k] = {{"string", std::get<std::string>(v)}};
    }
    j["version"] = 1;
    j["values"] = values;
    // Text that is not valid UTF-8 is written with replacement characters rather than
    // failing the save.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Parse(const std::string& text, std::map<std::string, PrefValue, std::less<>>* out,
           std::string* why) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return *why = "not valid JSON", false;
    if (!j.is_object() || !j.contains("values") || !j["values"].is_object())
        return *why = "no \"values\" object", false;
    for (auto it = j["values"].begin(); it != j["values"].end(); ++it) {
        const auto& e = it.value();
        if (!e.is_object() || e.size() != 1) return *why = "bad entry for key '" + it.key() + "'", false;
        if (e.contains("int") && e["int"].is_number_integer()) {
            int64_t v = e["int"].get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return *why = "integer out of range for '" + it.key() + "'", false;
            (*out)[it.key()] = static_cast<int32_t>(v);
        } else if (e.contains("float") && e["float"].is_number()) {
            (*out)[it.key()] = e["float"].get<float>();
        } else if (e.contains("string") && e["string"].is_string()) {
            (*out)[it.key()] = e["string"].get<std::string>();
        } else {
            return *why = "bad entry for key '" + it.key() + "'", false;
        }
    }
    return true;
}

// A failing disk would otherwise log every frame: after one failure, the next failures are
// quiet until a save succeeds again.
bool g_lastSaveFailed = false;
void SaveError(const std::string& message) {
    if (!g_lastSaveFailed) Log::Error(message);
    g_lastSaveFailed = true;
}

bool WriteAtomically(const std::string& path, const std::string& content) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        SaveError("Preferences not saved: cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            SaveError("Preferences not saved: write failed: " + std::string(std::strerror(errno)));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data reaches the disk before the rename makes it the store.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        SaveError("Preferences not saved: sync failed: " + std::string(std::strerror(errno)));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        SaveError("Preferences not saved: rename failed: " + std::string(std::strerror(errno)));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}
}  // namespace

int32_t PrefsStore::GetInt(std::string_view key, int32_t d) {
    const int32_t* v = Find<int32_t>(key);
    return v ? *v : d;
}
float PrefsStore::GetFloat(std::string_view key, float d) {
    const float* v = Find<float>(key);
    return v ? *v : d;
}
std::string PrefsStore::GetString(std::string_view key, std::string_view d) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(d);
}
void PrefsStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity: storing one would make the whole file unreadable.
        Log::Warning("Preference '" + std::string(key) +
                     "' not set: the value is not a finite number");
        return;
    }
    Put(key, value);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
bool PrefsStore::HasKey(std::string_view key) { return S().values.count(key) != 0; }
void PrefsStore::DeleteKey(std::string_view key) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return;
    S().values.erase(it);
    S().dirty = true;
}
void PrefsStore::DeleteAll() {
    if (S().values.empty()) return;
    S().values.clear();
    S().dirty = true;
}

bool PrefsStore::Save() {
    if (S().path.empty()) {
        S().dirty = false;
        return true;
    }
    if (!WriteAtomically(S().path, Serialize())) return false;
    g_lastSaveFailed = false;
    S().dirty = false;
    return true;
}

void PrefsStore::SaveIfDirty() {
    if (S().dirty) Save();
}

bool PrefsStore::Open(const std::string& path) {
    State& s = S();
    s.values.clear();
    s.dirty = false;
    s.path = path;
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    ::unlink((path + ".tmp").c_str());  // an interrupted save leaves its half-written file
    if (!std::filesystem::exists(p, ec)) return true;
    std::string text, err, why;
    std::map<std::string, PrefValue, std::less<>> loaded;
    if (Assets::ReadText(path, &text, &err) && Parse(text, &loaded, &why)) {
        s.values = std::move(loaded);
        return true;
    }
    // Keep the damaged file for a look later; play goes on from defaults.
    std::string aside = path + ".damaged";
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = path + ".damaged." + std::to_string(n);
    std::filesystem::rename(p, aside, ec);
    Log::Warning("Preferences file " + path + " is damaged (" + (why.empty() ? err : why) +
                 "); set aside as " + aside + ", starting from defaults");
    return false;
}

void PrefsStore::Close() {
    SaveIfDirty();
    S().path.clear();
}

const std::string& PrefsStore::FilePath() { return S().path; }

std::string PrefsStore::DefaultPath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    else base = ".";
    return base + "/railshot/prefs.json";
}

void PrefsStore::ResetForTests() {
    S().values.clear();
    S().dirty = false;
    S().path.clear();
}

}  // namespace platform
