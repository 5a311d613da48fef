#pragma once
// Reflection of component types for scene data: each type is registered once with its name,
// its scene-set fields and the operations scene data may call by name.
//
//   RAILSHOT_COMPONENT(PlayerController) {
//       t.Field("speed", &PlayerController::speed);
//       t.Op("GameStart", &PlayerController::GameStart);
//   }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Value.h"

namespace platform {

struct FieldInfo {
    std::string name;
    std::string expected;  // "a number", "an object path", ...
    std::function<bool(Component*, const nlohmann::json&, ReadContext&)> read;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component*, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Given at registration, from 1 on; lookups by type compare ids, not names.
    uint32_t id = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<std::type_index> bases;
    // The ids of this type and of every registered type it is built on (through the bases
    // its registration names), as bits.
    std::vector<uint64_t> lineage;
    // Whether a component is this type or built on it, by the language's own test. Only the
    // check of the registrations uses it (a type must name every registered base).
    bool (*isInstance)(const Component*) = nullptr;
    bool flattened = false;

    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    // True when this type is `typeName` or inherits from it.
    bool IsA(std::string_view typeName) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        info_.fields.push_back(
            FieldInfo{name, FieldCodec<F>::Expected(),
                      [member](Component* c, const nlohmann::json& j, ReadContext& ctx) {
                          return FieldCodec<F>::Read(j, static_cast<T*>(c)->*member, ctx);
                      }});
        return *this;
    }

    TypeBuilder& Op(const char* name, void (T::*fn)()) {
        return AddOp(name, ArgKind::None,
                     [fn](Component* c, const Value&) { (static_cast<T*>(c)->*fn)(); });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(int)) {
        return AddOp(name, ArgKind::Int,
                     [fn](Component* c, const Value& v) { (static_cast<T*>(c)->*fn)(v.AsInt()); });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(float)) {
        return AddOp(name, ArgKind::Float, [fn](Component* c, const Value& v) {
            (static_cast<T*>(c)->*fn)(v.AsFloat());
        });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(bool)) {
        return AddOp(name, ArgKind::Bool,
                     [fn](Component* c, const Value& v) { (static_cast<T*>(c)->*fn)(v.AsBool()); });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(std::string)) {
        return AddOp(name, ArgKind::String, [fn](Component* c, const Value& v) {
            (static_cast<T*>(c)->*fn)(v.AsString());
        });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(const std::string&)) {
        return AddOp(name, ArgKind::String, [fn](Component* c, const Value& v) {
            (static_cast<T*>(c)->*fn)(v.AsString());
        });
    }
    TypeBuilder& Op(const char* name, void (T::*fn)(Object*)) {
        return AddOp(name, ArgKind::Object, [fn](Component* c, const Value& v) {
            (static_cast<T*>(c)->*fn)(v.AsObject());
        });
    }
    // Inherits the fields and operations registered for base type B.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.bases.emplace_back(typeid(B));
        return *this;
    }

private:
    TypeBuilder& AddOp(const char* name, ArgKind k,
                       std::function<void(Component*, const Value&)> f) {
        info_.ops.push_back(OpInfo{name, k, std::move(f)});
        return *this;
    }
    TypeInfo& info_;
};

class Registry {
public:
    template <class T>
    static bool Register(const char* name, void (*reflect)(TypeBuilder<T>&)) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        TypeBuilder<T> b(*info);
        reflect(b);
        const TypeInfo* added = Add(std::move(info));
        if (added) detail::ComponentTypeId<T>::value = added->id;
        return added != nullptr;
    }
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();

    // Calls the named operation on every component of the object that has it (only those
    // of `componentType` when given). Object-level operations: "SetActive" (bool),
    // "Destroy". Returns how many calls were made.
    static int Call(Object* target, std::string_view op, const Value& arg,
                    std::string_view componentType = {});
    // Whether Call() would find the operation, and the argument kind it takes.
    static bool HasOperation(const Object* target, std::string_view op, ArgKind* kind,
                             std::string_view componentType = {});

private:
    static const TypeInfo* Add(std::unique_ptr<TypeInfo> info);
    static void Flatten(TypeInfo& info);
};

// Registers an enumeration's member names so scene data can name members ("Pistol").
class EnumRegistry {
public:
    template <class E>
    static bool Register(std::vector<std::pair<std::string, int>> members) {
        return Add(typeid(E), std::move(members));
    }
    static bool Lookup(std::type_index e, std::string_view name, int* value);
    static std::string NameOf(std::type_index e, int value);
    static bool Has(std::type_index e);

private:
    static bool Add(std::type_index e, std::vector<std::pair<std::string, int>> members);
};

}  // namespace platform

#define RAILSHOT_CAT2(a, b) a##b
#define RAILSHOT_CAT(a, b) RAILSHOT_CAT2(a, b)
// Registers component type `Type` under its own name; the braces that follow fill `t`.
#define RAILSHOT_COMPONENT(Type)                                                            \
    static void RAILSHOT_CAT(RailshotReflect_, Type)(::platform::TypeBuilder<Type> & t);    \
    [[maybe_unused]] static const bool RAILSHOT_CAT(kRailshotRegistered_, Type) =           \
        ::platform::Registry::Register<Type>(#Type, &RAILSHOT_CAT(RailshotReflect_, Type)); \
    static void RAILSHOT_CAT(RailshotReflect_,                                              \
                             Type)([[maybe_unused]] ::platform::TypeBuilder<Type> & t)

// Registers the member names of enumeration `Type`: RAILSHOT_ENUM(WeaponType, {{"Pistol", 0}})
#define RAILSHOT_ENUM(Type, ...)                                            \
    [[maybe_unused]] static const bool RAILSHOT_CAT(kRailshotEnum_, Type) = \
        ::platform::EnumRegistry::Register<Type>(__VA_ARGS__)
