// Counts the heap in use and its peak by standing in for malloc and friends, which hand
// every request on to the C library's allocator.

#include "bench/HeapPeak.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* block);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

// Signed: blocks that the C library allocates for itself and the program frees are
// taken out without having been counted in.
std::atomic<long> inUse {0};
std::atomic<long> peak {0};

void* counted(void* block)
{
    if (block) {
        const long now = inUse += long(malloc_usable_size(block));
        long seen = peak.load(std::memory_order_relaxed);
        while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) { }
    }
    return block;
}

void uncount(void* block)
{
    if (block)
        inUse -= long(malloc_usable_size(block));
}

} // namespace

size_t heapInUse()
{
    return size_t(std::max(0L, inUse.load()));
}

size_t heapPeak()
{
    return size_t(std::max(0L, peak.load()));
}

void resetHeapPeak()
{
    peak = inUse.load();
}

extern "C" {

void* malloc(size_t size)
{
    return counted(__libc_malloc(size));
}

void free(void* block)
{
    uncount(block);
    __libc_free(block);
}

void* calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}

void* realloc(void* block, size_t size)
{
    const long before = block ? long(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved || size == 0)
        inUse -= before;
    return counted(moved);
}

void* memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** block, size_t alignment, size_t size)
{
    void* aligned = counted(__libc_memalign(alignment, size));
    if (!aligned)
        return ENOMEM;
    *block = aligned;
    return 0;
}

void* valloc(size_t size)
{
    return counted(__libc_memalign(4096, size));
}

} // extern "C"
