#pragma once
// How scene data values become field values. Specialise FieldCodec<T> for a new field type:
//   static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx);  // false after ctx.Fail
//   static const char* Expected();
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Value.h"

namespace platform {

class Component;
class TemplateAsset;

// What a field reader needs from the scene being read: where it is (for messages), how to
// find the objects and templates that references name.
class ReadContext {
public:
    std::string file;
    std::string jsonPath;  // e.g. /objects/2/components/0/speed
    std::function<Object*(std::string_view path)> resolveObject;
    std::function<std::shared_ptr<TemplateAsset>(std::string_view name)> resolveTemplate;

    // Records the first failure: "<file>: <jsonPath>: expected <what>".
    bool Fail(std::string_view expected);
    bool Failed() const { return !error.empty(); }
    std::string error;
    // Field paths below the current one (lists and records push and pop as they go).
    struct Scope {
        ReadContext& ctx;
        size_t oldSize;
        Scope(ReadContext& c, std::string_view part) : ctx(c), oldSize(c.jsonPath.size()) {
            ctx.jsonPath += '/';
            ctx.jsonPath += part;
        }
        ~Scope() { ctx.jsonPath.resize(oldSize); }
    };
};

template <class T, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

#define RAILSHOT_SIMPLE_CODEC(T, EXPECTED)                                \
    template <>                                                           \
    struct FieldCodec<T> {                                                \
        static bool Read(const nlohmann::json& j, T& out, ReadContext& ctx); \
        static const char* Expected() { return EXPECTED; }                \
    }
RAILSHOT_SIMPLE_CODEC(int, "an integer");
RAILSHOT_SIMPLE_CODEC(float, "a number");
RAILSHOT_SIMPLE_CODEC(double, "a number");
RAILSHOT_SIMPLE_CODEC(bool, "true or false");
RAILSHOT_SIMPLE_CODEC(std::string, "a string");
RAILSHOT_SIMPLE_CODEC(vec2, "an array of 2 numbers");
RAILSHOT_SIMPLE_CODEC(vec3, "an array of 3 numbers");
RAILSHOT_SIMPLE_CODEC(vec4, "an array of 4 numbers");
RAILSHOT_SIMPLE_CODEC(quat, "Euler angles [x, y, z] in degrees");
RAILSHOT_SIMPLE_CODEC(Color, "a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
RAILSHOT_SIMPLE_CODEC(Ref<Object>, "an object path or null");
RAILSHOT_SIMPLE_CODEC(nlohmann::json, "any JSON value");
RAILSHOT_SIMPLE_CODEC(Value, "a number, string, bool, null or {\"object\": path}");
#undef RAILSHOT_SIMPLE_CODEC

// A message on one line: control characters that content put in a key or a name are shown
// escaped ("\n").
std::string OneLine(std::string text);

// A JSON number that is a whole 32-bit integer (1, -3, 2.0); false for anything else.
bool JsonToInt32(const nlohmann::json& j, int& out);
// A JSON number that a float holds without becoming infinite (|x| <= 3.4e38); false for
// anything else.
bool JsonToFloat(const nlohmann::json& j, float& out);

// Enumerations: a member name registered with RAILSHOT_ENUM, or its number.
bool ReadEnumValue(const nlohmann::json& j, std::type_index type, int& out, ReadContext& ctx);
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const nlohmann::json& j, E& out, ReadContext& ctx) {
        int v = 0;
        if (!ReadEnumValue(j, typeid(E), v, ctx)) return false;
        out = static_cast<E>(v);
        return true;
    }
    static const char* Expected() { return "an enumeration member name or number"; }
};

// A component reference: the path of an object that carries a component of that type.
Component* ResolveComponentRef(const nlohmann::json& j, std::type_index type,
                               const std::function<Component*(Object*)>& pick, ReadContext& ctx);
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        Component* c = ResolveComponentRef(
            j, typeid(T), [](Object* o) -> Component* { return o->GetComponent<T>(); }, ctx);
        if (!c) return false;
        out = static_cast<T*>(c);
        return true;
    }
    static const char* Expected() { return "the path of an object with that component, or null"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) {
            // Built in two steps: GCC 12 warns falsely (-Warray-bounds) on "literal" + char*.
            std::string what = "an array of ";
            what += FieldCodec<T>::Expected();
            return ctx.Fail(what);
        }
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(ctx, std::to_string(i));
            if (!FieldCodec<T>::Read(j[i], out[i], ctx)) return false;
        }
        return true;
    }
    static const char* Expected() { return "an array"; }
};

// A reference to an object template by name (assets/templates/<name>.json).
struct TemplateRef {
    std::string name;
    std::shared_ptr<TemplateAsset> asset;
    explicit operator bool() const { return static_cast<bool>(asset); }
    const TemplateAsset* Get() const { return asset.get(); }
};
template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const nlohmann::json& j, TemplateRef& out, ReadContext& ctx);
    static const char* Expected() { return "a template name or null"; }
};

// A scene-configured action list: ordered (target, operation, argument) calls.
//   [{"target": "UI/Menu", "component": "MenuButtons", "call": "OpenPanel", "arg": 2}]
// "component" is optional: without it every component of the target with that operation is
// called. Object-level operations: "SetActive" (bool) and "Destroy".
struct Action {
    Ref<Object> target;
    std::string component;
    std::string op;
    Value arg;
};
struct ActionList {
    std::vector<Action> actions;
    void Invoke() const;
    bool Empty() const { return actions.empty(); }
};
template <>
struct FieldCodec<ActionList> {
    static bool Read(const nlohmann::json& j, ActionList& out, ReadContext& ctx);
    static const char* Expected() { return "an array of {target, call, arg} actions"; }
};

}  // namespace platform
