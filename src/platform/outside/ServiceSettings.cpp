/*
 * Answers settings by dotted key, from overrides first and a JSON file second, with the caller's
 * fallback when neither holds the key. The file is read at the first lookup, flattened from nested
 * objects into one map of texts, and kept until a reload or reset marks it stale. The typed
 * getters convert the text on each call, and text settings may also refer to the assets folder or
 * to other settings. The state is shared by the whole process without a lock, so calls must not
 * overlap across threads.
 */
#include "platform/outside/ServiceSettings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/scene/Log.h"
#include "platform/storage/Assets.h"

namespace platform {

namespace {

struct State {
    bool loaded = false;
    std::map<std::string, std::string> file;
    std::map<std::string, std::string, std::less<>> overrides;
};

State& S() {
    static State s;
    return s;
}

void LoadIfNeeded() {
    State& s = S();
    if (s.loaded) return;
    // Set before reading, so a missing or bad file is reported once and not at each lookup.
    s.loaded = true;
    s.file.clear();
    const std::string path = Assets::Path(ServiceSettings::kFile);
    std::string text, err;
    if (!Assets::ReadText(path, &text, &err)) {
        Log::Warning("service settings: " + err + "; every service runs on its defaults");
        return;
    }
    if (!ServiceSettings::Parse(text, &s.file, &err)) {
        s.file.clear();
        Log::Error("service settings: " + path + ": " + err +
                   "; every service runs on its defaults");
    }
}

std::optional<std::string> Raw(std::string_view key) {
    LoadIfNeeded();
    State& s = S();
    // An override hides the file's value even when it is the empty text.
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    if (auto it = s.file.find(std::string(key)); it != s.file.end()) return it->second;
    return std::nullopt;
}

// Limits what a reference may insert: a slash, a space or a dollar sign is refused, as are "." and
// "..", so the inserted text cannot add or climb path levels.
bool PlainWord(std::string_view v) {
    if (v.empty()) return false;
    for (char c : v) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return v != "." && v != "..";
}

std::string AssetsFolder() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(Assets::Root(), ec);
    // When no absolute path can be made, the root is used as given. Trailing slashes are then cut,
    // so "${assets}/config" gets one slash between its parts; a lone "/" stays.
    std::string s = (ec ? std::filesystem::path(Assets::Root()) : p).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Expands ${assets} and ${key}; false with a reason when a name is unknown or not plain.
bool Expand(std::string_view key, const std::string& in, std::string* out, std::string* why) {
    out->clear();
    size_t i = 0;
    while (i < in.size()) {
        // In "a/${x}/b" the opening is at 2 and the closing brace at 5: "a/" is copied, then the
        // value of x, and the scan goes on at 6.
        size_t open = in.find("${", i);
        if (open == std::string::npos) {
            out->append(in, i, std::string::npos);
            break;
        }
        size_t close = in.find('}', open + 2);
        if (close == std::string::npos) {
            *why = "an unclosed ${";
            return false;
        }
        out->append(in, i, open - i);
        const std::string name = in.substr(open + 2, close - open - 2);
        if (name == "assets") {
            out->append(AssetsFolder());
        } else {
            // Inserted values are not expanded again, and PlainWord refuses one that holds a
            // reference, so expansion cannot loop. This check gives the direct case a clearer
            // reason.
            if (name == key) {
                *why = "it names itself";
                return false;
            }
            std::optional<std::string> v = Raw(name);
            if (!v) {
                *why = "no setting '" + name + "'";
                return false;
            }
            if (!PlainWord(*v)) {
                *why = "'" + name + "' is not a plain word ('" + *v + "')";
                return false;
            }
            out->append(*v);
        }
        i = close + 1;
    }
    return true;
}

// Bounds the recursion of Flatten. The top object is depth 1, so eight levels of objects pass and
// a ninth is refused.
constexpr int kMaxDepth = 8;

// Joins nested names with dots, so {"a":{"b":5}} yields "a.b" with the text "5". It stops at the
// first bad entry and may leave earlier ones in *out, which is why Parse hands it a local map.
bool Flatten(const nlohmann::json& j, const std::string& prefix, int depth,
             std::map<std::string, std::string>* out, std::string* error) {
    if (depth > kMaxDepth) {
        *error = "at " + prefix + ": nested deeper than " + std::to_string(kMaxDepth);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        const nlohmann::json& v = it.value();
        // With dots allowed in names, {"a.b":1} and {"a":{"b":2}} would both land on the key
        // "a.b".
        if (it.key().empty() || it.key().find('.') != std::string::npos) {
            *error = "at " + key + ": a key must be a non-empty name without dots";
            return false;
        }
        if (v.is_object()) {
            if (!Flatten(v, key, depth + 1, out, error)) return false;
        } else if (v.is_string()) {
            (*out)[key] = v.get<std::string>();
        } else if (v.is_boolean()) {
            (*out)[key] = v.get<bool>() ? "true" : "false";
        } else if (v.is_number_integer()) {
            (*out)[key] = v.dump();
        } else if (v.is_number()) {
            const double d = v.get<double>();
            // The JSON library dumps a non-finite number as null, so it is refused before it
            // becomes text.
            if (!std::isfinite(d)) {
                *error = "at " + key + ": expected a finite number";
                return false;
            }
            (*out)[key] = v.dump();
        } else {
            *error = "at " + key + ": expected an object, a text, a number or a flag";
            return false;
        }
    }
    return true;
}

}  // namespace

bool ServiceSettings::Parse(std::string_view text, std::map<std::string, std::string>* out,
                            std::string* error) {
    std::string err;
    // Gives the helpers a string to write to even when the caller wants no reason.
    std::string* e = error ? error : &err;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        *e = "not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        *e = "at the top: expected an object";
        return false;
    }
    std::map<std::string, std::string> flat;
    if (!Flatten(j, "", 1, &flat, e)) return false;
    // Reached only when the whole document was good, so a failed parse leaves the caller's map
    // untouched.
    if (out) *out = std::move(flat);
    return true;
}

