#pragma once
#include <string>
#include <string_view>

namespace platform {

// Where the game's content lives (assets/ of the source tree unless told otherwise).
class Assets {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Root()/relative.
    static std::string Path(std::string_view relative);
    // Reads a whole file; false with a message naming the file.
    static bool ReadText(const std::string& path, std::string* out, std::string* error);
    // A plain relative asset name ("enemies/Melee"): no way out of its folder.
    static bool IsPlainName(std::string_view name);
    // Reads <folder>/<name>.json of a named asset; false with "bad <kind> name '…'" or
    // "no <kind> named '…' (<path>)".
    static bool ReadNamed(std::string_view folder, std::string_view kind, std::string_view name,
                          std::string* path, std::string* text, std::string* error);
};

}  // namespace platform
