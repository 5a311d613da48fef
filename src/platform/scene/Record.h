#pragma once
// Plain data records read from JSON (data assets, nested field values). A struct becomes a
// record by giving it a static Reflect function:
//   struct LevelInfo {
//       std::string levelName; int rank = 0;
//       static void Reflect(platform::RecordBuilder<LevelInfo>& r) {
//           r.Field("levelName", &LevelInfo::levelName).Field("rank", &LevelInfo::rank);
//       }
//   };
// Keys missing from the JSON keep the defaults; unknown keys are an error.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"

namespace platform {

template <class T>
class RecordBuilder {
public:
    struct Entry {
        std::string name;
        std::function<bool(T&, const nlohmann::json&, ReadContext&)> read;
    };
    template <class F>
    RecordBuilder& Field(const char* name, F T::*member) {
        entries.push_back({name, [member](T& t, const nlohmann::json& j, ReadContext& ctx) {
                               return FieldCodec<F>::Read(j, t.*member, ctx);
                           }});
        return *this;
    }
    std::vector<Entry> entries;
};

template <class T>
concept ReflectedRecord = requires(RecordBuilder<T>& b) { T::Reflect(b); };

template <ReflectedRecord T>
struct FieldCodec<T> {
    static const RecordBuilder<T>& Fields() {
        static const RecordBuilder<T> b = [] {
            RecordBuilder<T> r;
            T::Reflect(r);
            return r;
        }();
        return b;
    }
    static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx) {
        if (!j.is_object()) return ctx.Fail("an object with the record's fields");
        const auto& fields = Fields().entries;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadContext::Scope s(ctx, it.key());
            const typename RecordBuilder<T>::Entry* e = nullptr;
            for (const auto& f : fields)
                if (f.name == it.key()) e = &f;
            if (!e) {
                std::string known;
                for (const auto& f : fields) known += (known.empty() ? "" : ", ") + f.name;
                return ctx.Fail("one of the fields [" + known + "] (unknown field)");
            }
            if (!e->read(out, it.value(), ctx)) return false;
        }
        return true;
    }
    static const char* Expected() { return "an object"; }
};

}  // namespace platform
