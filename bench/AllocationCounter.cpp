/*
 * Replaces the global operator new and delete, so that C++ allocations made anywhere in the
 * program add one to a shared atomic counter before the memory comes from malloc or aligned_alloc.
 * Count reads that counter; a caller reads it twice and subtracts. Frees are not counted, and
 * every delete form ends in std::free, which takes memory from both sources.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so allocations made by other files' static constructors are counted too.
std::atomic<std::uint64_t> g_iAllocations{0};

void* Allocate(std::size_t size)
{
    g_iAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would end in bad_alloc here, while operator new must return
    // a pointer for size zero.
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align)
{
    g_iAllocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become (40 + 31) / 32 * 32 =
    // 64. Size 0 stays 0, so one whole alignment is asked for instead.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded))
    {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

std::uint64_t AllocationCounter::Count()
{
    return g_iAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

// The no-throw forms (the standard library's temporary buffers use them) count and free alike.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_iAllocations.fetch_add(1, std::memory_order_relaxed);
    // Null goes back to the caller. Calling Allocate here would let bad_alloc meet noexcept and
    // end the program.
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    g_iAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
