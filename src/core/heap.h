#pragma once
// How the process keeps memory it has freed.
#include <cstddef>

// A run allocates a few blocks as large as the page (its body, its text): freed, the C library
// hands such blocks back to the system, and the next run touches fresh pages again, a fault per
// page, which on some machines costs more than the transfer itself. Called once at the start,
// before anything is allocated in earnest, this keeps freed blocks up to the largest page a run
// takes for reuse, at the price of holding that memory until the process ends.
void keepFreedMemoryForReuse();

// Has the heap's next `bytes` of fresh memory in place ahead of a step that will take it, so that
// the step finds its pages there instead of faulting each one in. Costs that memory from now on.
void touchHeapAhead(std::size_t bytes);
