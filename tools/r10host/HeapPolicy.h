#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace r10::host {

// glibc returns freed memory to the system as soon as the top of its heap is free, and serves
// every block above 128 KiB with a fresh mapping. A report run allocates in waves (a statement's
// rows, a PDF page's buffers) and frees each wave before the next: every wave then faulted its
// memory in afresh, a sixth of a 10,000-head run. The host keeps what it freed for the next
// wave; its peak stays what the largest wave needs.
inline void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

} // namespace r10::host
