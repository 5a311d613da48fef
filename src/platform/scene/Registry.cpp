/*
 * Keeps the tables of component types and enumerations, and runs operations on objects by name.
 * Registration only stores what a type declares itself; the first lookup merges in the fields,
 * operations and ids of its bases, which lets types register in any order. Call and HasOperation
 * then search the merged lists of an object's components. The enumeration functions share the same
 * tables but map member names to values and back.
 */
#include "platform/scene/Registry.h"

#include <algorithm>
#include <map>

#include "platform/scene/Log.h"

namespace platform {
namespace {
// `types` owns the entries and the two maps point into them. Each entry is allocated separately,
// so those pointers stay valid when the vector grows.
struct Tables {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums;
};
Tables& T() {
    // Built on first use, because registrations run during static initialization, when a plain
    // global in this file might not be constructed yet.
    static Tables t;
    return t;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    if (name == typeName) return true;
    // A base that was never registered is not found and simply ends that branch of the search.
    for (auto b : bases)
        if (const TypeInfo* bi = Registry::Find(b); bi && bi->IsA(typeName)) return true;
    return false;
}

const TypeInfo* Registry::Add(std::unique_ptr<TypeInfo> info) {
    auto& t = T();
    // The first registration of a name wins; a second one is logged and dropped, leaving the
    // tables as they were.
    if (t.byName.count(info->name)) {
        Log::Error("Component type registered twice: " + info->name);
        return nullptr;
    }
    TypeInfo* raw = info.get();
    // Ids start at 1, so 0 still means not registered.
    raw->id = static_cast<uint32_t>(t.types.size() + 1);
    t.byName[raw->name] = raw;
    t.byType[raw->type] = raw;
    t.types.push_back(std::move(info));
    return raw;
}

void Registry::Flatten(TypeInfo& info) {
    if (info.flattened) return;
    info.flattened = true;
    // Every type is registered before the first lookup (registrations run before main), so
    // the ids of all bases are known here.
    info.lineage.assign(info.id / 64 + 1, 0);
    // Id 70, for example, sets bit 6 of word 1, in a lineage two words long.
    info.lineage[info.id / 64] |= uint64_t{1} << (info.id % 64);
    // Base fields and operations come after the type's own, so a type can override them.
    for (auto b : info.bases) {
        auto it = T().byType.find(b);
        if (it == T().byType.end()) continue;
        // The base is completed first, so its lists already hold everything from its own bases and
        // one level of copying is enough. When two bases share a field name, the one named first
        // supplies it.
        Flatten(*it->second);
        const TypeInfo& base = *it->second;
        for (auto& f : base.fields)
            if (!info.FindField(f.name)) info.fields.push_back(f);
        for (auto& o : base.ops)
            if (!info.FindOp(o.name)) info.ops.push_back(o);
        // A base registered later has a higher id and may need more words than this type's own id
        // did.
        if (base.lineage.size() > info.lineage.size()) info.lineage.resize(base.lineage.size(), 0);
        for (size_t i = 0; i < base.lineage.size(); ++i) info.lineage[i] |= base.lineage[i];
    }
}

const TypeInfo* Registry::Find(std::string_view name) {
    auto it = T().byName.find(std::string(name));
    if (it == T().byName.end()) return nullptr;
    Flatten(*it->second);
    return it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
    auto it = T().byType.find(type);
    if (it == T().byType.end()) return nullptr;
    Flatten(*it->second);
    return it->second;
}

std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : T().types) {
        Flatten(*t);
        out.push_back(t.get());
    }
    // Sorted by name so the result does not depend on registration order.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

int Registry::Call(Object* target, std::string_view op, const Value& arg,
                   std::string_view componentType) {
    if (!target) return 0;
    // These two names are taken by the object itself; a component's operation of the same name is
    // reached only when componentType names a component type.
    if (componentType.empty() || componentType == "Object") {
        if (op == "SetActive") {
            target->SetActive(arg.AsBool());
            return 1;
        }
        if (op == "Destroy") {
            Destroy(target);
            return 1;
        }
    }
    // Collect first: an operation may add or remove components of this object.
    std::vector<std::pair<Ref<Component>, const OpInfo*>> calls;
    for (auto& c : target->Components()) {
        const TypeInfo* t = c->Type();
        if (!t) continue;
        if (!componentType.empty() && !t->IsA(componentType)) continue;
        if (const OpInfo* o = t->FindOp(op)) calls.emplace_back(c.get(), o);
    }
    int n = 0;
    for (auto& [ref, o] : calls) {
        // An earlier call may have destroyed this component; its reference then reads null, and it
        // is neither called nor counted.
        if (Component* c = ref.Get()) {
            o->call(c, arg);
            ++n;
        }
    }
    return n;
}

// Searches in the same order as Call. When several components have the operation, the kind
// reported is that of the first, though Call runs them all.
bool Registry::HasOperation(const Object* target, std::string_view op, ArgKind* kind,
                            std::string_view componentType) {
    if (!target) return false;
    if (componentType.empty() || componentType == "Object") {
        if (op == "SetActive") {
            if (kind) *kind = ArgKind::Bool;
            return true;
        }
        if (op == "Destroy") {
            if (kind) *kind = ArgKind::None;
            return true;
        }
    }
    for (auto& c : target->Components()) {
        const TypeInfo* t = c->Type();
        if (!t || (!componentType.empty() && !t->IsA(componentType))) continue;
        if (const OpInfo* o = t->FindOp(op)) {
            if (kind) *kind = o->arg;
            return true;
        }
    }
    return false;
}

bool EnumRegistry::Add(std::type_index e, std::vector<std::pair<std::string, int>> members) {
    // Registering the same enumeration again replaces its earlier members.
    T().enums[e] = std::move(members);
    return true;
}

// On failure `value` is left untouched.
bool EnumRegistry::Lookup(std::type_index e, std::string_view name, int* value) {
    auto it = T().enums.find(e);
    if (it == T().enums.end()) return false;
    for (auto& [n, v] : it->second) {
        if (n == name) {
            *value = v;
            return true;
        }
    }
    return false;
}

std::string EnumRegistry::NameOf(std::type_index e, int value) {
    auto it = T().enums.find(e);
    if (it == T().enums.end()) return std::to_string(value);
    // If two names share a value, the one listed first is returned; a value without a name comes
    // back as its digits.
    for (auto& [n, v] : it->second)
        if (v == value) return n;
    return std::to_string(value);
}

bool EnumRegistry::Has(std::type_index e) {
    return T().enums.count(e) != 0;
}

}  // namespace platform
