#include "core/heap.h"

#include <cstdlib>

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

// Touched in one turn: a few milliseconds of page faults.
constexpr std::size_t kTurn = 2 * 1024 * 1024;

HeapWarmup::HeapWarmup(std::size_t blockBytes, int blocks) : mBlockBytes(blockBytes) {
#if defined(__GLIBC__)
    // All made at once, one after the other: freed together, they leave room for one block of
    // the size at least wherever they lie.
    for (int i = 0; i < blocks && blockBytes > 0; ++i)
        if (char* const block = static_cast<char*>(std::malloc(blockBytes)))
            mBlocks.push_back(block);
#else
    (void)blocks;
#endif
}

HeapWarmup::~HeapWarmup() {
    for (char* block : mBlocks)
        std::free(block);
}

bool HeapWarmup::touchNext() {
    // Written page by page through a volatile pointer, so that no store is left out.
    for (std::size_t done = 0; done < kTurn && mBlock < mBlocks.size(); done += 4096) {
        volatile char* const pages = mBlocks[mBlock];
        pages[mAt] = 0;
        mAt += 4096;
        if (mAt >= mBlockBytes) {
            mAt = 0;
            ++mBlock;
        }
    }
    return mBlock < mBlocks.size();
}
