#include "platform/storage/DataAssets.h"

#include "platform/scene/Log.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/Assets.h"

namespace platform {
namespace {
std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>>& Docs() {
    static std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> d;
    return d;
}
// Plain relative names ("LevelData", "shop/Guns"): no way out of the data folder.
bool ValidName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}
}  // namespace

std::map<std::pair<std::string, std::type_index>, std::unique_ptr<DataAssets::Slot>>&
DataAssets::Slots() {
    // Slots live until ClearCache: callers keep the pointers that Get() hands out.
    static std::map<std::pair<std::string, std::type_index>, std::unique_ptr<Slot>> slots;
    return slots;
}

DataAssets::Slot& DataAssets::Find(std::string_view name, std::type_index type) {
    auto& slots = Slots();
    auto key = std::make_pair(std::string(name), type);
    auto it = slots.find(key);
    if (it == slots.end()) it = slots.emplace(std::move(key), std::make_unique<Slot>()).first;
    return *it->second;
}

std::string DataAssets::PathOf(std::string_view name) {
    return Assets::Path("data/" + std::string(name) + ".json");
}

std::shared_ptr<const nlohmann::json> DataAssets::Json(std::string_view name, std::string* error) {
    auto& docs = Docs();
    if (auto it = docs.find(name); it != docs.end()) return it->second;
    if (!ValidName(name)) {
        if (error) *error = "bad data asset name '" + std::string(name) + "'";
        return nullptr;
    }
    const std::string path = PathOf(name);
    std::string text;
    if (!Assets::ReadText(path, &text, nullptr)) {
        if (error) *error = "no data asset named '" + std::string(name) + "' (" + path + ")";
        return nullptr;
    }
    auto doc = std::make_shared<nlohmann::json>();
    if (!ParseJson(text, path, doc.get(), error)) return nullptr;
    docs.emplace(std::string(name), doc);
    return doc;
}

ReadContext DataAssets::MakeContext(std::string_view name) {
    ReadContext ctx;
    ctx.file = PathOf(name);
    // A data asset stands alone: it may name templates, never scene objects.
    ctx.resolveObject = [](std::string_view) -> Object* { return nullptr; };
    ctx.resolveTemplate = [](std::string_view t) { return TemplateAsset::Load(t, nullptr); };
    return ctx;
}

void DataAssets::Report(const std::string& error) {
    Log::Error(error);
}

void DataAssets::ClearCache() {
    Slots().clear();
    Docs().clear();
}

}  // namespace platform
