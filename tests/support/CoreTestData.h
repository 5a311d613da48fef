#pragma once
// Test content of the engine core's tests (tests/data/core) and a guard that points the
// asset root at a folder for one test, then puts the old root back.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scene/SceneFile.h"
#include "platform/storage/Assets.h"
#include "platform/storage/DataAssets.h"

namespace test {

// tests/data/core/<relative>
inline std::string CoreData(const std::string& relative = "") {
    return (std::filesystem::path(RAILSHOT_SOURCE_DIR) / "tests/data/core" / relative).string();
}

// Sets the asset root for its lifetime; the template and data caches are emptied on the way
// in and out, since they remember files of the old root.
class UseAssetRoot {
public:
    explicit UseAssetRoot(const std::string& root) : old_(platform::Assets::Root()) {
        platform::Assets::SetRoot(root);
        Flush();
    }
    ~UseAssetRoot() {
        platform::Assets::SetRoot(old_);
        Flush();
    }
    UseAssetRoot(const UseAssetRoot&) = delete;
    UseAssetRoot& operator=(const UseAssetRoot&) = delete;

private:
    static void Flush() {
        platform::TemplateAsset::ClearCache();
        platform::DataAssets::ClearCache();
    }
    std::string old_;
};

// Writes `text` to `path`, making the folders on the way.
inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace test
