// The most heap memory a piece of work holds at once, counted at the allocator.

#pragma once

#include <cstddef>

// The program's malloc and friends are counted (the bytes of each block as the allocator
// gives them, reallocations as the old block out and the new one in), in every library
// of the process. heapInUse() is what is held now; heapPeak() the most held at once since
// the last resetHeapPeak(). The work's own peak is heapPeak() - heapInUse() as read
// before it, after resetHeapPeak().
size_t heapInUse();
size_t heapPeak();
void resetHeapPeak();
