#pragma once
// Read-only data assets loaded by name: assets/data/<name>.json holds one record (a struct
// with a static Reflect, see Record.h). The file is read and parsed once; every caller of
// Get<T>(name) then shares the same instance.
//   const LevelData* levels = platform::DataAssets::Get<LevelData>("LevelData");
// A missing or bad file gives nullptr and one error line naming the file, the JSON path and
// what was expected (logged once; later calls return nullptr quietly with the same message).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Record.h"

namespace platform {

class DataAssets {
public:
    template <class T>
    static T* Get(std::string_view name, std::string* error = nullptr) {
        Slot& s = Find(name, typeid(T));
        if (!s.tried) {
            s.tried = true;
            std::shared_ptr<const nlohmann::json> doc = Json(name, &s.error);
            if (doc) {
                auto value = std::make_shared<T>();
                ReadContext ctx = MakeContext(name);
                if (FieldCodec<T>::Read(*doc, *value, ctx))
                    s.value = std::move(value);
                else
                    s.error = ctx.error;
            }
            if (!s.value) Report(s.error);
        }
        if (!s.value && error) *error = s.error;
        return static_cast<T*>(s.value.get());
    }
    // The parsed document of assets/data/<name>.json (parsed once, shared); nullptr with a
    // message when the file is missing or is not valid JSON.
    static std::shared_ptr<const nlohmann::json> Json(std::string_view name, std::string* error);
    // assets/data/<name>.json under the current asset root.
    static std::string PathOf(std::string_view name);
    // Forgets every loaded asset (tests, or after the asset root changed).
    static void ClearCache();

private:
    struct Slot {
        bool tried = false;
        std::shared_ptr<void> value;
        std::string error;
    };
    static std::map<std::pair<std::string, std::type_index>, std::unique_ptr<Slot>>& Slots();
    static Slot& Find(std::string_view name, std::type_index type);
    static ReadContext MakeContext(std::string_view name);
    static void Report(const std::string& error);
};

}  // namespace platform
