// The heap keeps what a warm-up touched: the next block of its size finds its pages in place.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/heap.h"

namespace {

// How many of the pages under [p, p + bytes) are in memory.
std::size_t residentPages(const char* p, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(p) & ~(page - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(p) + bytes;
    std::vector<unsigned char> in((to - from + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0)
        return 0;
    std::size_t resident = 0;
    for (unsigned char c : in)
        resident += c & 1;
    return resident;
}

TEST(HeapWarmup, TheNextBlocksOfItsSizeFindTheirPagesInPlace) {
    keepFreedMemoryForReuse();
    constexpr std::size_t kBytes = 6 * 1024 * 1024; // a search window's picture, about
    {
        HeapWarmup warmup(kBytes, 2);
        int turns = 1;
        while (warmup.touchNext())
            ++turns;
        EXPECT_GT(turns, 2); // spread over turns, a few megabytes each
    }
    char* const first = static_cast<char*>(std::malloc(kBytes));
    char* const second = static_cast<char*>(std::malloc(kBytes));
    ASSERT_TRUE(first && second);
    const std::size_t pages = kBytes / static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    EXPECT_GE(residentPages(first, kBytes), pages);
    EXPECT_GE(residentPages(second, kBytes), pages);
    std::free(first);
    std::free(second);
}

} // namespace
