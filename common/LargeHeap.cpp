#include "common/LargeHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

void PrepareHeapForLargeData(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    if (bytes < 2 * HugePage)
        return;
    constexpr int MmapThreshold = 32 << 20; // the most mallopt takes
    // A larger block would come from mmap and go back to the system when freed.
    bytes = std::min<std::size_t>(bytes, MmapThreshold - (1 << 20));
    // Blocks of a few megabytes (a year's line list, its parses) then come from this heap as well,
    // and the heap keeps what is freed instead of giving it back and faulting it in again.
    mallopt(M_MMAP_THRESHOLD, MmapThreshold);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * bytes));
    void* room = std::malloc(bytes);
    if (!room)
        return;
    const auto first = (reinterpret_cast<std::uintptr_t>(room) + HugePage - 1) & ~(HugePage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(room) + bytes) & ~(HugePage - 1);
    // Advice only: a refusal leaves ordinary pages.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    std::free(room);
#else
    (void)bytes;
#endif
}
