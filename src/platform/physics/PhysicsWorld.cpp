#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

// Debian's Bullet is built with single-precision btScalar; BT_USE_DOUBLE_PRECISION must stay
// undefined here (a mismatch fails to link: the shape constructors take btScalar).
#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collision.h"
#include "platform/physics/internal/Geometry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Pool.h"

static_assert(sizeof(btScalar) == sizeof(float), "Bullet is expected in single precision");

namespace platform {

namespace {

// A solid pair counts as touching within this distance (a resting body hovers about 0).
constexpr float kContactDistance = 0.01f;
// A trigger pair counts as touching when the volumes overlap.
constexpr float kTriggerDistance = 0.f;
constexpr float kMinMass = 1e-4f;
// The broadphase group of colliders without a body (Bullet's own "static" bit).
constexpr int kBodilessGroup = btBroadphaseProxy::StaticFilter;

btVector3 Bt(const vec3& v) {
    return {v.x, v.y, v.z};
}
vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(const quat& q) {
    return {q.x, q.y, q.z, q.w};
}
quat Glm(const btQuaternion& q) {
    return quat(q.w(), q.x(), q.y(), q.z());
}
btTransform BtTransform(const vec3& p, const quat& q) {
    return btTransform(Bt(q), Bt(p));
}

// The Bullet volume of a world-space shape, as its dimensions.
vec4 ShapeDims(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return {s.halfExtents, 0};
        case ColliderShape::Kind::Sphere:
            return {s.radius, 0, 0, 1};
        case ColliderShape::Kind::Capsule:
            return {s.radius, s.halfSegment, static_cast<float>(s.axis), 2};
    }
    return {};
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(Bt(s.halfExtents));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule: {
            const float h = 2 * s.halfSegment;
            if (h < 1e-6f) return std::make_unique<btSphereShape>(s.radius);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, h);
            return std::make_unique<btCapsuleShape>(s.radius, h);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Child placements are recomputed from transforms whenever a body moves; rounding noise must
// not count as a change (a changed compound drops its contact points).
bool SameTransform(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(a.getRotation().dot(b.getRotation())) > 1.f - 1e-7f;
}

}  // namespace

struct ObjectTag {
    ColliderState* collider = nullptr;  // a collider's own Bullet object
    BodyState* body = nullptr;          // a body's compound object
};

// Bullet's world with its pass over bounds limited to what can have moved (see
// PhysicsWorld::Impl::Moved); Bullet would go over every object at every step.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    PhysicsWorld::Impl* impl = nullptr;
    void updateAabbs() override;
    // Kinematic bodies note where they were (for their speed); Bullet would look at every
    // object to find them.
    void saveKinematicState(btScalar timeStep) override;
    // After a step: the bounds of the bodies (what the step moved), then the contacts of the
    // broadphase's pairs at the new placement. A body whose bounds leave their margin finds
    // its new pairs as they are set, so the broadphase need not be gone over again.
    void ContactsAfterStep();

private:
    void UpdateBodyBounds();
};

// The physics' side of one transform it follows: the body and the colliders on that object.
// A move of the transform puts the entry on the list of what to sync (the transform keeps
// the entry's address as its follower's word, so hearing touches nothing but the list).
struct FollowEntry {
    RAILSHOT_POOLED_ALLOCATION
    Transform* transform = nullptr;
    BodyState* body = nullptr;
    std::vector<ColliderState*> colliders;
    uint64_t syncedIn = 0;  // the last sync pass that took it (an entry may be listed twice)
    bool retired = false;   // nothing left to follow; freed once off the list
};

// Hears the moves of every transform the physics follows.
struct MoveListener final : TransformFollower {
    explicit MoveListener(std::vector<FollowEntry*>* list) : moved(list) {}
    std::vector<FollowEntry*>* moved;
    void TransformMoved(Transform& t) override {
        moved->push_back(static_cast<FollowEntry*>(t.FollowerData()));
    }
};

struct ColliderState {
    RAILSHOT_POOLED_ALLOCATION
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // its object's (never changes)
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    uint64_t serial = 0;
    BodyState* body = nullptr;  // the enabled body it belongs to
    bool trigger = false;
    vec4 params{0};
    vec3 centerField{0};
    ColliderShape shape;  // world space, as of the last sync
    vec4 dims{0};         // what btShape was built for
    std::unique_ptr<btCollisionShape> btShape;
    // Its own Bullet object (static colliders, and every trigger); null for the solid colliders
    // of a body, which are children of the body's compound.
    std::unique_ptr<btCollisionObject> object;
    btTransform childLocal = btTransform::getIdentity();
    ObjectTag tag;
    uint32_t version = ~0u;
    const Transform* parent = nullptr;
    bool dead = false;
    bool queuedFresh = false;  // on the list of colliders whose fields are read again
    bool moving = false;       // a collider without a body that moved lately (Impl::Moved)
    bool boundsStale = false;  // moved within a step: Bullet's pass takes its new bounds
    // Moved between steps: `shape` is where it is, Bullet's object still where it was; the
    // next step's pass over bounds places it.
    bool placementStale = false;
    // Moved out of its broadphase entry between steps: the queries test it themselves (from
    // Impl::strays) until the next step's pass updates the entry.
    bool stray = false;
    uint64_t movedAtStep = 0;
    size_t index = 0;  // in Impl::colliders
    FollowEntry* follow = nullptr;
    vec3 sweepFrom{0};  // a trigger on a dynamic body: where it was before the step
};

struct BodyState {
    RAILSHOT_POOLED_ALLOCATION
    Rigidbody* rb = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> children;  // in compound order
    std::vector<ColliderState*> members;   // every collider that belongs to it, triggers too
    ObjectTag tag;
    size_t index = 0;  // in Impl::bodies
    FollowEntry* follow = nullptr;
    uint32_t version = ~0u;
    bool inWorld = false;
    bool dynamic = false;  // the mode Bullet has now
    float mass = -1;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
};

namespace {

bool NeedPair(const ObjectTag& a, const ObjectTag& b) {
    BodyState* ba = a.body ? a.body : a.collider->body;
    BodyState* bb = b.body ? b.body : b.collider->body;
    if (!ba && !bb) return false;  // two static colliders never interact
    if (ba == bb) return false;    // colliders of one body do not touch each other
    if ((a.body && a.body->children.empty()) || (b.body && b.body->children.empty())) return false;
    const bool aSolid = a.body || !a.collider->trigger;
    const bool bSolid = b.body || !b.collider->trigger;
    if (aSolid && bSolid) return (ba && ba->dynamic) || (bb && bb->dynamic);
    return true;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (p0->m_collisionFilterGroup == kBodilessGroup &&
            p1->m_collisionFilterGroup == kBodilessGroup)
            return false;
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* t0 = static_cast<ObjectTag*>(o0->getUserPointer());
        auto* t1 = static_cast<ObjectTag*>(o1->getUserPointer());
        if (!t0 || !t1) return false;
        return NeedPair(*t0, *t1);
    }
};

