#pragma once
// The persistent preferences store: 32-bit integers, floats and strings under text keys.
// A missing key (or one holding another type) reads as the caller's default.
//
// One JSON file in the user's data folder ($XDG_DATA_HOME/railshot/prefs.json, or the file
// given with --prefs). Saving writes a new file and renames it over the old one, so a crash
// at any moment leaves the old or the new content, never a torn file. Changes are saved at
// the end of the frame that made them, at Save() and at quit. A damaged file is set aside
// (renamed to <file>.damaged) with a log line and the game starts from defaults.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class PrefsStore {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file now (when one is open). False with a log line on failure.
    static bool Save();
    // Writes the file if anything changed since the last save.
    static void SaveIfDirty();

    // Opens (or creates) the store's file and reads it. With no file open the store lives in
    // memory only (tests). Returns false when the file was damaged and set aside.
    static bool Open(const std::string& path);
    static void Close();  // saves if dirty, then goes back to memory only
    static const std::string& FilePath();
    // $XDG_DATA_HOME/railshot/prefs.json (or ~/.local/share/railshot/prefs.json).
    static std::string DefaultPath();
    // Forgets everything in memory without touching the file (tests).
    static void ResetForTests();
};

}  // namespace platform
