#pragma once
#include <map>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/scene/World.h"

namespace platform {

// The 2D triggers of a world. Every physics step it finds the overlapping pairs of enabled
// 2D colliders and reports what changed: exits first, then entries, each ordered by the
// creation order of the two colliders (the older one's components hear first). Callbacks
// reach the components of the collider's object and, if different, of its body's object.
// A collider disabled or destroyed while inside a trigger reports the exit at once.
class Physics2DWorld : public WorldSystem {
public:
    ~Physics2DWorld() override;
    int Order() const override { return -99; }
    void FixedStep(float dt) override;

    // Every enabled 2D collider containing the point, in creation order.
    std::vector<Collider2D*> OverlapPoint(const vec2& point) const;
    size_t ColliderCount() const { return colliders_.size(); }

    void Register(Collider2D* c);
    void Unregister(Collider2D* c, bool reportExits);

private:
    // Each side hears the exit only if it heard the entry.
    struct Pair {
        Collider2D* lo;
        Collider2D* hi;
        bool heardLo = false;
        bool heardHi = false;
    };
    void Deliver(Collider2D* self, Collider2D* other, bool enter);
    void SendExit(const Pair& p);
    std::map<uint64_t, Collider2D*> colliders_;
    std::map<std::pair<uint64_t, uint64_t>, Pair> pairs_;
};

}  // namespace platform
