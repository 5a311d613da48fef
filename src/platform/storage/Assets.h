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
};

}  // namespace platform
