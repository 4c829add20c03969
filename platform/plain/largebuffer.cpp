#include "platform/plain/largebuffer.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform::plain {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

} // namespace

void LargeBufferDeleter::operator()(char *p) const noexcept
{
    std::free(p);
}

LargeBuffer allocateLargeBuffer(std::size_t size)
{
    if (size == 0)
        size = 1;
    char *p = nullptr;
    if (size >= kHugePage) {
        const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        p = static_cast<char *>(std::aligned_alloc(kHugePage, rounded));
#if defined(MADV_HUGEPAGE)
        if (p)
            ::madvise(p, rounded, MADV_HUGEPAGE);  // advice only: a refusal changes nothing
#endif
    } else {
        p = static_cast<char *>(std::malloc(size));
    }
    if (!p)
        throw std::bad_alloc();
    return LargeBuffer(p);
}

} // namespace platform::plain
