#pragma once
// The cache behind assets loaded by name from a folder (animation controllers, timelines):
// each is read and parsed once and shared; tests may provide one under a name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/Assets.h"

namespace platform {

template <class T>
class NamedAssetCache {
public:
    // Parses a file's text; nullptr with "<file>: <json path>: expected ..." on bad data.
    using Parser = std::shared_ptr<T> (*)(const std::string& text, const std::string& file,
                                          std::string* error);

    NamedAssetCache(const char* folder, const char* kind, Parser parse)
        : folder_(folder), kind_(kind), parse_(parse) {}

    std::shared_ptr<const T> Load(std::string_view name, std::string* error) {
        if (auto it = cache_.find(name); it != cache_.end()) return it->second;
        std::string path, text;
        if (!Assets::ReadNamed(folder_, kind_, name, &path, &text, error)) return nullptr;
        std::shared_ptr<T> asset = parse_(text, path, error);
        if (!asset) return nullptr;
        asset->name = std::string(name);
        cache_.emplace(std::string(name), asset);
        return asset;
    }
    void Provide(std::string name, std::shared_ptr<T> asset) {
        if (asset && asset->name.empty()) asset->name = name;
        cache_[std::move(name)] = std::move(asset);
    }
    void Clear() { cache_.clear(); }

private:
    const char* folder_;
    const char* kind_;
    Parser parse_;
    std::map<std::string, std::shared_ptr<const T>, std::less<>> cache_;
};

}  // namespace platform
