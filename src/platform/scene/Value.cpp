/*
 * Reads a Value as a wanted type by testing which alternative it holds, converting between a few
 * kinds and falling back to a neutral result for the rest.
 */
#include "platform/scene/Value.h"

namespace platform {

int Value::AsInt() const {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return 0;
}
float Value::AsFloat() const {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return 0.f;
}
std::string Value::AsString() const {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    // Floats, bools and objects give an empty string.
    return {};
}
bool Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    // Only bools and ints count; a float 1.0 or the string "true" reads as false.
    return false;
}
Object* Value::AsObject() const {
    if (auto* r = std::get_if<Ref<Object>>(&v)) return r->Get();
    return nullptr;
}

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::Bool: return "true or false";
        case ArgKind::Object: return "an object";
    }
    return "";
}

}  // namespace platform
