#include "core/heap.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks up to 32 MiB (the library's own ceiling for this) come from the heap, and up to
    // 64 MiB freed at its top stays there.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void touchHeapAhead(std::size_t bytes) {
#if defined(__GLIBC__)
    // In blocks the heap serves itself (larger ones come straight from the system and go back
    // to it when freed), all held at once so that they are different memory. Written page by page
    // through a volatile pointer, so that no store is left out; freed, the blocks stay with the
    // heap (see above) with their pages in place.
    constexpr std::size_t kBlock = 16 * 1024 * 1024;
    std::vector<char*> blocks;
    for (std::size_t left = bytes; left > 0;) {
        const std::size_t size = std::min(left, kBlock);
        char* const block = static_cast<char*>(std::malloc(size));
        if (!block)
            break;
        blocks.push_back(block);
        volatile char* const pages = block;
        for (std::size_t at = 0; at < size; at += 4096)
            pages[at] = 0;
        left -= size;
    }
    for (char* block : blocks)
        std::free(block);
#else
    (void)bytes;
#endif
}
