/*
 * Tracks a world's registered 2D colliders and tells components when trigger overlaps begin and
 * end. Each step takes a snapshot of shapes and bodies, tests the pairs, compares the result with
 * pairs_ from before and updates pairs_ ahead of the callbacks. Callbacks may unregister
 * colliders, which edits pairs_ at once, so the entry loop finds each pair again by its key. Both
 * maps are keyed by serial, which gives creation order.
 */
#include "platform/physics/Physics2DWorld.h"

#include <set>

#include "platform/physics/Rigidbody2D.h"

namespace platform {

Physics2DWorld::~Physics2DWorld() {
    // Colliders may outlive this world system; a cleared pointer keeps their destructors from
    // calling back into it.
    for (auto& [s, c] : colliders_) c->world_ = nullptr;
}

void Physics2DWorld::Register(Collider2D* c) {
    if (!c || c->world_) return;
    c->world_ = this;
    colliders_.emplace(c->Serial(), c);
}

void Physics2DWorld::Unregister(Collider2D* c, bool reportExits) {
    if (!c || c->world_ != this) return;
    // Cleared before the exits go out: if a callback disables this collider again, the nested call
    // returns at the check above.
    c->world_ = nullptr;
    colliders_.erase(c->Serial());
    // The pairs are taken out first and told afterwards, since a callback may itself change pairs_
    // and upset the loop.
    std::vector<Pair> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.lo == c || it->second.hi == c) {
            exits.push_back(it->second);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    if (reportExits)
        for (const Pair& p : exits) SendExit(p);
}

std::vector<Collider2D*> Physics2DWorld::OverlapPoint(const vec2& point) const {
    std::vector<Collider2D*> out;
    for (auto& [s, c] : colliders_)
        if (c->OverlapPoint(point)) out.push_back(c);
    return out;
}

void Physics2DWorld::FixedStep(float) {
    struct Entry {
        Collider2D* c;
        Rigidbody2D* body;
        Collider2DShape shape;
    };
    std::vector<Entry> all;
    all.reserve(colliders_.size());
    // The map runs in serial order, so below i < j puts the lower serial first in each key, as
    // `lo` and `hi` expect.
    for (auto& [s, c] : colliders_) all.push_back({c, c->attachedRigidbody(), c->WorldShape()});

    std::set<std::pair<uint64_t, uint64_t>> now;
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Entry& a = all[i];
            const Entry& b = all[j];
            if (!a.c->isTrigger && !b.c->isTrigger) continue;
            if (!a.body && !b.body) continue;
            // Colliders of one body don't trigger each other; pairs with no body at all were
            // dropped above.
            if (a.body == b.body) continue;
            if (Overlaps(a.shape, b.shape)) now.insert({a.c->Serial(), b.c->Serial()});
        }
    }
    std::vector<Pair> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        // With pairs (1,2) and (1,3) before and (1,3) and (2,3) now, (1,2) exits, (2,3) enters and
        // (1,3) keeps its heard flags.
        if (now.count(it->first)) {
            ++it;
            continue;
        }
        exits.push_back(it->second);
        it = pairs_.erase(it);
    }
    std::vector<std::pair<uint64_t, uint64_t>> enters;
    for (const auto& k : now) {
        if (pairs_.count(k)) continue;
        pairs_.emplace(k, Pair{colliders_.at(k.first), colliders_.at(k.second)});
        enters.push_back(k);
    }
    for (const Pair& p : exits) SendExit(p);
    for (const auto& k : enters) {
        // Either side's callbacks may end the pair: the other side then hears nothing of it.
        auto it = pairs_.find(k);
        if (it == pairs_.end() || it->second.heardLo) continue;
        // Set before the callback: if that disables either collider, Unregister sends the exit to
        // `lo`, which heard the entry, and not to `hi`.
        it->second.heardLo = true;
        Collider2D* lo = it->second.lo;
        Collider2D* hi = it->second.hi;
        Deliver(lo, hi, true);
        // The iterator may have died during the callback, so the pair is looked up anew.
        it = pairs_.find(k);
        if (it == pairs_.end()) continue;
        it->second.heardHi = true;
        Deliver(hi, lo, true);
    }
}

void Physics2DWorld::SendExit(const Pair& p) {
    if (p.heardLo) Deliver(p.lo, p.hi, false);
    if (p.heardHi) Deliver(p.hi, p.lo, false);
}

void Physics2DWorld::Deliver(Collider2D* self, Collider2D* other, bool enter) {
    // Gathered before any call, because a callback may add components to the list being walked.
    std::vector<Component*> listeners;
    auto add = [&](Object* o) {
        if (!o || o->IsDestroying()) return;
        for (auto& c : o->Components()) listeners.push_back(c.get());
    };
    add(self->GetObject());
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->GetObject() != self->GetObject())
        add(rb->GetObject());
    for (Component* c : listeners) {
        // Asked just before each call, as an earlier listener may have disabled this one.
        if (!c->IsActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter2D(other);
        else
            c->OnTriggerExit2D(other);
    }
}

}  // namespace platform
