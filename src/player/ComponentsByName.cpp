/*
 * Looks components up by registered type name and calls their registered operations by name. The
 * Call functions first resolve a component, on one object or by walking the running scene from its
 * roots, then pass it to CallOp. A missing object, world, component or operation gives null, false
 * or 0.
 */
#include "player/ComponentsByName.h"

#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace platform;

namespace {
// A component without type info matches no name.
bool IsType(const Component& c, std::string_view type) {
    const TypeInfo* t = c.Type();
    return t && t->IsA(type);
}

// Searches depth first, an object before its children, so the first match in hierarchy order wins.
// An inactive object hides its whole subtree from the search. `o` must not be null.
Component* FindBelow(const Object* o, std::string_view type) {
    if (!o->ActiveInHierarchy()) return nullptr;
    if (Component* c = FindByType(o, type)) return c;
    for (Transform* child : o->transform().Children())
        if (Component* c = FindBelow(child->GetObject(), type)) return c;
    return nullptr;
}
}  // namespace

Component* FindByType(const Object* on, std::string_view type) {
    if (!on) return nullptr;
    for (auto& c : on->Components())
        if (IsType(*c, type)) return c.get();
    return nullptr;
}

Component* FindInScene(std::string_view type) {
    World* world = World::Current();
    if (!world) return nullptr;
    for (Object* root : world->Roots())
        if (Component* c = FindBelow(root, type)) return c;
    return nullptr;
}

bool CallOp(Component* c, std::string_view op, const Value& arg) {
    if (!c || !c->Type()) return false;
    const OpInfo* info = c->Type()->FindOp(op);
    if (!info) return false;
    // True means only that the operation was found and called.
    info->call(c, arg);
    return true;
}

bool CallOn(const Object* on, std::string_view type, std::string_view op, const Value& arg) {
    return CallOp(FindByType(on, type), op, arg);
}

bool CallInScene(std::string_view type, std::string_view op, const Value& arg) {
    return CallOp(FindInScene(type), op, arg);
}

int SetEnabledByType(Object* on, std::string_view type, bool enabled) {
    if (!on) return 0;
    std::vector<Ref<Component>> found;
    for (auto& c : on->Components())
        if (IsType(*c, type)) found.emplace_back(c.get());
    // Collected first: an enable hook may add or remove components of the object.
    for (auto& r : found)
        if (Component* c = r.Get()) c->SetEnabled(enabled);
    // Counts the components collected, including one whose reference has emptied since.
    return static_cast<int>(found.size());
}
