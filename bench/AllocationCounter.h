#pragma once
// Counts heap allocations made through operator new in the benchmark binary, so that a benchmark
// can report how many allocations one frame (or one operation) makes.

#include <cstdint>

namespace AllocationCounter
{
// Allocations since the program started.
std::uint64_t Count();
} // namespace AllocationCounter
