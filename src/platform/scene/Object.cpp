/*
 * Ties an object's lifetime to its handle, and its active state and components to its world. The
 * handle is issued at construction and released at destruction, so other holders then read it as
 * absent. While the object is still being built, changes only set fields; once it is in the world,
 * they are reported there.
 */
#include "platform/scene/Object.h"

#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace platform {

Object::Object(World* world, std::string name)
    : transform_(this), world_(world), name_(std::move(name)) {
    handle_ = HandleTable::Issue(this);
}

Object::~Object() {
    HandleTable::Release(handle_);
}

std::string Object::Path() const {
    std::string p = name_;
    for (const Transform* t = transform_.Parent(); t; t = t->Parent())
        p = t->GetObject()->Name() + "/" + p;
    return p;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(inWorld_);
}

void Object::OnParentChanged() {
    RefreshActive(inWorld_);
}

void Object::RefreshActive(bool runHooks) {
    const Transform* p = transform_.Parent();
    // Only the direct parent is read, since its flag already includes its own ancestors; parents
    // must therefore be settled before children.
    bool now = activeSelf_ && (!p || p->GetObject()->activeInHierarchy_);
    if (!inWorld_) {
        // Still being built: the flag is settled when the world hooks it up.
        activeInHierarchy_ = now;
        return;
    }
    if (now == activeInHierarchy_) return;
    if (world_ && runHooks)
        world_->OnActiveChanged(this, now);
    else
        activeInHierarchy_ = now;
}

void Object::Attach(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->type_ = type ? type : Registry::Find(std::type_index(typeid(*raw)));
    if (raw->type_) {
        // Points into the type's own storage, so that TypeInfo must outlive the component and its
        // lineage must not be reallocated.
        raw->lineage_ = raw->type_->lineage.data();
        raw->lineageWords_ = static_cast<uint32_t>(raw->type_->lineage.size());
    }
    components_.push_back(std::move(c));
    // Comes last, so the world sees a component that is typed and already in the list.
    if (world_ && inWorld_) world_->OnComponentAttached(raw);
}

Component* Object::AddComponentByName(std::string_view typeName) {
    const TypeInfo* t = Registry::Find(typeName);
    return t ? AddComponentOf(*t) : nullptr;
}

Component* Object::AddComponentOf(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    Component* raw = c.get();
    Attach(std::move(c), &type);
    return raw;
}

}  // namespace platform
