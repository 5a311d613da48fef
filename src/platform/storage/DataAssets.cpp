/*
 * Turns data asset names into JSON paths and holds the one cache that Load shares across types.
 */
#include "platform/storage/DataAssets.h"

namespace platform {

std::string DataAssets::Path(std::string_view name) {
    // Read reports the empty path as a bad name.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos) return {};
    return Assets::Path("data/" + std::string(name) + ".json");
}

std::map<DataAssets::Key, std::shared_ptr<const void>>& DataAssets::Cache() {
    static std::map<Key, std::shared_ptr<const void>> cache;
    return cache;
}

}  // namespace platform
