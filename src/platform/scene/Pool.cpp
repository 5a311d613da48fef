#include "platform/scene/Pool.h"

#include <mutex>

namespace platform::pool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;  // every block is a multiple of this, and aligned to it
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kSizes = kLargest / kGrain;
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kLine = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex lock;  // objects are made on the main thread; the lock keeps any other safe
    FreeBlock* free[kSizes] = {};
    char* next[kSizes] = {};
    char* end[kSizes] = {};
};

// Never destroyed: objects may go after the program's static objects.
Pools& Shared() {
    static Pools* pools = new Pools;
    return *pools;
}

std::size_t SizeClass(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t c = SizeClass(size);
    const std::size_t bytes = (c + 1) * kGrain;
    Pools& p = Shared();
    std::lock_guard<std::mutex> hold(p.lock);
    if (FreeBlock* b = p.free[c]) {
        p.free[c] = b->next;
        return b;
    }
    if (static_cast<std::size_t>(p.end[c] - p.next[c]) < bytes) {
        // Chunks start on a cache line: blocks whose size is a multiple of one (objects are)
        // then each start on one too, and the fields a pass reads first share a line.
        p.next[c] = static_cast<char*>(::operator new(kChunk, std::align_val_t(kLine)));
        p.end[c] = p.next[c] + kChunk;
    }
    void* block = p.next[c];
    p.next[c] += bytes;
    return block;
}

void Free(void* block, std::size_t size) {
    if (!block) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    Pools& p = Shared();
    std::lock_guard<std::mutex> hold(p.lock);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.free[SizeClass(size)];
    p.free[SizeClass(size)] = b;
}

}  // namespace platform::pool
