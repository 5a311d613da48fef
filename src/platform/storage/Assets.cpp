/*
 * Settles one process-wide content root, joins relative paths onto it and reads whole files.
 * ReadNamed ties the steps together: it checks the name, builds the path and reads the text.
 * SetRoot affects only paths built after it.
 */
#include "platform/storage/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {
std::string& RootRef() {
    // Runs once, on first use: the environment variable wins, then an assets folder under the
    // working directory, then the compiled-in source tree.
    static std::string root = [] {
        if (const char* env = std::getenv("RAILSHOT_ASSETS")) return std::string(env);
        if (std::filesystem::exists("assets/scenes")) return std::string("assets");
#ifdef RAILSHOT_SOURCE_DIR
        return std::string(RAILSHOT_SOURCE_DIR) + "/assets";
#else
        return std::string("assets");
#endif
    }();
    return root;
}
}  // namespace

void Assets::SetRoot(std::string root) { RootRef() = std::move(root); }
const std::string& Assets::Root() { return RootRef(); }

std::string Assets::Path(std::string_view relative) {
    std::string p = Root();
    // Roots "assets" and "assets/" both give "assets/x"; an empty root leaves the relative path
    // unchanged.
    if (!p.empty() && p.back() != '/') p += '/';
    p += relative;
    return p;
}

bool Assets::ReadText(const std::string& path, std::string* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open the file";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    *out = ss.str();
    return true;
}

bool Assets::IsPlainName(std::string_view name) {
    // Two dots are refused anywhere, so "a..b" fails too, while "enemies/Melee" passes.
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

bool Assets::ReadNamed(std::string_view folder, std::string_view kind, std::string_view name,
                       std::string* path, std::string* text, std::string* error) {
    if (!IsPlainName(name)) {
        if (error) *error = "bad " + std::string(kind) + " name '" + std::string(name) + "'";
        return false;
    }
    *path = Path(std::string(folder) + "/" + std::string(name) + ".json");
    // ReadText's own message is dropped for one with the kind and name; *path stays set on
    // failure.
    if (!ReadText(*path, text, nullptr)) {
        if (error)
            *error = "no " + std::string(kind) + " named '" + std::string(name) + "' (" + *path + ")";
        return false;
    }
    return true;
}

}  // namespace platform
