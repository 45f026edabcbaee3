// Runs a fixed mix of big-number operations on the game's amounts and prints one line per operation:
// "<name> <operations per second>". bench/bignum-vs-break-infinity.sh runs the same mix, on the same
// inputs, through the idle-game library break_infinity.js and compares the two.
//
//     bignum_runner [seconds per measurement, 0.2 by default] [rounds, 5 by default]
//
// Every operation is measured once per round, and its best round is printed, so that a moment of
// load on the machine does not decide the figure.
// The inputs are 4096 pairs of amounts of tiers 0 to 20 with mantissas from 1 to 999, drawn from a
// 32-bit linear congruential generator (seed 12345) that the script's JavaScript side copies exactly.

#include "core/currency/cCurrencyTier.h"
#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr int PAIRS = 4096;
constexpr int BATCH = 4096;

struct Inputs
{
    std::vector<cCurrencyTier> m_Left;
    std::vector<cCurrencyTier> m_Right;
};

Inputs MakeInputs()
{
    std::uint32_t state = 12345;
    auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    Inputs inputs;
    for (int i = 0; i < 2 * PAIRS; ++i)
    {
        const int tier = static_cast<int>(next() % 21);
        const double mantissa = 1.0 + static_cast<double>(next() % 998000) / 1000.0;
        (i % 2 == 0 ? inputs.m_Left : inputs.m_Right).emplace_back(tier, mantissa, true);
    }
    return inputs;
}

// Runs op(i) in batches until the time is up; returns operations per second.
template <class Op> double Measure(double seconds, const Op& op)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::uint64_t done = 0;
    double elapsed = 0;
    do
    {
        for (int i = 0; i < BATCH; ++i)
        {
            op(i % PAIRS);
        }
        done += BATCH;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return static_cast<double>(done) / elapsed;
}
} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.2;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (!(seconds > 0) || rounds < 1)
    {
        std::fprintf(stderr, "usage: bignum_runner [seconds per measurement] [rounds]\n");
        return 2;
    }
    Log::SetEcho(false);
    static const cCurrencyTier::Tuning tuning;
    cCurrencyTier::SetTuning(&tuning);
    const Inputs inputs = MakeInputs();
    const auto& a = inputs.m_Left;
    const auto& b = inputs.m_Right;

    // The sinks keep every result alive, so nothing is optimised away: a decimal one for amounts, a
    // whole-number one for answers and lengths (as on the JavaScript side).
    double sink = 0;
    std::uint32_t count = 0;
    const char* names[] = {"add", "sub", "mul", "div", "compare", "text"};
    const auto operations = std::make_tuple(
        [&](int i) { sink += (a[i] + b[i]).m_Currency; }, [&](int i) { sink += (a[i] - b[i]).m_Currency; },
        [&](int i) { sink += (a[i] * 1.75f).m_Currency; }, [&](int i) { sink += (a[i] / b[i]).m_Currency; },
        [&](int i) { count += a[i] < b[i] ? 1u : 0u; },
        [&](int i) { count += static_cast<std::uint32_t>(a[i].GenerateText(false).size()); });
    double best[std::size(names)] = {};
    for (int round = 0; round < rounds; ++round)
    {
        std::apply(
            [&](const auto&... operation)
            {
                std::size_t k = 0;
                ((best[k] = std::max(best[k], Measure(seconds, operation)), ++k), ...);
            },
            operations);
    }
    for (std::size_t k = 0; k < std::size(names); ++k)
    {
        std::printf("%s %.0f\n", names[k], best[k]);
    }
    std::fprintf(stderr, "checksum %g %u\n", sink, count);
    return 0;
}
