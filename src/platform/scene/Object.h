#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/scene/Pool.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace platform {

class Component;
class World;
struct TypeInfo;
template <class T>
T* ComponentCast(Component* c);

// A scene object: name, tag, layer, own active flag, transform and an ordered list of
// components. It is active in the hierarchy when its own flag and every ancestor's are set.
class Object {
public:
    RAILSHOT_POOLED_ALLOCATION
    Object(World* world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }
    World* GetWorld() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 || layer > 31 ? 0 : layer; }
    // Path from the scene root: "Level/Enemies/Enemy1".
    std::string Path() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs the enable or disable hooks of everything below that changes state.
    void SetActive(bool active);

    // True once Destroy() was asked for it (the object still answers until the frame ends).
    bool IsDestroying() const { return destroying_; }
    bool KeptAcrossScenes() const { return keepAcrossScenes_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component by its registered type name (nullptr when unknown).
    Component* AddComponentByName(std::string_view typeName);
    // The same for a type already looked up (nullptr when it cannot be made from data).
    Component* AddComponentOf(const TypeInfo& type);

    // Lookups by type find components of that type or of a type built on it, in order.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // This object's and its descendants' components, depth first in child order; inactive
    // objects (and what is below them) only with includeInactive.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        AppendComponentsInChildren(includeInactive, out);
        return out;
    }
    // The same into `out` (emptied first): a caller that keeps the vector searches without
    // allocating.
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
        out.clear();
        AppendComponentsInChildren(includeInactive, out);
    }
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Called by the transform after a re-parent: active-in-hierarchy may change.
    void OnParentChanged();

private:
    friend class World;
    friend class Component;
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    template <class T>
    void AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
    // `type` when the caller knows it already (else it is looked up).
    void Attach(std::unique_ptr<Component> c, const TypeInfo* type = nullptr);
    void RefreshActive(bool runHooks);

    // What frames and searches touch most comes first (the components go first when the
    // object is freed, so they are last).
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object enters the world
    bool destroying_ = false;
    bool keepAcrossScenes_ = false;
    bool inWorld_ = false;  // built and hooked up (false while a scene or template is built)
    int layer_ = 0;
    size_t worldIndex_ = 0;  // where the world holds it
    World* world_;
    Handle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.Children())
        if (T* t = c->GetObject()->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Object::AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    AppendComponents(out);
    for (Transform* c : transform_.Children())
        c->GetObject()->AppendComponentsInChildren(includeInactive, out);
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (auto* c = t->GetObject()->template GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace platform