using PairKey = std::pair<uint64_t, uint64_t>;

// A touching trigger pair; each side hears the exit only if it heard the entry.
struct TriggerPair {
    PairKey key;
    ColliderState* lo = nullptr;
    ColliderState* hi = nullptr;
    bool heardLo = false;
    bool heardHi = false;
};

bool KeyLess(const TriggerPair& a, const TriggerPair& b) {
    return a.key < b.key;
}

struct ContactInfo {
    PairKey key;
    ColliderState* lo = nullptr;
    ColliderState* hi = nullptr;
    float distance = 0;
    vec3 point{0};
    vec3 normalToLo{0};  // from hi's surface towards lo
};

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld* o) : owner(o) {
        world.setGravity(btVector3(0, 0, 0));  // gravity is applied by FixedStep
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.getDispatchInfo().m_useContinuous = true;
        world.impl = this;
        // A moving volume's broadphase entry reaches ahead of it, in the way it moves, by
        // twice its half size: walking and running enemies leave their entry (a tree update
        // and a search for new pairs) every few steps instead of every one.
        broadphase.setVelocityPrediction(2.f);
    }
    ~Impl() {
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->body.get());
            b->rb->state_ = nullptr;
            b->rb->world_ = nullptr;
        }
        for (auto& c : colliders) {
            if (c->object) world.removeCollisionObject(c->object.get());
            c->collider->state_ = nullptr;
            c->collider->world_ = nullptr;
        }
        for (auto& [t, e] : follows) e->transform->SetFollower(nullptr);
    }

    PhysicsWorld* owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    // Owned states, in no particular order (a removal moves the last one into the gap).
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    // The transforms followed, and those that moved since the last sync.
    std::unordered_map<const Transform*, std::unique_ptr<FollowEntry>> follows;
    std::vector<FollowEntry*> moved, movedNow;
    MoveListener listener{&moved};
    uint64_t syncPass = 0;
    std::vector<std::unique_ptr<FollowEntry>> retiredFollows;
    // Touching pairs, sorted by key (the two serials, lower first).
    std::vector<TriggerPair> triggerPairs;
    std::vector<PairKey> contactPairs;
    // Colliders whose fields are read again at the next sync (new ones, ShapeChanged()).
    std::vector<ColliderState*> fresh, freshNow;
    std::vector<ColliderState*> moving;  // colliders without a body that moved lately
    std::vector<ColliderState*> strays;  // see ColliderState::stray
    uint64_t steps = 0;
    bool stepping = false;  // inside Step, where Bullet's own pass updates the bounds
    // What one step finds, kept to reuse the memory.
    std::vector<TriggerPair> triggersNow, triggerExits, triggerEnters;
    std::vector<ContactInfo> contactsNow, newContacts;
    std::vector<PairKey> contactKeysNow;
    int dispatching = 0;
    std::vector<std::unique_ptr<ColliderState>> deadColliders;
    std::vector<std::unique_ptr<BodyState>> deadBodies;
    bool warnedMass = false;

    // ------------------------------------------------------------ membership

    BodyState* FindBody(const Collider* c) const {
        for (const Transform* t = &c->transform(); t; t = t->Parent()) {
            for (auto& comp : t->GetObject()->Components()) {
                auto* rb = ComponentCast<Rigidbody>(comp.get());
                if (rb && rb->state_) return rb->state_;
            }
        }
        return nullptr;
    }

    void ComputeChildLocal(ColliderState& cs, const BodyState& b) {
        const Transform& bt = b.rb->transform();
        const quat inv = glm::conjugate(bt.Rotation());
        cs.childLocal = BtTransform(inv * (cs.shape.centre - bt.Position()),
                                    glm::normalize(inv * cs.shape.rotation));
    }

    // Builds the Bullet volume for the collider's current fields and placement.
    // Reads the collider's fields, then places the volume.
    void RefreshShape(ColliderState& cs) {
        Collider* c = cs.collider;
        cs.trigger = c->isTrigger;
        cs.params = c->ShapeParams();
        cs.centerField = c->center;
        RefreshPlacement(cs);
    }

    // The volume for the fields as last read, where the transform is now (the collider
    // itself is not looked at).
    void RefreshPlacement(ColliderState& cs) {
        const Transform& t = *cs.transform;
        cs.version = t.Version();
        cs.parent = t.Parent();
        cs.shape = ShapeInWorld(cs.kind, cs.params, cs.centerField, t);
        const vec4 dims = ShapeDims(cs.shape);
        if (!cs.btShape || dims != cs.dims) {
            cs.btShape = MakeShape(cs.shape);
            cs.btShape->setUserPointer(&cs);
            cs.dims = dims;
        }
    }

    // Puts the collider into Bullet: as a child of its body's compound, or as its own object.
    void Place(ColliderState& cs) {
        if (cs.body && !cs.trigger) {
            ComputeChildLocal(cs, *cs.body);
            cs.body->children.push_back(&cs);
            RebuildBody(*cs.body);
            return;
        }
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(cs.btShape.get());
        obj->setUserPointer(&cs.tag);
        int flags = 0;
        if (cs.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |=
            cs.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        obj->setCollisionFlags(flags);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        obj->setWorldTransform(BtTransform(cs.shape.centre, cs.shape.rotation));
        cs.object = std::move(obj);
        AddObject(cs);
    }

    // A collider without a body joins Bullet's broadphase in a group of its own: two of them
    // never make a pair (see NeedPair), which the pair filter then tells from the entries alone.
    void AddObject(ColliderState& cs) {
        world.addCollisionObject(cs.object.get(),
                                 cs.body ? btBroadphaseProxy::DefaultFilter : kBodilessGroup,
                                 btBroadphaseProxy::AllFilter);
    }

    void Unplace(ColliderState& cs) {
        Unstray(cs);
        cs.placementStale = false;
        if (cs.object) {
            world.removeCollisionObject(cs.object.get());
            cs.object.reset();
            return;
        }
        if (cs.body) {
            auto& ch = cs.body->children;
            ch.erase(std::remove(ch.begin(), ch.end(), &cs), ch.end());
            RebuildBody(*cs.body);
        }
    }

    // A collider without a body that moves is on the list of moving ones while it keeps
    // moving: Bullet's pass over bounds (DynamicsWorld::updateAabbs, once a step) looks at
    // the bodies and at these only. The pass touches their broadphase entries, which keeps
    // them among the broadphase's moving ones (an entry left alone for two passes goes to
    // the resting tree, and coming back from there costs a full search). Two steps after it
    // stopped, a collider leaves the list.
    void Moved(ColliderState& cs) {
        cs.movedAtStep = steps;
        if (!cs.object) return;
        if (stepping) cs.boundsStale = true;
        if (cs.moving) return;
        cs.moving = true;
        moving.push_back(&cs);
    }

    void DropStill() {
        std::erase_if(moving, [&](ColliderState* cs) {
            if (steps - cs->movedAtStep < 2) return false;
            cs->moving = false;
            return true;
        });
    }

    // New bounds: at once for a query; within a step Bullet's own pass, which comes next,
    // computes them.
    void UpdateBounds(btCollisionObject& o) {
        if (!stepping) world.updateSingleAabb(&o);
    }

    // A query between steps needs each collider's current volume (`shape`) and an entry that
    // holds it, not Bullet's object to be up to date: the move is only noted, and the next
    // step's pass over bounds places the object and updates its entry (once, however many
    // queries came between). A collider whose volume left its entry is tested by the queries
    // themselves until then (a stray): updating the entry now would cost a tree update and a
    // search for new pairs at every query, and again at the step.
    void PlaceForQuery(ColliderState& cs) {
        cs.placementStale = true;
        cs.boundsStale = true;
        if (cs.stray) return;
        auto* proxy = static_cast<btDbvtProxy*>(cs.object->getBroadphaseHandle());
        if (proxy && proxy->leaf && proxy->leaf->volume.Contain(EntryBounds(cs))) return;
        cs.stray = true;
        strays.push_back(&cs);
    }

    void Unstray(ColliderState& cs) {
        if (!cs.stray) return;
        cs.stray = false;
        std::erase(strays, &cs);
    }

    // The bounds a collider's entry must hold, from the volume as the last sync worked it out
    // (what Bullet's own pass would ask of the shape object: its exact box, and the contact
    // margin).
    static btDbvtVolume EntryBounds(const ColliderState& cs) {
        vec3 mn, mx;
        geometry::Bounds(cs.shape, &mn, &mx);
        const vec3 margin(gContactBreakingThreshold);
        return btDbvtVolume::FromMM(Bt(mn - margin), Bt(mx + margin));
    }

    void SetBoundsFromShape(ColliderState& cs) {
        btBroadphaseProxy* proxy = cs.object->getBroadphaseHandle();
        if (!proxy) return;
        const btDbvtVolume b = EntryBounds(cs);
        broadphase.setAabb(proxy, b.Mins(), b.Maxs(), &dispatcher);
    }

    // The step's pass over bounds: Bullet's object where the collider is, and its entry.
    void PlaceStale(ColliderState& cs) {
        if (cs.placementStale) {
            cs.object->setWorldTransform(BtTransform(cs.shape.centre, cs.shape.rotation));
            cs.placementStale = false;
        }
        cs.stray = false;
    }

    void SetBody(ColliderState& cs, BodyState* body) {
        if (cs.body) std::erase(cs.body->members, &cs);
        cs.body = body;
        if (body) body->members.push_back(&cs);
    }

    void Reattach(ColliderState& cs, BodyState* body) {
        Unplace(cs);
        SetBody(cs, body);
        Place(cs);
    }

    // ------------------------------------------------------------ followed transforms

    FollowEntry& Follow(Transform& t) {
        std::unique_ptr<FollowEntry>& e = follows[&t];
        if (!e) {
            e = std::make_unique<FollowEntry>();
            e->transform = &t;
            t.SetFollower(&listener, e.get());
        }
        return *e;
    }

    // Stops following once neither a body nor a collider is left on the transform.
    void Unfollow(FollowEntry* e) {
        if (!e || e->body || !e->colliders.empty()) return;
        auto it = follows.find(e->transform);
        if (it == follows.end()) return;
        e->transform->SetFollower(nullptr);
        e->retired = true;
        // It may still be on the list of moves: it is freed after the next sync.
        retiredFollows.push_back(std::move(it->second));
        follows.erase(it);
    }

    void QueueFresh(ColliderState& cs) {
        if (cs.queuedFresh) return;
        cs.queuedFresh = true;
        fresh.push_back(&cs);
    }

    void ApplyMass(BodyState& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        b.dynamic = rb.IsDynamic();
        b.mass = rb.mass;
        b.constraints = rb.constraints;
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (!b.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        if (b.dynamic) {
            float m = rb.mass;
            if (!(m >= kMinMass)) {
                if (!warnedMass)
                    Log::Warning("Rigidbody mass must be positive (" + rb.GetObject()->Path() +
                                 "); using " + std::to_string(kMinMass));
                warnedMass = true;
                m = kMinMass;
            }
            btVector3 inertia(0, 0, 0);
            if (!b.children.empty())
                b.compound->calculateLocalInertia(m, inertia);
            else
                inertia = btVector3(1, 1, 1) * (0.1f * m);
            body.setMassProps(m, inertia);
        } else {
            body.setMassProps(0, btVector3(0, 0, 0));
        }
        body.updateInertiaTensor();
        const auto c = rb.constraints;
        body.setLinearFactor(
            btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                      HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                      HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        body.setAngularFactor(
            btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                      HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                      HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        // Fast small bodies (thrown sticks, door panels) sweep so they do not pass through
        // thin walls.
        float ccd = 0;
        if (b.dynamic && !b.children.empty()) {
            btVector3 mn, mx;
            b.compound->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 ext = (mx - mn) * 0.5f;
            ccd = std::min({ext.x(), ext.y(), ext.z()});
        }
        body.setCcdMotionThreshold(ccd);
        body.setCcdSweptSphereRadius(ccd * 0.8f);
        body.setInterpolationWorldTransform(body.getWorldTransform());
    }

    void RebuildBody(BodyState& b) {
        if (b.inWorld) world.removeRigidBody(b.body.get());
        auto compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (ColliderState* cs : b.children)
            compound->addChildShape(cs->childLocal, cs->btShape.get());
        b.body->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        ApplyMass(b);
        world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
        b.inWorld = true;
    }

    // Mode, mass or constraints changed: Bullet takes the body out and in again, so that its
    // pairs are filtered anew.
    void Remode(BodyState& b) {
        if (b.inWorld) world.removeRigidBody(b.body.get());
        ApplyMass(b);
        world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
        b.inWorld = true;
    }

    // ------------------------------------------------------------ placement sync
    //
    // Only what changed is looked at: the bodies and colliders of transforms that moved (the
    // physics follows their transforms), and colliders whose fields are to be read again.

    void SyncBody(BodyState& b) {
        const Transform& t = b.rb->transform();
        if (t.Version() == b.version) return;
        b.version = t.Version();
        const btTransform tr = BtTransform(t.Position(), t.Rotation());
        b.body->setWorldTransform(tr);
        // A dynamic body put somewhere by code jumps there; a kinematic one keeps its
        // previous step's placement so Bullet knows how fast it moves.
        if (b.dynamic) b.body->setInterpolationWorldTransform(tr);
        if (b.inWorld) UpdateBounds(*b.body);
    }

    // Mode, mass or constraints changed since the last step: Bullet takes the body anew.
    void RemodeIfChanged(BodyState& b) {
        if (b.rb->IsDynamic() != b.dynamic || b.rb->mass != b.mass ||
            b.rb->constraints != b.constraints)
            Remode(b);
    }

    // Takes the collider's placement (and, with `fields`, its trigger flag and shape fields).
    void SyncCollider(ColliderState& cs, bool fields) {
        const Transform& t = *cs.transform;
        if (t.Parent() != cs.parent) {
            cs.parent = t.Parent();
            BodyState* nb = FindBody(cs.collider);
            if (nb != cs.body) {
                RefreshShape(cs);
                Reattach(cs, nb);
                return;
            }
        }
        bool reread = false;
        if (fields) {
            const Collider* c = cs.collider;
            if (c->isTrigger != cs.trigger) {
                Unplace(cs);
                RefreshShape(cs);
                Place(cs);
                return;
            }
            reread = c->ShapeParams() != cs.params || c->center != cs.centerField;
        }
        if (!reread && t.Version() == cs.version) return;
        const vec4 oldDims = cs.dims;
        btCollisionShape* oldShape = cs.btShape.get();
        if (reread)
            RefreshShape(cs);
        else
            RefreshPlacement(cs);
        const bool rebuilt = cs.btShape.get() != oldShape || cs.dims != oldDims;
        if (cs.object) {
            if (rebuilt) {
                Unstray(cs);
                cs.placementStale = false;
                world.removeCollisionObject(cs.object.get());
                cs.object->setCollisionShape(cs.btShape.get());
                cs.object->setWorldTransform(BtTransform(cs.shape.centre, cs.shape.rotation));
                AddObject(cs);
            } else if (cs.body) {
                cs.object->setWorldTransform(BtTransform(cs.shape.centre, cs.shape.rotation));
                UpdateBounds(*cs.object);
            } else if (stepping) {
                cs.object->setWorldTransform(BtTransform(cs.shape.centre, cs.shape.rotation));
                cs.placementStale = false;
                Moved(cs);
            } else {
                PlaceForQuery(cs);
                Moved(cs);
            }
            return;
        }
        if (!cs.body) return;
        const btTransform old = cs.childLocal;
        ComputeChildLocal(cs, *cs.body);
        if (rebuilt) {
            RebuildBody(*cs.body);
            return;
        }
        if (SameTransform(old, cs.childLocal)) return;
        auto& ch = cs.body->children;
        const auto it = std::find(ch.begin(), ch.end(), &cs);
        if (it == ch.end()) return;
        cs.body->compound->updateChildTransform(static_cast<int>(it - ch.begin()), cs.childLocal,
                                                true);
        if (cs.body->inWorld) UpdateBounds(*cs.body->body);
    }

    // Brings Bullet up to date with what moved or changed since the last look.
    void SyncChanged() {
        while (!fresh.empty() || !moved.empty()) {
            freshNow.swap(fresh);
            for (ColliderState* cs : freshNow) {
                cs->queuedFresh = false;
                SyncCollider(*cs, true);
            }
            freshNow.clear();
            movedNow.swap(moved);
            ++syncPass;
            const size_t n = movedNow.size();
            for (size_t k = 0; k < n; ++k) {
                // The entries, their colliders and their transforms lie apart in memory:
                // each is asked for a few entries ahead, so that the loop does not wait on
                // them one by one.
                if (k + 8 < n) __builtin_prefetch(movedNow[k + 8]);
                if (k + 4 < n) {
                    const FollowEntry* ahead = movedNow[k + 4];
                    __builtin_prefetch(ahead->transform);
                    if (!ahead->colliders.empty()) __builtin_prefetch(ahead->colliders.data());
                }
                if (k + 2 < n) {
                    const FollowEntry* ahead = movedNow[k + 2];
                    if (!ahead->colliders.empty()) __builtin_prefetch(ahead->colliders[0]);
                }
                if (k + 1 < n) {
                    const FollowEntry* ahead = movedNow[k + 1];
                    if (!ahead->colliders.empty() && ahead->colliders[0]->object)
                        __builtin_prefetch(ahead->colliders[0]->object.get());
                }
                FollowEntry* e = movedNow[k];
                if (e->retired || e->syncedIn == syncPass) continue;
                e->syncedIn = syncPass;
                // Read now, so that the transform's next change is heard.
                e->transform->LocalToWorldMatrix();
                if (e->body) SyncBody(*e->body);
                for (size_t i = 0; i < e->colliders.size(); ++i)
                    SyncCollider(*e->colliders[i], false);
            }
            movedNow.clear();
        }
        retiredFollows.clear();
    }

    // ------------------------------------------------------------ step

    void Step(float dt) {
        stepping = true;
        SyncChanged();
        for (auto& b : bodies) RemodeIfChanged(*b);
        const vec3 g = owner->gravity_;
        for (auto& b : bodies) {
            if (!b->dynamic) continue;
            Rigidbody& rb = *b->rb;
            vec3 v = rb.velocity_;
            if (rb.useGravity) v = v + g * dt;
            if (rb.acceleration_ != vec3(0)) v = v + rb.acceleration_ * dt;
            v = v * Physics::DragFactor(rb.drag, dt);
            vec3 w = rb.angularVelocity_ * Physics::DragFactor(rb.angularDrag, dt);
            Freeze(rb.constraints, v, w);
            b->body->setLinearVelocity(Bt(v));
            b->body->setAngularVelocity(Bt(w));
            for (ColliderState* c : b->members)
                if (c->trigger) c->sweepFrom = c->shape.centre;
        }
        world.stepSimulation(dt, 0, dt);
        for (auto& b : bodies) {
            Rigidbody& rb = *b->rb;
            rb.acceleration_ = vec3(0);
            if (!b->dynamic) continue;
            vec3 v = Glm(b->body->getLinearVelocity());
            vec3 w = Glm(b->body->getAngularVelocity());
            Freeze(rb.constraints, v, w);
            rb.velocity_ = v;
            rb.angularVelocity_ = w;
            const btTransform& tr = b->body->getWorldTransform();
            Transform& t = rb.transform();
            if (HasConstraint(rb.constraints, RigidbodyConstraints::FreezeRotation))
                t.SetPosition(Glm(tr.getOrigin()));
            else
                t.SetPositionAndRotation(Glm(tr.getOrigin()), Glm(tr.getRotation()));
            b->version = t.Version();
        }
        // Colliders that moved with their bodies, then the touching pairs at the new placement.
        SyncChanged();
        world.ContactsAfterStep();
        stepping = false;
        GatherAndDispatch();
        ++steps;
        DropStill();
    }

    static void Freeze(RigidbodyConstraints c, vec3& v, vec3& w) {
        using RC = RigidbodyConstraints;
        if (HasConstraint(c, RC::FreezePositionX)) v.x = 0;
        if (HasConstraint(c, RC::FreezePositionY)) v.y = 0;
        if (HasConstraint(c, RC::FreezePositionZ)) v.z = 0;
        if (HasConstraint(c, RC::FreezeRotationX)) w.x = 0;
        if (HasConstraint(c, RC::FreezeRotationY)) w.y = 0;
        if (HasConstraint(c, RC::FreezeRotationZ)) w.z = 0;
    }

    ColliderState* Resolve(const btCollisionObject* o, int index) const {
        auto* tag = static_cast<ObjectTag*>(o->getUserPointer());
        if (!tag) return nullptr;
        if (tag->collider) return tag->collider;
        if (!tag->body) return nullptr;
        const auto& ch = tag->body->children;
        if (index >= 0 && index < static_cast<int>(ch.size()))
            return ch[static_cast<size_t>(index)];
        return ch.size() == 1 ? ch[0] : nullptr;
    }

    static bool IsDynamic(const ColliderState& c) { return c.body && c.body->dynamic; }

    static PairKey KeyOf(const ColliderState& a, const ColliderState& b) {
        return a.serial < b.serial ? PairKey{a.serial, b.serial} : PairKey{b.serial, a.serial};
    }

    void AddTouch(std::vector<TriggerPair>& out, ColliderState& a, ColliderState& b) {
        const bool aLo = a.serial < b.serial;
        out.push_back({KeyOf(a, b), aLo ? &a : &b, aLo ? &b : &a});
    }

    // A small fast trigger (a projectile) can move further in one step than the thickness of
    // what it flies through; the volume it swept counts as touched in that step.
    void SweepFastTriggers(std::vector<TriggerPair>& touching) {
        for (auto& body : bodies) {
            if (!body->dynamic) continue;
            for (ColliderState* member : body->members) {
                ColliderState& cs = *member;
                if (!cs.trigger) continue;
                const float r = geometry::BoundingRadius(cs.shape);
                const vec3 a = cs.sweepFrom;
                const vec3 b = cs.shape.centre;
                if (glm::length(b - a) <= r) continue;  // the overlap test at the end sees it all
                auto test = [&](ColliderState& other) {
                    if (&other == &cs || other.body == cs.body) return;
                    if (geometry::SweptSphereTouches(other.shape, a, b, r))
                        AddTouch(touching, cs, other);
                };
                AabbCallback<decltype(test)> cb(test);
                broadphase.aabbTest(Bt(glm::min(a, b) - vec3(r)), Bt(glm::max(a, b) + vec3(r)), cb);
            }
        }
    }

    TriggerPair* FindTriggerPair(const PairKey& k) {
        auto it =
            std::lower_bound(triggerPairs.begin(), triggerPairs.end(), k,
                             [](const TriggerPair& p, const PairKey& key) { return p.key < key; });
        return it != triggerPairs.end() && it->key == k ? &*it : nullptr;
    }

    bool HasContactPair(const PairKey& k) const {
        return std::binary_search(contactPairs.begin(), contactPairs.end(), k);
    }

    void GatherAndDispatch() {
        triggersNow.clear();
        contactsNow.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                ColliderState* a = Resolve(m->getBody0(), p.m_index0);
                ColliderState* b = Resolve(m->getBody1(), p.m_index1);
                if (!a || !b || a == b) continue;
                const float d = p.getDistance();
                if (a->trigger || b->trigger) {
                    if (d > kTriggerDistance) continue;
                    if (!a->body && !b->body) continue;
                    AddTouch(triggersNow, *a, *b);
                    continue;
                }
                if (d > kContactDistance || (!IsDynamic(*a) && !IsDynamic(*b))) continue;
                // The manifold's normal points from body 1 towards body 0.
                const bool aLo = a->serial < b->serial;
                const vec3 n01 = Glm(p.m_normalWorldOnB);
                ContactInfo ci;
                ci.key = KeyOf(*a, *b);
                ci.lo = aLo ? a : b;
                ci.hi = aLo ? b : a;
                ci.distance = d;
                ci.point = (Glm(p.getPositionWorldOnA()) + Glm(p.getPositionWorldOnB())) * 0.5f;
                ci.normalToLo = aLo ? n01 : -n01;
                contactsNow.push_back(ci);
            }
        }

        SweepFastTriggers(triggersNow);
        std::sort(triggersNow.begin(), triggersNow.end(), KeyLess);
        triggersNow.erase(
            std::unique(triggersNow.begin(), triggersNow.end(),
                        [](const TriggerPair& a, const TriggerPair& b) { return a.key == b.key; }),
            triggersNow.end());
        // Per pair the nearest contact point counts (the first found of equally near ones).
        std::stable_sort(contactsNow.begin(), contactsNow.end(),
                         [](const ContactInfo& a, const ContactInfo& b) { return a.key < b.key; });
        {
            size_t w = 0;
            for (size_t r = 0; r < contactsNow.size(); ++r) {
                if (w > 0 && contactsNow[w - 1].key == contactsNow[r].key) {
                    if (contactsNow[r].distance < contactsNow[w - 1].distance)
                        contactsNow[w - 1] = contactsNow[r];
                    continue;
                }
                contactsNow[w++] = contactsNow[r];
            }
            contactsNow.resize(w);
        }

        // Pairs that ended and pairs that began, both in key order.
        triggerExits.clear();
        triggerEnters.clear();
        {
            std::vector<TriggerPair> kept;
            kept.reserve(triggersNow.size());
            size_t i = 0, j = 0;
            while (i < triggerPairs.size() || j < triggersNow.size()) {
                if (j == triggersNow.size() ||
                    (i < triggerPairs.size() && triggerPairs[i].key < triggersNow[j].key)) {
                    triggerExits.push_back(triggerPairs[i++]);
                } else if (i == triggerPairs.size() || triggersNow[j].key < triggerPairs[i].key) {
                    kept.push_back(triggersNow[j]);
                    triggerEnters.push_back(triggersNow[j++]);
                } else {
                    kept.push_back(triggerPairs[i++]);
                    ++j;
                }
            }
            triggerPairs.swap(kept);
        }
        newContacts.clear();
        contactKeysNow.clear();
        for (const ContactInfo& ci : contactsNow) {
            contactKeysNow.push_back(ci.key);
            if (!HasContactPair(ci.key)) newContacts.push_back(ci);
        }
        contactPairs.swap(contactKeysNow);

        ++dispatching;
        for (const TriggerPair& p : triggerExits) SendExit(p);
        for (const TriggerPair& enter : triggerEnters) {
            // Either side's callbacks may end the pair (by disabling a collider): the other
            // side then hears neither the entry nor the exit.
            TriggerPair* p = FindTriggerPair(enter.key);
            if (!p || p->heardLo) continue;
            p->heardLo = true;
            ColliderState* lo = p->lo;
            ColliderState* hi = p->hi;
            Deliver(*lo, *hi, true);
            p = FindTriggerPair(enter.key);
            if (!p) continue;
            p->heardHi = true;
            Deliver(*hi, *lo, true);
        }
        for (const ContactInfo& ci : newContacts) {
            if (ci.lo->dead || ci.hi->dead) continue;
            if (!HasContactPair(ci.key)) continue;
            SendCollision(ci);
        }
        if (--dispatching == 0) {
            deadColliders.clear();
            deadBodies.clear();
        }
    }

    // ------------------------------------------------------------ callbacks

    // The components that hear about a collider: those of its object and, when the body sits
    // on another object, those of the body's object.
    std::vector<Component*> Listeners(const ColliderState& cs) const {
        std::vector<Component*> out;
        Object* o = cs.collider->GetObject();
        auto add = [&](Object* obj) {
            if (!obj || obj->IsDestroying()) return;
            for (auto& c : obj->Components()) out.push_back(c.get());
        };
        add(o);
        if (cs.body && cs.body->rb->GetObject() != o) add(cs.body->rb->GetObject());
        return out;
    }

    void Deliver(ColliderState& self, ColliderState& other, bool enter) {
        for (Component* c : Listeners(self)) {
            if (!c->IsActiveAndEnabled()) continue;
            if (enter)
                c->OnTriggerEnter(other.collider);
            else
                c->OnTriggerExit(other.collider);
        }
    }

    void SendExit(const TriggerPair& p) {
        if (p.heardLo) Deliver(*p.lo, *p.hi, false);
        if (p.heardHi) Deliver(*p.hi, *p.lo, false);
    }

    void SendCollision(const ContactInfo& ci) {
        auto deliver = [&](ColliderState& self, ColliderState& other, const vec3& normal) {
            Collision col;
            col.collider = other.collider;
            col.rigidbody = other.body ? other.body->rb : nullptr;
            col.point = ci.point;
            col.normal = normal;
            for (Component* c : Listeners(self))
                if (c->IsActiveAndEnabled()) c->OnCollisionEnter(col);
        };
        deliver(*ci.lo, *ci.hi, ci.normalToLo);
        if (ci.lo->dead || ci.hi->dead) return;
        deliver(*ci.hi, *ci.lo, -ci.normalToLo);
    }

    void DropContacts(ColliderState& cs) {
        std::erase_if(contactPairs, [&](const PairKey& k) {
            return k.first == cs.serial || k.second == cs.serial;
        });
    }

    // ------------------------------------------------------------ registration

    void Add(Collider* c) {
        auto owned = std::make_unique<ColliderState>();
        ColliderState& cs = *owned;
        cs.collider = c;
        cs.transform = &c->transform();
        cs.kind = c->ShapeKind();
        cs.serial = c->Serial();
        cs.tag.collider = &cs;
        cs.index = colliders.size();
        c->state_ = &cs;
        c->world_ = owner;
        colliders.push_back(std::move(owned));
        SetBody(cs, FindBody(c));
        RefreshShape(cs);
        Place(cs);
        cs.follow = &Follow(c->transform());
        cs.follow->colliders.push_back(&cs);
        // Fields set right after the collider was enabled count from the next look on.
        QueueFresh(cs);
    }

    std::unique_ptr<ColliderState> TakeOut(ColliderState& cs) {
        const size_t i = cs.index;
        std::unique_ptr<ColliderState> owned = std::move(colliders[i]);
        if (i + 1 != colliders.size()) {
            colliders[i] = std::move(colliders.back());
            colliders[i]->index = i;
        }
        colliders.pop_back();
        return owned;
    }

    void Remove(Collider* c, bool reportExits) {
        ColliderState* cs = c->state_;
        if (!cs) return;
        c->state_ = nullptr;
        c->world_ = nullptr;
        std::unique_ptr<ColliderState> owned = TakeOut(*cs);
        cs->dead = true;
        Unplace(*cs);
        SetBody(*cs, nullptr);
        if (cs->queuedFresh) std::erase(fresh, cs);
        std::erase(moving, cs);
        if (FollowEntry* e = cs->follow) {
            std::erase(e->colliders, cs);
            cs->follow = nullptr;
            Unfollow(e);
        }
        DropContacts(*cs);
        std::vector<TriggerPair> exits;
        std::erase_if(triggerPairs, [&](const TriggerPair& p) {
            if (p.lo != cs && p.hi != cs) return false;
            exits.push_back(p);
            return true;
        });
        // The exits are told now, while the collider still exists.
        ++dispatching;
        if (reportExits)
            for (const TriggerPair& p : exits) SendExit(p);
        deadColliders.push_back(std::move(owned));
        if (--dispatching == 0) {
            deadColliders.clear();
            deadBodies.clear();
        }
    }

    void Add(Rigidbody* rb) {
        auto owned = std::make_unique<BodyState>();
        BodyState& b = *owned;
        b.rb = rb;
        b.serial = rb->Serial();
        b.tag.body = &b;
        b.index = bodies.size();
        b.compound = std::make_unique<btCompoundShape>(true, 0);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        info.m_linearSleepingThreshold = 0;
        info.m_angularSleepingThreshold = 0;
        info.m_friction = 0.6f;
        info.m_restitution = 0;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.tag);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
        Transform& t = rb->transform();
        const btTransform tr = BtTransform(t.Position(), t.Rotation());
        b.version = t.Version();
        b.body->setWorldTransform(tr);
        b.body->setInterpolationWorldTransform(tr);
        rb->state_ = &b;
        rb->world_ = owner;
        bodies.push_back(std::move(owned));
        b.follow = &Follow(t);
        b.follow->body = &b;
        b.dynamic = rb->IsDynamic();
        RebuildBody(b);
        // Colliders already in the world below this object now belong to the body.
        for (Collider* c : rb->GetObject()->GetComponentsInChildren<Collider>()) {
            ColliderState* cs = c->state_;
            if (!cs || cs->body == &b) continue;
            if (FindBody(c) == &b) Reattach(*cs, &b);
        }
    }

    void Remove(Rigidbody* rb) {
        BodyState* b = rb->state_;
        if (!b) return;
        rb->state_ = nullptr;
        rb->world_ = nullptr;
        const size_t i = b->index;
        std::unique_ptr<BodyState> owned = std::move(bodies[i]);
        if (i + 1 != bodies.size()) {
            bodies[i] = std::move(bodies.back());
            bodies[i]->index = i;
        }
        bodies.pop_back();
        if (FollowEntry* e = b->follow) {
            e->body = nullptr;
            b->follow = nullptr;
            Unfollow(e);
        }
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->inWorld = false;
        b->children.clear();
        // Its colliders go back to the world on their own (or to a body further up), in the
        // order they were made.
        std::vector<ColliderState*> members;
        members.swap(b->members);
        std::sort(
            members.begin(), members.end(),
            [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
        for (ColliderState* cs : members) {
            if (cs->object) {
                world.removeCollisionObject(cs->object.get());
                cs->object.reset();
            }
            cs->body = nullptr;
            SetBody(*cs, FindBody(cs->collider));
            Place(*cs);
        }
        if (dispatching) deadBodies.push_back(std::move(owned));
    }

    // ------------------------------------------------------------ queries

    // How far a ray from origin need go to pass everything: the broadphase's bounds, and the
    // strays outside their entries.
    float FarLimit(const vec3& origin) const {
        btVector3 mn, mx;
        broadphase.getBroadphaseAabb(mn, mx);
        const vec3 c = Glm((mn + mx) * 0.5f);
        const float r = glm::length(Glm(mx - mn)) * 0.5f;
        float far = glm::length(origin - c) + r + 1.f;
        for (const ColliderState* cs : strays)
            far = std::max(far, glm::length(origin - cs->shape.centre) +
                                    geometry::BoundingRadius(cs->shape) + 1.f);
        return far;
    }

    // The colliders of one broadphase entry: its own collider, or a body's solid ones. A
    // stray's entry is where it was: the queries test the strays themselves (TestStrays).
    template <class F>
    static void VisitEntry(const btBroadphaseProxy* proxy, F& fn) {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag) return;
        if (tag->collider) {
            if (!tag->collider->stray) fn(*tag->collider);
        } else if (tag->body) {
            for (ColliderState* cs : tag->body->children) fn(*cs);
        }
    }

    template <class F>
    void TestStrays(F& fn) {
        for (ColliderState* cs : strays) fn(*cs);
    }

    template <class F>
    struct RayCallback : btBroadphaseRayCallback {
        F& fn;
        explicit RayCallback(F& f) : fn(f) {}
        bool process(const btBroadphaseProxy* proxy) override {
            VisitEntry(proxy, fn);
            return true;
        }
    };

    template <class F>
    struct AabbCallback : btBroadphaseAabbCallback {
        F& fn;
        explicit AabbCallback(F& f) : fn(f) {}
        bool process(const btBroadphaseProxy* proxy) override {
            VisitEntry(proxy, fn);
            return true;
        }
    };

    // Calls fn(state) for every collider whose bounds the ray (unit dir) may cross.
    template <class F>
    void ForRay(const vec3& origin, const vec3& dir, float length, F&& fn) {
        RayCallback<F> cb(fn);
        for (int i = 0; i < 3; ++i) {
            cb.m_rayDirectionInverse[i] = dir[i] == 0.f ? BT_LARGE_FLOAT : 1.f / dir[i];
            cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.f;
        }
        cb.m_lambda_max = length;
        broadphase.rayTest(Bt(origin), Bt(origin + dir * length), cb);
    }

    // Closest-hit traversal of Bullet's two bounding-volume trees: nearer children first, and
    // the limit shrinks as hits are found, so a shot that meets a wall early skips the rest
    // of the level. fn(state) tests one collider and may lower `limit`.
    template <class F>
    void ForRayNearest(const vec3& origin, const vec3& dir, float& limit, F&& fn) {
        btVector3 inv;
        unsigned signs[3];
        for (int i = 0; i < 3; ++i) {
            inv[i] = dir[i] == 0.f ? BT_LARGE_FLOAT : 1.f / dir[i];
            signs[i] = inv[i] < 0.f;
        }
        const btVector3 from = Bt(origin);
        auto entry = [&](const btDbvtNode* n, btScalar* t) {
            btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
            return btRayAabb2(from, inv, signs, bounds, *t, 0.f, limit);
        };
        for (const btDbvt& set : broadphase.m_sets) {
            if (!set.m_root) continue;
            btScalar t;
            if (!entry(set.m_root, &t)) continue;
            rayStack.clear();
            rayStack.push_back({set.m_root, t});
            while (!rayStack.empty()) {
                const auto [node, tEnter] = rayStack.back();
                rayStack.pop_back();
                if (tEnter > limit) continue;
                if (node->isleaf()) {
                    VisitEntry(static_cast<const btBroadphaseProxy*>(node->data), fn);
                    continue;
                }
                btScalar t0, t1;
                const bool h0 = entry(node->childs[0], &t0);
                const bool h1 = entry(node->childs[1], &t1);
                // Push the farther one first, so the nearer one is looked at next.
                if (h0 && h1) {
                    if (t0 < t1) {
                        rayStack.push_back({node->childs[1], t1});
                        rayStack.push_back({node->childs[0], t0});
                    } else {
                        rayStack.push_back({node->childs[0], t0});
                        rayStack.push_back({node->childs[1], t1});
                    }
                } else if (h0) {
                    rayStack.push_back({node->childs[0], t0});
                } else if (h1) {
                    rayStack.push_back({node->childs[1], t1});
                }
            }
        }
    }
    std::vector<std::pair<const btDbvtNode*, btScalar>> rayStack;

    static bool OnMask(const ColliderState& cs, uint32_t mask) {
        const int layer = cs.collider->GetObject()->Layer();
        return (mask >> layer) & 1u;
    }

    static void Fill(const ColliderState& cs, const vec3& origin, const vec3& dir, float t,
                     const vec3& n, RaycastHit* hit) {
        if (!hit) return;
        hit->collider = cs.collider;
        hit->rigidbody = cs.body ? cs.body->rb : nullptr;
        hit->distance = t;
        hit->point = origin + dir * t;
        hit->normal = n;
    }
};

void DynamicsWorld::updateAabbs() {
    // Bodies (and the triggers that ride on them) may have moved by themselves; of the
    // colliders without a body only those that moved lately.
    UpdateBodyBounds();
    for (ColliderState* cs : impl->moving) {
        if (!cs->object || cs->body) continue;
        if (cs->boundsStale) {
            impl->PlaceStale(*cs);
            impl->SetBoundsFromShape(*cs);
            cs->boundsStale = false;
            continue;
        }
        // Unchanged bounds, handed in again: the entry stays among the moving ones.
        btBroadphaseProxy* proxy = cs->object->getBroadphaseHandle();
        if (proxy)
            m_broadphasePairCache->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax,
                                           m_dispatcher1);
    }
    // Every stray is a moving collider with new bounds: all are in their entries again.
    impl->strays.clear();
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (auto& b : impl->bodies)
        if (b->inWorld && b->body->isKinematicObject()) b->body->saveKinematicState(timeStep);
}

