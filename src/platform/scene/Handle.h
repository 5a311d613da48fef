#pragma once
#include <cstdint>
#include <vector>

namespace platform {

class Object;
class Component;

// A checked reference: an index into the handle table and the generation it was issued
// with. Once its target is destroyed, the generation moves on and the handle reads absent.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live target
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class HandleTable {
public:
    static Handle Issue(void* target);
    static void Release(Handle h);
    static void* Get(Handle h) {
        if (h.index >= s_slots.size()) return nullptr;
        const Slot& s = s_slots[h.index];
        return s.generation == h.generation ? s.target : nullptr;
    }
    static bool IsAlive(Handle h) { return Get(h) != nullptr; }
    // The same for a handle that Issue() gave out (slots are never removed, so its index is
    // in range and a matching generation means a live target): what hot loops use.
    static bool IsAliveIssued(Handle h) { return s_slots[h.index].generation == h.generation; }
    static size_t LiveCount() { return s_live; }

private:
    struct Slot {
        void* target = nullptr;
        uint32_t generation = 1;
    };
    static inline std::vector<Slot> s_slots;
    static inline std::vector<uint32_t> s_free;
    static inline size_t s_live = 0;
};

}  // namespace platform
