// The heap of a process about to read a large year.
#pragma once

#include <cstddef>

// Makes room at the top of the heap for about `bytes` of data to come and asks the system to back
// it with huge pages where it offers them on request (transparent huge pages in "madvise" mode, as
// Debian ships). A big year is millions of small pieces; touching their memory page by page costs
// more than reading and parsing them. Elsewhere, or when the heap cannot grow in place, nothing
// changes. Touched memory is counted by the huge page, so call it only for data of many megabytes.
void PrepareHeapForLargeData(std::size_t bytes);
