#pragma once
// The one notification template behind the game's event bus and every per-class
// notification list (button clicks, catalog events, ad notifications).
//   Subscribe(target, &Type::Handler)   appends (target, handler)
//   Unsubscribe(target, &Type::Handler) removes that pair; nothing if absent
//   Raise(args...)                      calls every handler in subscription order
// Changes made while a raise runs take effect from the next raise that begins (a nested
// raise included); the running raise goes on with the list it began with. A destroyed
// target is skipped and dropped. Raising never allocates (pass heavy arguments by const
// reference: Notification<const std::string&>).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/scene/Handle.h"

namespace platform {

template <class... Args>
class Notification {
public:
    // A member-function handler on a target that has GetHandle() (objects, components).
    template <class T>
    void Subscribe(T* target, void (T::*fn)(Args...)) {
        Entry e;
        e.target = HandleOf(target);
        e.object = target;
        e.key = KeyOf(fn);
        e.invoke = [](Entry& en, Args&... args) {
            decltype(fn) f;
            std::memcpy(&f, en.key.data(), sizeof(f));
            (static_cast<T*>(en.object)->*f)(args...);
        };
        Add(std::move(e));
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*fn)(Args...)) {
        Remove(HandleOf(target), target, KeyOf(fn));
    }

    // A callable tied to a target (skipped once the target is gone); `key` tells two
    // callables of one target apart for Unsubscribe. A null target never dies.
    template <class T>
    void Subscribe(T* target, std::function<void(Args...)> fn, uint64_t key = 0) {
        Entry e;
        e.target = HandleOf(target);
        e.object = target;
        e.key = {};
        std::memcpy(e.key.data(), &key, sizeof(key));
        e.key[sizeof(Key) - 1] = 1;  // never equal to a member-function key
        e.callable = std::move(fn);
        e.invoke = [](Entry& en, Args&... args) { en.callable(args...); };
        Add(std::move(e));
    }
    // A callable with no target (engine code, the trace): removed by key only.
    void Listen(std::function<void(Args...)> fn, uint64_t key = 0) {
        Subscribe<Handle>(nullptr, std::move(fn), key);
    }
    void Unlisten(uint64_t key = 0) { Unsubscribe<Handle>(nullptr, key); }

    template <class T>
    void Unsubscribe(T* target, uint64_t key = 0) {
        Key k{};
        std::memcpy(k.data(), &key, sizeof(key));
        k[sizeof(Key) - 1] = 1;
        Remove(HandleOf(target), target, k);
    }

    void Raise(Args... args) {
        const uint64_t serial = ++serial_;
        ++depth_;
        // Each raise calls what was subscribed before it began and not unsubscribed before it
        // began. Entries subscribed while an outer raise runs wait aside (the list being
        // walked must not move); a nested raise that begins after them calls them too.
        for (Entry *e = entries_.data(), *end = e + entries_.size(); e != end; ++e)
            Call(*e, serial, args...);
        if (!pending_.empty()) {
            const size_t m = pending_.size();
            for (size_t i = 0; i < m; ++i) Call(*pending_[i], serial, args...);
        }
        // dirty_: something was removed, died or subscribed during the raise.
        if (--depth_ == 0 && dirty_) {
            Compact();
            if (!pending_.empty()) MergePending();
        }
    }

    void Clear() {
        for (auto& e : entries_) e.removed = std::min(e.removed, serial_);
        for (auto& e : pending_) e->removed = std::min(e->removed, serial_);
        dirty_ = true;
        if (depth_ == 0) {
            Compact();
            pending_.clear();
        }
    }
    // Live subscriptions (for tests and diagnostics).
    size_t Count() const {
        size_t c = 0;
        for (auto& e : entries_)
            if (e.removed == kNever && (!e.HasTarget() || HandleTable::IsAlive(e.target))) ++c;
        for (auto& e : pending_)
            if (e->removed == kNever && (!e->HasTarget() || HandleTable::IsAlive(e->target))) ++c;
        return c;
    }

private:
    template <class T>
    static Handle HandleOf(T* t) {
        if constexpr (std::is_same_v<T, Handle>)
            return {};
        else
            return t ? t->GetHandle() : Handle{};
    }
    using Key = std::array<unsigned char, 24>;
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
    // What a raise reads comes first, in one cache line.
    struct Entry {
        void (*invoke)(Entry&, Args&...) = nullptr;
        void* object = nullptr;
        Handle target;  // generation 0: no target (never dies)
        uint64_t added = 0;
        uint64_t removed = kNever;
        Key key{};
        std::function<void(Args...)> callable;
        bool HasTarget() const { return target.generation != 0; }
    };

    template <class F>
    static Key KeyOf(F fn) {
        static_assert(sizeof(F) <= sizeof(Key) - 1);
        Key k{};
        std::memcpy(k.data(), &fn, sizeof(F));
        return k;
    }
    void Call(Entry& e, uint64_t serial, Args&... args) {
        if (e.added >= serial || e.removed < serial) return;
        if (e.HasTarget() && !HandleTable::IsAliveIssued(e.target)) {
            e.removed = serial_;
            dirty_ = true;
            return;
        }
        e.invoke(e, args...);
        // (neither list moves its entries during a raise: entries_ is only appended to and
        // compacted when no raise runs, so `e` stays valid)
    }
    void Add(Entry e) {
        e.added = serial_;
        if (depth_ > 0) {
            pending_.push_back(std::make_unique<Entry>(std::move(e)));
            dirty_ = true;
        } else
            entries_.push_back(std::move(e));
    }
    void Remove(Handle target, const void* object, const Key& key) {
        auto matches = [&](const Entry& e) {
            return e.removed == kNever && e.object == object && e.target == target && e.key == key;
        };
        // One subscription goes, the earliest: a pair subscribed again during a raise (waiting
        // aside) stays when the one of the main list is removed.
        bool removed = false;
        for (auto& e : entries_) {
            if (matches(e)) {
                e.removed = serial_;
                dirty_ = true;
                removed = true;
                break;
            }
        }
        for (auto& e : pending_) {
            if (removed) break;
            if (matches(*e)) {
                e->removed = serial_;
                dirty_ = true;
                break;
            }
        }
        if (depth_ == 0 && dirty_) Compact();
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed != kNever; });
        dirty_ = false;
    }
    void MergePending() {
        for (auto& e : pending_)
            if (e->removed == kNever) entries_.push_back(std::move(*e));
        pending_.clear();
    }

    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<Entry>> pending_;
    uint64_t serial_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
