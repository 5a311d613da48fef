/*
 * Hands out table slots and takes them back for reuse; a stale or repeated release fails the
 * generation test and changes nothing.
 */
#include "platform/scene/Handle.h"

namespace platform {

Handle HandleTable::Issue(void* target) {
    uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back();
        s_free.pop_back();
    } else {
        index = static_cast<uint32_t>(s_slots.size());
        s_slots.push_back({});
    }
    Slot& s = s_slots[index];
    s.target = target;
    ++s_live;
    return {index, s.generation};
}

void HandleTable::Release(Handle h) {
    if (h.index >= s_slots.size()) return;
    Slot& s = s_slots[h.index];
    if (s.generation != h.generation) return;
    s.target = nullptr;
    // Generation 0 means no target, so a counter that wraps goes to 1.
    if (++s.generation == 0) s.generation = 1;
    s_free.push_back(h.index);
    --s_live;
}

}  // namespace platform
