#pragma once
// The persistent preferences store: 32-bit integers, floats and strings under text keys.
// A missing key (or one holding another type) reads as the caller's default.
//
// One JSON file in the user's data folder ($XDG_DATA_HOME/railshot/prefs.json, or the file
// given with --prefs). Saving writes a new file, syncs it and renames it over the old one, so
// a crash at any moment leaves the old or the new content, never a torn file; the folder is
// synced after the rename, and the file being replaced is kept as <file>.bak. Changes are
// saved at the end of the frame that made them, at Save() and at quit.
//
// Damage loses as little as it can: a bad entry (wrong type, out of range, not finite,
// invalid UTF-8) is dropped alone with a log line and every good entry is kept; an entry the
// file lost (bad, or cut off with the rest of a broken file) comes back from <file>.bak when
// that has it. The damaged original is kept as <file>.damaged (then .damaged.N) and the
// repaired store is written at once. A path that is not a regular file (a folder, a device,
// a pipe) is never read, moved or replaced: the store then lives in memory for this run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // Called after every save that reached the file (the browser then copies its file
    // system to the browser's storage). One hook; nullptr removes it.
    using SavedHook = void (*)();
    static void SetSavedHook(SavedHook hook);

    // Opens (or creates) the store's file and reads it. With no file open the store lives in
    // memory only (tests). Returns false when anything of the file was damaged and set aside,
    // or when the path is not a regular file (then nothing is saved this run).
    static bool Open(const std::string& path);
    static void Close();  // saves if dirty, then goes back to memory only
    static const std::string& FilePath();
    // $XDG_DATA_HOME/railshot/prefs.json (or ~/.local/share/railshot/prefs.json).
    static std::string DefaultPath();
    // Forgets everything in memory (the saved hook too) without touching the file (tests).
    static void ResetForTests();

    // The reader and writer of the file's text, without a file (tools and the fuzzer).
    // ReadText replaces what is in memory with the good entries of `text`; false when
    // anything was dropped, with one line per problem in `problems`.
    static bool ReadText(const std::string& text, std::vector<std::string>* problems = nullptr);
    // What Save() writes.
    static std::string Text();
};

}  // namespace platform
