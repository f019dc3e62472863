#pragma once
// How the process keeps memory it has freed.
#include <cstddef>
#include <vector>

// A run allocates a few blocks as large as the page (its body, its text): freed, the C library
// hands such blocks back to the system, and the next run touches fresh pages again, a fault per
// page, which on some machines costs more than the transfer itself. Called once at the start,
// before anything is allocated in earnest, this keeps freed blocks up to the largest page a run
// takes for reuse, at the price of holding that memory until the process ends.
void keepFreedMemoryForReuse();

// Has fresh heap memory in place ahead of a step that will take it, so that the step finds its
// pages there instead of faulting each one in: room for `blocks` blocks of `blockBytes` each
// (each at most 32 MiB, which the heap serves itself). The memory is touched a little at a time,
// so that a caller can spread the work over its event loop's turns; once the warm-up is
// destroyed, the blocks go back to the heap with their pages in place (see above), which holds
// that memory from then on.
class HeapWarmup {
public:
    HeapWarmup(std::size_t blockBytes, int blocks);
    ~HeapWarmup();
    HeapWarmup(const HeapWarmup&) = delete;
    HeapWarmup& operator=(const HeapWarmup&) = delete;

    // Touches the next few megabytes; false once everything is touched.
    bool touchNext();

private:
    std::size_t mBlockBytes;
    std::vector<char*> mBlocks;
    std::size_t mBlock = 0; // the block being touched
    std::size_t mAt = 0;    // its next page
};