void DynamicsWorld::UpdateBodyBounds() {
    for (auto& b : impl->bodies) {
        if (b->inWorld) updateSingleAabb(b->body.get());
        for (ColliderState* cs : b->members)
            if (cs->object) updateSingleAabb(cs->object.get());
    }
}

void DynamicsWorld::ContactsAfterStep() {
    UpdateBodyBounds();
    m_dispatcher1->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(),
                                             getDispatchInfo(), m_dispatcher1);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    if (dt > 0) impl_->Step(dt);
}

void PhysicsWorld::OnDestroying(Object* object, Component* component) {
    // The disable hooks have taken everything out already; this catches what they missed.
    auto drop = [this](Component* c) {
        if (auto* col = ComponentCast<Collider>(c); col && col->state_) Unregister(col, false);
        if (auto* rb = ComponentCast<Rigidbody>(c); rb && rb->state_) Unregister(rb);
    };
    if (component) {
        drop(component);
        return;
    }
    if (!object) return;
    for (Collider* c : object->GetComponentsInChildren<Collider>(true)) drop(c);
    for (Rigidbody* rb : object->GetComponentsInChildren<Rigidbody>(true)) drop(rb);
}

void PhysicsWorld::OnSceneUnloaded() {
    if (impl_->dispatching == 0) {
        impl_->deadColliders.clear();
        impl_->deadBodies.clear();
    }
}

