// Large blocks: every byte is writable, small and huge sizes alike, and the
// standard-container allocator keeps what it holds.
#include "platform/plain/largebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::plain {
namespace {

TEST(LargeBufferTest, EveryByteOfSmallAndHugeBlocksIsUsable)
{
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, (std::size_t{2} << 20) + 17}) {
        LargeBuffer b = allocateLargeBuffer(size);
        ASSERT_NE(b.get(), nullptr);
        std::memset(b.get(), 'x', size);
        if (size > 0) {
            EXPECT_EQ(b[0], 'x');
            EXPECT_EQ(b[size - 1], 'x');
        }
    }
}

TEST(LargeBufferTest, VectorWithTheAllocatorKeepsItsElementsAcrossGrowth)
{
    std::vector<std::uint64_t, LargeAllocator<std::uint64_t>> v;
    for (std::uint64_t i = 0; i < 600000; ++i)
        v.push_back(i * 3);
    for (std::uint64_t i = 0; i < v.size(); i += 9973)
        ASSERT_EQ(v[i], i * 3);
    EXPECT_EQ(v.back(), 599999u * 3);
}

} // namespace
} // namespace platform::plain
