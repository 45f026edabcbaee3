#include "engine/nrbf/Serializer.h"

#include <array>

namespace Nrbf
{
namespace
{
// The platform's table of bucket counts; past its end it takes the next odd prime p with p - 1 not a
// multiple of 101, as the platform does.
constexpr std::array<std::int32_t, 72> PRIMES = {
    3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
    107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
    919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
    7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
    52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
    389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
    2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool IsPrime(std::int64_t n)
{
    if (n % 2 == 0)
        return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2)
    {
        if (n % d == 0)
            return false;
    }
    return true;
}

std::int64_t PrimeAtLeast(std::int64_t minimum)
{
    for (const std::int32_t prime : PRIMES)
    {
        if (prime >= minimum)
            return prime;
    }
    for (std::int64_t n = minimum | 1; n < std::numeric_limits<std::int32_t>::max(); n += 2)
    {
        if (IsPrime(n) && (n - 1) % 101 != 0)
            return n;
    }
    return minimum;
}
} // namespace

std::int32_t DictionaryHashSize(std::size_t count)
{
    if (count == 0)
        return 0;
    // The first addition makes the smallest table; a full table grows to the prime at least twice
    // its size.
    std::int64_t size = PrimeAtLeast(0);
    while (static_cast<std::int64_t>(count) > size)
        size = PrimeAtLeast(2 * size);
    return static_cast<std::int32_t>(size);
}
} // namespace Nrbf