void PhysicsWorld::Register(Collider* c) {
    if (c && !c->state_) impl_->Add(c);
}
void PhysicsWorld::Unregister(Collider* c, bool reportExits) {
    if (c && c->state_) impl_->Remove(c, reportExits);
}
void PhysicsWorld::ShapeChanged(Collider* c) {
    if (c && c->state_) impl_->QueueFresh(*c->state_);
}
void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb && !rb->state_) impl_->Add(rb);
}
void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (rb && rb->state_) impl_->Remove(rb);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider* c) const {
    if (c->state_) return c->state_->body ? c->state_->body->rb : nullptr;
    BodyState* b = impl_->FindBody(c);
    return b ? b->rb : nullptr;
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

bool PhysicsWorld::Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0) || impl_->colliders.empty()) return false;
    impl_->SyncChanged();
    const vec3 dir = direction / len;
    float best = maxDistance;
    vec3 bestN(0);
    const ColliderState* bestState = nullptr;
    auto test = [&](const ColliderState& cs) {
        if (cs.trigger || !Impl::OnMask(cs, layerMask)) return;
        float t;
        vec3 n;
        if (!geometry::RayShape(cs.shape, origin, dir, best, &t, &n)) return;
        if (bestState && t == best && cs.serial > bestState->serial) return;
        best = t;
        bestN = n;
        bestState = &cs;
    };
    best = std::min(maxDistance, impl_->FarLimit(origin));
    impl_->ForRayNearest(origin, dir, best, test);
    impl_->TestStrays(test);
    if (!bestState) return false;
    Impl::Fill(*bestState, origin, dir, best, bestN, hit);
    return true;
}

