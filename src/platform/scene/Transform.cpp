/*
 * Keeps each object's place in the scene tree and works out world values only when they are read.
 * Setters store local values and call MarkDirty, which passes staleness down to the children;
 * reads go through UpdateWorld, which brings the parents up to date and caches the result. Both
 * sides share dirty_, cleanChildren_ and followerTold_, so a change to one must be matched in the
 * other. World-space setters convert through the parent and end in the local setters.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace platform {

void Transform::MarkDirty() {
    // The versions move on even when the transform is already dirty, so this stays ahead of the
    // early return.
    ++version_;
    ++s_globalVersion;
    if (follower_ && !followerTold_) {
        followerTold_ = true;
        follower_->TransformMoved(*this);
    }
    // Reading a world placement brings every parent up to date first, so below a dirty
    // transform everything is dirty already: nothing there has been read since it changed.
    if (dirty_) return;
    dirty_ = true;
    if (parent_) --parent_->cleanChildren_;
    // Each marked child lowers cleanChildren_ itself, so with 2 clean children among 100 the walk
    // ends at the second one.
    for (size_t i = 0; cleanChildren_ > 0 && i < children_.size(); ++i)
        if (!children_[i]->dirty_) children_[i]->MarkDirty();
}

void Transform::Unlink() {
    if (!parent_) return;
    // A dirty transform has already left the parent's count; subtracting it twice would wrap the
    // unsigned counter.
    if (!dirty_) --parent_->cleanChildren_;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetFollower(TransformFollower* follower, void* data) {
    follower_ = follower;
    followerData_ = follower ? data : nullptr;
    // The flag may stem from the previous follower; left set, it would keep the new one from
    // hearing.
    followerTold_ = false;
    // A follower learns of changes from the next one on; one still unread counts as news.
    if (follower_ && dirty_) {
        followerTold_ = true;
        follower_->TransformMoved(*this);
    }
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // Translation * rotation * scale, written out (the same numbers, without two matrix
    // products).
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    mat4 local;
    // The first three columns are the rotated axes, each stretched by its own scale; the fourth is
    // the position.
    local[0] = vec4(r[0] * localScale_.x, 0.f);
    local[1] = vec4(r[1] * localScale_.y, 0.f);
    local[2] = vec4(r[2] * localScale_.z, 0.f);
    local[3] = vec4(localPosition_, 1.f);
    if (parent_) {
        // Reading the parent runs its own UpdateWorld, so the recursion climbs until it meets a
        // clean ancestor or the root.
        world_ = parent_->LocalToWorldMatrix() * local;
        worldRotation_ = parent_->Rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    // The placement counts as read from here on, so the next change is told to the follower again.
    followerTold_ = false;
    if (parent_) ++parent_->cleanChildren_;
}

// Writing the value a transform already has changes nothing: animations holding a pose and
// code that sets the same placement every frame leave the world placement and every cache of
// it alone.
void Transform::SetLocalPosition(const vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const quat& q) {
    // Compared after normalizing, since the stored rotation is normalized too; a scaled copy of it
    // is normally no change.
    const quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    MarkDirty();
}
void Transform::SetLocalScale(const vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

const mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

vec3 Transform::Position() const {
    UpdateWorld();
    return vec3(world_[3]);
}
quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}
// Multiplies the local scales up the chain per axis and ignores rotations: (2,1,1) above (1,3,1)
// gives (2,3,1).
vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const vec3& p) {
    // Under an unrotated parent at (10,0,0) with scale 2, the world point (14,0,0) becomes local
    // (2,0,0).
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const vec3& p, const quat& q) {
    SetPosition(p);
    SetRotation(q);
}

vec3 Transform::TransformPoint(const vec3& p) const {
    return vec3(LocalToWorldMatrix() * vec4(p, 1));
}
vec3 Transform::InverseTransformPoint(const vec3& p) const {
    return vec3(WorldToLocalMatrix() * vec4(p, 1));
}
vec3 Transform::TransformVector(const vec3& v) const {
    // With w = 0 the translation drops out, while scale still applies, unlike in
    // TransformDirection.
    return vec3(LocalToWorldMatrix() * vec4(v, 0));
}

void Transform::Translate(const vec3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}
void Transform::Rotate(const vec3& e, bool worldSpace) {
    quat r = math::Euler(e);
    // A world turn multiplies from the left of the world rotation, a local one from the right of
    // the local rotation.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}
void Transform::LookAt(const vec3& worldPoint, const vec3& up) {
    vec3 d = worldPoint - Position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays.
    if (glm::dot(d, d) > 1e-12f) SetRotation(math::LookRotation(d, up));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent one to
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

bool Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return true;
    if (parent && parent->IsChildOf(this)) return false;
    // Taken before the links change, since afterwards the old parent's share is lost. The reads
    // also leave this transform clean, so the MarkDirty below reaches its clean children.
    vec3 wp = Position();
    quat wr = Rotation();
    vec3 ws = LossyScale();
    World* world = owner_->GetWorld();
    // Dirty before it moves: it joins its new parent as a child whose placement is to be
    // worked out again.
    MarkDirty();
    if (parent_)
        Unlink();
    else if (world)
        world->RemoveRoot(owner_);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else if (world)
        world->AddRoot(owner_);
    if (keepWorld) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? glm::inverse(parent_->Rotation()) * wr : wr;
        vec3 ps = parent_ ? parent_->LossyScale() : vec3(1);
        // World scale 6 under a parent scale of 2 gives local 3; on an axis where the parent's
        // scale is 0 the world scale is kept instead of dividing.
        localScale_ = vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    MarkDirty();
    owner_->OnParentChanged();
    return true;
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) list = &parent_->children_;
    if (!list) {
        World* w = owner_->GetWorld();
        // Without a world, or when not listed among its roots, a parentless transform reports 0.
        if (!w) return 0;
        const auto& roots = w->Roots();
        auto it = std::find(roots.begin(), roots.end(), owner_);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts after the removal: moving A to 1 in A, B, C gives B, A, C. Out-of-range
    // values go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this
        // transform.
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!cur->parent_) return nullptr;
            cur = cur->parent_;
            continue;
        }
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            // Among children of the same name the first in order wins, and the search does not
            // come back for the others.
            if (c->owner_->Name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

}  // namespace platform
