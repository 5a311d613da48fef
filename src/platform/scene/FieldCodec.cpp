/*
 * Reads JSON values into typed fields, and runs the action lists read that way. Each reader either
 * sets its output and returns true, or records an error in the ReadContext and returns false.
 * Readers of nested values open a Scope for each key or index they enter, so an error names the
 * exact spot. References, templates and operations are resolved while reading, which lets
 * ActionList::Invoke go straight to the call.
 */
#include "platform/scene/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/scene/Component.h"
#include "platform/scene/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneFile.h"

namespace platform {

namespace {
// (Strings are built with append: GCC 12 warns falsely on `std::string&& + "literal"`.)
std::string Shown(const nlohmann::json& j) {
    // The replace handler matters: by default dump throws on invalid UTF-8, and this text is
    // needed just when the content is bad.
    std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Long values are cut to 60 bytes: 57 of the dump and three dots.
    if (s.size() > 60) {
        s.resize(57);
        s.append("...");
    }
    return s;
}
bool FailGot(ReadContext& ctx, std::string_view what, const nlohmann::json& j) {
    std::string m(what);
    m.append(", got ");
    m.append(Shown(j));
    return ctx.Fail(m);
}
// Demands exactly n elements. The length is checked before anything is written, but a bad element
// leaves the earlier ones in out, so callers pass a local array and copy it on success.
bool Numbers(const nlohmann::json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!JsonToFloat(j[i], out[i])) return false;
    return true;
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Escapes control characters so a message stays on one line: a carriage return becomes \x0d. The
// cast to unsigned keeps the bytes of multi-byte UTF-8 characters, negative where char is signed,
// from counting as control characters.
std::string OneLine(std::string text) {
    auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (std::none_of(text.begin(), text.end(), control)) return text;
    std::string out;
    for (char c : text) {
        if (!control(c)) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

// Keeps the first error and ignores later ones, so the innermost, most exact message survives when
// outer readers fail in turn. It returns false in every case, which lets a reader end with "return
// ctx.Fail(...)".
bool ReadContext::Fail(std::string_view expected) {
    if (!error.empty()) return false;
    error = file;
    error.append(": ");
    error.append(jsonPath.empty() ? std::string_view("/") : std::string_view(jsonPath));
    error.append(": expected ");
    error.append(expected);
    error = OneLine(std::move(error));
    return false;
}

#define FAIL_GOT(ctx, what, j) FailGot((ctx), (what), (j))

bool JsonToInt32(const nlohmann::json& j, int& out) {
    // Unsigned comes first because is_number_integer is also true for unsigned values, and reading
    // a huge one as int64_t would wrap: 18446744073709551615 would pass as -1.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
        out = static_cast<int>(j.get<uint64_t>());
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_float()) {
        // Range first: converting a double outside the int range is undefined.
        const double d = j.get<double>();
        // Written as a negated range so that NaN fails too. A whole number in float form is
        // accepted: 3.0 gives 3, while 3.5 is refused.
        if (!(d >= INT32_MIN && d <= INT32_MAX) || d != std::floor(d)) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool JsonToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Range first: a double beyond the float range would read as infinity.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(d);
    return true;
}

bool FieldCodec<int>::Read(const nlohmann::json& j, int& out, ReadContext& ctx) {
    if (JsonToInt32(j, out)) return true;
    // An integer that JsonToInt32 refused can only be out of range, so the message says that; 2.5
    // or a string gets the general one.
    if (j.is_number_integer()) return FAIL_GOT(ctx, "a 32-bit integer", j);
    return FAIL_GOT(ctx, Expected(), j);
}

bool FieldCodec<float>::Read(const nlohmann::json& j, float& out, ReadContext& ctx) {
    if (JsonToFloat(j, out)) return true;
    // A number gets here only by being too large, such as 1e39.
    if (j.is_number()) return FAIL_GOT(ctx, "a number within the float range (3.4e38)", j);
    return FAIL_GOT(ctx, Expected(), j);
}

bool FieldCodec<double>::Read(const nlohmann::json& j, double& out, ReadContext& ctx) {
    if (!j.is_number()) return FAIL_GOT(ctx, Expected(), j);
    out = j.get<double>();
    return true;
}

bool FieldCodec<bool>::Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean()) return FAIL_GOT(ctx, Expected(), j);
    out = j.get<bool>();
    return true;
}

bool FieldCodec<std::string>::Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) return FAIL_GOT(ctx, Expected(), j);
    out = j.get<std::string>();
    return true;
}