void PhysicsWorld::RaycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                              uint32_t layerMask, std::vector<RaycastHit>& out) {
    out.clear();
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0) || impl_->colliders.empty()) return;
    impl_->SyncChanged();
    const vec3 dir = direction / len;
    std::vector<std::pair<std::pair<float, uint64_t>, RaycastHit>> found;
    auto test = [&](const ColliderState& cs) {
        if (cs.trigger || !Impl::OnMask(cs, layerMask)) return;
        float t;
        vec3 n;
        if (!geometry::RayShape(cs.shape, origin, dir, maxDistance, &t, &n)) return;
        RaycastHit h;
        Impl::Fill(cs, origin, dir, t, n, &h);
        found.push_back({{t, cs.serial}, h});
    };
    impl_->ForRay(origin, dir, std::min(maxDistance, impl_->FarLimit(origin)), test);
    impl_->TestStrays(test);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& f : found) out.push_back(f.second);
}

void PhysicsWorld::OverlapSphere(const vec3& centre, float radius, uint32_t layerMask,
                                 std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0) || impl_->colliders.empty()) return;
    impl_->SyncChanged();
    std::vector<const ColliderState*> found;
    auto test = [&](const ColliderState& cs) {
        if (!Impl::OnMask(cs, layerMask)) return;
        if (geometry::SphereTouches(cs.shape, centre, radius)) found.push_back(&cs);
    };
    Impl::AabbCallback<decltype(test)> cb(test);
    impl_->broadphase.aabbTest(Bt(centre - vec3(radius)), Bt(centre + vec3(radius)), cb);
    impl_->TestStrays(test);
    std::sort(found.begin(), found.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
    for (const ColliderState* cs : found) out.push_back(cs->collider);
}

}  // namespace platform
