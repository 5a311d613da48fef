#pragma once
// Memory for scene objects and components. Blocks of one size come from shared chunks, in
// the order they are asked for: the objects and components of one template instance lie
// next to each other, and a frame's pass over the components of one kind goes through
// memory in order instead of all over the heap. A freed block goes back to its size's list
// and is the next one given out (an enemy that dies makes room for the next one, in the same
// place). Chunks are kept for the program's life. Builds with AddressSanitizer use the heap
// directly, so that it still sees every block.
#include <cstddef>
#include <new>

namespace platform::pool {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size);

// The class-level allocation functions of a pooled type.
#define RAILSHOT_POOLED_ALLOCATION                                                       \
    static void* operator new(std::size_t size) {                                        \
        return ::platform::pool::Allocate(size);                                         \
    }                                                                                    \
    static void operator delete(void* block, std::size_t size) {                         \
        ::platform::pool::Free(block, size);                                             \
    }                                                                                    \
    static void* operator new(std::size_t size, std::align_val_t align) {                \
        return ::operator new(size, align);                                              \
    }                                                                                    \
    static void operator delete(void* block, std::size_t, std::align_val_t align) {      \
        ::operator delete(block, align); /* clang has no sized delete without a flag */  \
    }

}  // namespace platform::pool
