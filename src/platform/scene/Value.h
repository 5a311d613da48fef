#pragma once
#include <string>
#include <variant>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

// The argument of an operation called by name from scene data: none, or one int, float,
// string, bool or object.
enum class ArgKind { None, Int, Float, String, Bool, Object };

struct Value {
    std::variant<std::monostate, int, float, std::string, bool, Ref<Object>> v;
    Value() = default;
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(bool b) : v(b) {}
    Value(Object* o) : v(Ref<Object>(o)) {}
    ArgKind Kind() const { return static_cast<ArgKind>(v.index()); }
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
    bool AsBool() const;
    Object* AsObject() const;
};

const char* ArgKindName(ArgKind k);

}  // namespace platform
