#pragma once
#include <string_view>
#include <vector>

#include "platform/scene/Math.h"

namespace platform {

class Object;
class Transform;

// A system that keeps its own copy of world placements (the physics) follows the
// transforms it needs: it hears when a followed transform's world placement changes (its
// own values or a parent's). It hears once; the transform's world placement must be read
// (LocalToWorldMatrix, by anyone) before the next change is told: changes to a placement
// nobody has read since the last one are not told again. One follower may follow many
// transforms; each keeps a word of the follower's (FollowerData), so that hearing need not
// look anywhere but at the transform.
class TransformFollower {
public:
    virtual void TransformMoved(Transform& t) = 0;

protected:
    ~TransformFollower() = default;
};

// Placement of a scene object: local position, rotation and scale relative to its parent,
// and the ordered list of children. World values are derived and cached.
class Transform {
public:
    explicit Transform(Object* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object* GetObject() const { return owner_; }

    const vec3& LocalPosition() const { return localPosition_; }
    const quat& LocalRotation() const { return localRotation_; }
    const vec3& LocalScale() const { return localScale_; }
    vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalPosition(const vec3& p);
    void SetLocalRotation(const quat& q);
    void SetLocalEulerAngles(const vec3& e) { SetLocalRotation(math::Euler(e)); }
    void SetLocalScale(const vec3& s);

    vec3 Position() const;
    quat Rotation() const;
    vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    vec3 LossyScale() const;
    void SetPosition(const vec3& p);
    void SetRotation(const quat& q);
    void SetEulerAngles(const vec3& e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(const vec3& p, const quat& q);

    vec3 Forward() const { return Rotation() * math::kForward; }
    vec3 Right() const { return Rotation() * math::kRight; }
    vec3 Up() const { return Rotation() * math::kUp; }
    void SetForward(const vec3& f) { SetRotation(math::LookRotation(f)); }

    const mat4& LocalToWorldMatrix() const;
    mat4 WorldToLocalMatrix() const;
    vec3 TransformPoint(const vec3& p) const;
    vec3 InverseTransformPoint(const vec3& p) const;
    vec3 TransformDirection(const vec3& d) const { return Rotation() * d; }
    vec3 InverseTransformDirection(const vec3& d) const { return glm::inverse(Rotation()) * d; }
    vec3 TransformVector(const vec3& v) const;

    void Translate(const vec3& delta, bool worldSpace = false);
    void Rotate(const vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const vec3& worldPoint, const vec3& up = math::kUp);

    Transform* Parent() const { return parent_; }
    // Re-parents; with keepWorld the world placement stays, otherwise the local values do.
    // nullptr detaches to the scene root. Refuses to make an object its own ancestor.
    bool SetParent(Transform* parent, bool keepWorld = true);
    Transform* Root();
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // A child by name, or a path of names "A/B/C" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    // Moves on when the world placement may have changed since it was last read (for caches
    // of other systems: read it together with the placement). Setting a value a transform
    // already has is no change.
    uint32_t Version() const { return version_; }
    // One follower at a time (nullptr for none), with a word of its own; see
    // TransformFollower.
    void SetFollower(TransformFollower* follower, void* data = nullptr);
    TransformFollower* Follower() const { return follower_; }
    void* FollowerData() const { return followerData_; }
    // Bumped whenever any transform's world placement changes, so a cache over many
    // transforms can tell in one read that nothing moved.
    static uint64_t GlobalVersion() { return s_globalVersion; }

private:
    friend class Object;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;
    // Takes this transform out of its parent's children (the world's own bookkeeping of
    // destroyed trees and re-parenting).
    void Unlink();

    // What marking a change walks comes first, together in memory.
    Object* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformFollower* follower_ = nullptr;
    uint32_t version_ = 0;
    // Children whose world placement is up to date: marking a change walks only into those
    // (below a dirty child everything is dirty already).
    mutable uint32_t cleanChildren_ = 0;
    mutable bool dirty_ = true;
    // The follower has heard of a change not read since.
    mutable bool followerTold_ = false;
    void* followerData_ = nullptr;
    vec3 localPosition_{0};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1};
    mutable mat4 world_{1};
    mutable quat worldRotation_{1, 0, 0, 0};
    static inline uint64_t s_globalVersion = 0;
};

}  // namespace platform
