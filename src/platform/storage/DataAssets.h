#pragma once
// Data assets loaded by name: assets/data/<name>.json, read once and shared by every caller.
// The type is a record (a struct with a static Reflect, see scene/Record.h) or anything else
// with a FieldCodec, so unknown keys and wrong types are reported with file and JSON path.
//
//   auto weapons = platform::DataAssets::Load<WeaponData>("WeaponData");
//   if (!weapons) ...   // the error was logged: "<file>: /weapons/3/reloadTime: expected ..."
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Log.h"
#include "platform/scene/Record.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/Assets.h"

namespace platform {

class DataAssets {
public:
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name, std::string* error = nullptr) {
        const Key key{std::string(name), std::type_index(typeid(T))};
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<const T>(it->second);
        std::string err;
        auto value = Read<T>(name, &err);
        if (!value) {
            Log::Error(err);
            if (error) *error = err;
            return nullptr;
        }
        cache[key] = value;
        return value;
    }
    // Reads without the cache (tools and tests).
    template <class T>
    static std::shared_ptr<T> Read(std::string_view name, std::string* error) {
        const std::string path = Path(name);
        if (path.empty()) {
            *error = "bad data asset name '" + std::string(name) + "'";
            return nullptr;
        }
        std::string text;
        if (!Assets::ReadText(path, &text, nullptr)) {
            *error = "no data asset named '" + std::string(name) + "' (" + path + ")";
            return nullptr;
        }
        nlohmann::json j;
        if (!ParseJson(text, path, &j, error)) return nullptr;
        auto value = std::make_shared<T>();
        ReadContext ctx;
        ctx.file = path;
        ctx.resolveTemplate = [](std::string_view n) { return TemplateAsset::Load(n, nullptr); };
        if (!FieldCodec<T>::Read(j, *value, ctx)) {
            *error = ctx.error;
            return nullptr;
        }
        return value;
    }
    static void ClearCache() { Cache().clear(); }
    // assets/data/<name>.json, or empty for a name that would leave the folder.
    static std::string Path(std::string_view name);

private:
    using Key = std::pair<std::string, std::type_index>;
    static std::map<Key, std::shared_ptr<const void>>& Cache();
};

}  // namespace platform