bool FieldCodec<vec2>::Read(const nlohmann::json& j, vec2& out, ReadContext& ctx) {
    float v[2];
    if (!Numbers(j, 2, v)) return FAIL_GOT(ctx, Expected(), j);
    out = {v[0], v[1]};
    return true;
}

bool FieldCodec<vec3>::Read(const nlohmann::json& j, vec3& out, ReadContext& ctx) {
    float v[3];
    if (!Numbers(j, 3, v)) return FAIL_GOT(ctx, Expected(), j);
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldCodec<vec4>::Read(const nlohmann::json& j, vec4& out, ReadContext& ctx) {
    float v[4];
    if (!Numbers(j, 4, v)) return FAIL_GOT(ctx, Expected(), j);
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// A rotation is written as three Euler angles, not as four quaternion components.
bool FieldCodec<quat>::Read(const nlohmann::json& j, quat& out, ReadContext& ctx) {
    float v[3];
    if (!Numbers(j, 3, v)) return FAIL_GOT(ctx, Expected(), j);
    out = math::Euler(v[0], v[1], v[2]);
    return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Each step reads two hex digits after the '#'. For "#FF8000", i = 0, 2, 4 give 255,
            // 128 and 0, so c becomes 1, 0.502, 0, and the loop stops at i = 6 with alpha still 1.
            // Nine characters allow one more step, which sets alpha.
            for (size_t i = 0; i + 1 < s.size() && ok; i += 2) {
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
        return FAIL_GOT(ctx, Expected(), j);
    }
    float v[4] = {1, 1, 1, 1};
    // An array of three leaves v[3] at 1, so the colour is opaque. Trying three first does not
    // disturb v for an array of four, since Numbers checks the length before writing.
    if (Numbers(j, 3, v) || Numbers(j, 4, v)) {
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return FAIL_GOT(ctx, Expected(), j);
}

// Null is a valid empty reference; a path that leads to no object is an error. A context without a
// resolver counts as finding nothing.
bool FieldCodec<Ref<Object>>::Read(const nlohmann::json& j, Ref<Object>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return FAIL_GOT(ctx, Expected(), j);
    Object* o = ctx.resolveObject ? ctx.resolveObject(j.get<std::string>()) : nullptr;
    if (!o) return ctx.Fail("the path of an object of this scene, but nothing is at " + Shown(j));
    out = o;
    return true;
}

bool FieldCodec<nlohmann::json>::Read(const nlohmann::json& j, nlohmann::json& out, ReadContext&) {
    out = j;
    return true;
}

// The JSON form decides the kind held: 2 becomes an int and 2.0 a float. Integers must be tested
// before is_number, which is true for them as well. An object is written as {"object": path}.
bool FieldCodec<Value>::Read(const nlohmann::json& j, Value& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = Value();
    } else if (j.is_boolean()) {
        out = Value(j.get<bool>());
    } else if (j.is_number_integer()) {
        int i = 0;
        if (!JsonToInt32(j, i)) return FAIL_GOT(ctx, "a 32-bit integer", j);
        out = Value(i);
    } else if (j.is_number()) {
        float f = 0;
        if (!FieldCodec<float>::Read(j, f, ctx)) return false;
        out = Value(f);
    } else if (j.is_string()) {
        out = Value(j.get<std::string>());
    } else if (j.is_object() && j.contains("object")) {
        Ref<Object> r;
        ReadContext::Scope s(ctx, "object");
        if (!FieldCodec<Ref<Object>>::Read(j["object"], r, ctx)) return false;
        out = Value(r.Get());
    } else {
        return FAIL_GOT(ctx, Expected(), j);
    }
    return true;
}

bool ReadEnumValue(const nlohmann::json& j, std::type_index type, int& out, ReadContext& ctx) {
    // A number is taken as it stands, without a lookup among the member names. One beyond 32 bits
    // falls through to the error below.
    if (j.is_number_integer() && JsonToInt32(j, out)) return true;
    if (j.is_string() && EnumRegistry::Lookup(type, j.get<std::string>(), &out)) return true;
    return FAIL_GOT(ctx, "an enumeration member name or number", j);
}

// Returns nullptr after recording an error for a value that is not a string, a path with no
// object, or an object on which pick finds no component. JSON null is an error here too.
Component* ResolveComponentRef(const nlohmann::json& j, std::type_index type,
                               const std::function<Component*(Object*)>& pick, ReadContext& ctx) {
    if (!j.is_string()) {
        FAIL_GOT(ctx, "the path of an object with that component", j);
        return nullptr;
    }
    Object* o = ctx.resolveObject ? ctx.resolveObject(j.get<std::string>()) : nullptr;
    if (!o) {
        ctx.Fail("the path of an object of this scene, but nothing is at " + Shown(j));
        return nullptr;
    }
    Component* c = pick(o);
    if (!c) {
        const TypeInfo* t = Registry::Find(type);
        ctx.Fail("an object with a " + (t ? t->name : std::string("matching")) +
                 " component, but '" + o->Path() + "' has none");
    }
    return c;
}

bool FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (!j.is_string()) return FAIL_GOT(ctx, Expected(), j);
    // The name is stored before the lookup, so it stays in out, beside a null asset, when no
    // template is found.
    out.name = j.get<std::string>();
    out.asset = ctx.resolveTemplate ? ctx.resolveTemplate(out.name) : nullptr;
    if (!out.asset)
        return ctx.Fail("the name of a template in assets/templates/, but there is no '" +
                        out.name + "'");
    return true;
}

// Checks each action in full before adding it. The old list is cleared first, so after a failure
// out holds just the actions that came before the bad one.
bool FieldCodec<ActionList>::Read(const nlohmann::json& j, ActionList& out, ReadContext& ctx) {
    if (!j.is_array()) return FAIL_GOT(ctx, Expected(), j);
    out.actions.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(ctx, std::to_string(i));
        const auto& a = j[i];
        if (!a.is_object() || !a.contains("target") || !a.contains("call"))
            return FAIL_GOT(ctx, "an action {\"target\": path, \"call\": operation, \"arg\": value}", a);
        // Unknown keys are errors, so a misspelt optional key such as "args" is reported instead
        // of silently dropped.
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg" &&
                it.key() != "component") {
                ReadContext::Scope k(ctx, it.key());
                return ctx.Fail("one of target, component, call, arg (unknown key)");
            }
        }
        Action act;
        {
            ReadContext::Scope k(ctx, "target");
            // The reference reader accepts null, so it is refused here: the operation check and
            // its message below both need a real target.
            if (a["target"].is_null())
                return ctx.Fail("the path of an object of this scene (an action needs a target)");
            if (!FieldCodec<Ref<Object>>::Read(a["target"], act.target, ctx)) return false;
        }
        if (a.contains("component")) {
            ReadContext::Scope k(ctx, "component");
            if (!FieldCodec<std::string>::Read(a["component"], act.component, ctx)) return false;
        }
        {
            ReadContext::Scope k(ctx, "call");
            if (!FieldCodec<std::string>::Read(a["call"], act.op, ctx)) return false;
        }
        if (a.contains("arg")) {
            ReadContext::Scope k(ctx, "arg");
            if (!FieldCodec<Value>::Read(a["arg"], act.arg, ctx)) return false;
        }
        ArgKind kind = ArgKind::None;
        // Besides confirming that the operation exists, this fills kind with the argument it
        // takes, which the check below compares with the one given.
        if (!Registry::HasOperation(act.target.Get(), act.op, &kind, act.component)) {
            ReadContext::Scope k(ctx, "call");
            return ctx.Fail("an operation of '" + act.target->Path() + "', but it has no '" +
                            act.op + "'" +
                            (act.component.empty() ? "" : " on a " + act.component));
        }
        ArgKind given = act.arg.Kind();
        // An int may stand for a float because content often writes 2 for 2.0. The reverse is
        // refused: 2.0 reads as a float and does not fit an operation that takes an int.
        bool ok = given == kind || (kind == ArgKind::Float && given == ArgKind::Int) ||
                  (kind == ArgKind::None && given == ArgKind::None);
        if (!ok) {
            ReadContext::Scope k(ctx, "arg");
            return ctx.Fail(std::string(ArgKindName(kind)) + " for '" + act.op + "'");
        }
        out.actions.push_back(std::move(act));
    }
    return true;
}

// Runs the actions in list order. A target can be destroyed after the list was read, so each is
// looked up again at the call, and a missing one skips its own action without stopping the rest.
void ActionList::Invoke() const {
    for (const Action& a : actions) {
        Object* o = a.target.Get();
        if (!o) {
            Log::Debug("Action '" + a.op + "' skipped: its target is gone");
            continue;
        }
        Registry::Call(o, a.op, a.arg, a.component);
    }
}

}  // namespace platform
