#pragma once
// How the process keeps memory it has freed.

// A run allocates a few blocks as large as the page (its body, its text): freed, the C library
// hands such blocks back to the system, and the next run touches fresh pages again, a fault per
// page, which on some machines costs more than the transfer itself. Called once at the start,
// before anything is allocated in earnest, this keeps freed blocks up to the largest page a run
// takes for reuse, at the price of holding that memory until the process ends.
void keepFreedMemoryForReuse();
