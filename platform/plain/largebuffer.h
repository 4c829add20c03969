// A large, uninitialised byte block for code that fills hundreds of megabytes at
// once (fixed-width declaration files with a million lines). On Linux a block of
// a few megabytes or more is backed by huge pages where the kernel allows it, so
// filling it takes a few hundred page faults instead of tens of thousands.
#pragma once

#include <cstddef>
#include <memory>

namespace platform::plain {

struct LargeBufferDeleter {
    void operator()(char *p) const noexcept;
};

using LargeBuffer = std::unique_ptr<char[], LargeBufferDeleter>;

/// Allocates `size` bytes (contents unspecified); throws std::bad_alloc on failure.
LargeBuffer allocateLargeBuffer(std::size_t size);

/// The same blocks for a standard container holding millions of small elements.
template <class T>
struct LargeAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    using value_type = T;

    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U> &) noexcept
    {
    }
    T *allocate(std::size_t n) { return reinterpret_cast<T *>(allocateLargeBuffer(n * sizeof(T)).release()); }
    void deallocate(T *p, std::size_t) noexcept { LargeBufferDeleter{}(reinterpret_cast<char *>(p)); }
    friend bool operator==(const LargeAllocator &, const LargeAllocator &) { return true; }
};

} // namespace platform::plain