bool ServiceSettings::Has(std::string_view key) {
    return Raw(key).has_value();
}

std::string ServiceSettings::GetString(std::string_view key, std::string_view fallback) {
    std::optional<std::string> v = Raw(key);
    if (!v) return std::string(fallback);
    // Text without a reference is returned as it stands. When an expansion fails, the caller gets
    // the whole fallback and no half-expanded text.
    if (v->find("${") == std::string::npos) return *v;
    std::string out, why;
    if (!Expand(key, *v, &out, &why)) {
        Log::Warning("service settings: " + std::string(key) + ": cannot expand '" + *v +
                     "': " + why);
        return std::string(fallback);
    }
    return out;
}

double ServiceSettings::GetNumber(std::string_view key, double fallback) {
    std::optional<std::string> v = Raw(key);
    // An empty text counts as not set and gives the fallback without a warning.
    if (!v || v->empty()) return fallback;
    char* end = nullptr;
    const double d = std::strtod(v->c_str(), &end);
    // strtod must use up the whole text: "10s" stops at the s and gives the fallback, as do inf
    // and nan.
    if (*end != '\0' || !std::isfinite(d)) {
        Log::Warning("service settings: " + std::string(key) + ": expected a number, got '" + *v +
                     "'");
        return fallback;
    }
    return d;
}

// Ignores case. Unlike in GetNumber, an empty text is not taken as unset: it matches neither list,
// so it logs a warning before the fallback is returned.
bool ServiceSettings::GetBool(std::string_view key, bool fallback) {
    std::optional<std::string> v = Raw(key);
    if (!v) return fallback;
    std::string s = *v;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true" || s == "1" || s == "yes" || s == "on") return true;
    if (s == "false" || s == "0" || s == "no" || s == "off") return false;
    Log::Warning("service settings: " + std::string(key) + ": expected true or false, got '" + *v +
                 "'");
    return fallback;
}

// Stored as text and converted by whichever getter reads it, from the next lookup on. It survives
// Reload but not Reset.
void ServiceSettings::Override(std::string_view key, std::string_view value) {
    S().overrides[std::string(key)] = std::string(value);
}

// Only marks the file as stale; the next lookup clears the old values and reads it again.
void ServiceSettings::Reload() {
    S().loaded = false;
}

// Drops the overrides too, so the next lookup starts from the file alone.
void ServiceSettings::Reset() {
    S().loaded = false;
    S().file.clear();
    S().overrides.clear();
}

}  // namespace platform
