#pragma once
// The settings of the outside services: addresses, identifiers, timeouts and the stand-ins'
// switches. They live in assets/config/services.json, nested by service:
//
//   {"http": {"connectTimeoutSeconds": 3}, "consent": {"geography": "EEA"}}
//
// and are read by dotted key ("consent.geography"). `--config KEY=VALUE` overrides one for a
// run. A text may name the content folder as ${assets} and another setting as ${key}:
// "file://${assets}/config/geolocation/${consent.geography}.json". A setting named that way
// must be a plain word (letters, digits, '_', '-', '.'), so it can never walk out of a path.
//
// Main thread only. The file is read at the first question; a missing or bad file is
// reported once and every setting reads as the caller's fallback.
#include <map>
#include <string>
#include <string_view>

namespace platform {

class ServiceSettings {
public:
    static constexpr const char* kFile = "config/services.json";

    static bool Has(std::string_view key);
    // The text with ${...} expanded; the fallback when absent or when an expansion fails.
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    // A number (a JSON number, or text that is one); the fallback otherwise.
    static double GetNumber(std::string_view key, double fallback);
    // true/false (also 1/0, yes/no, on/off as text); the fallback otherwise.
    static bool GetBool(std::string_view key, bool fallback);

    // Overrides one setting for this run (kept across Reload).
    static void Override(std::string_view key, std::string_view value);
    // Reads the file again at the next question (after the content folder changed).
    static void Reload();
    // Forgets the file and every override (a new run, tests).
    static void Reset();

    // Flattens a settings document into dotted keys with their text values. False with the
    // JSON path and what was expected when the document is not an object of objects, texts,
    // numbers and flags. A pure function of its input.
    static bool Parse(std::string_view text, std::map<std::string, std::string>* out,
                      std::string* error);
};

}  // namespace platform
