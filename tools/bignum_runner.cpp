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

// Runs op(i) in batches until the time is up, adding every result to sink; returns operations per
// second. The results are summed in a local and handed to sink once per measurement (as on the
// JavaScript side), so that keeping them alive costs one addition per operation and no round trip
// through memory. Kept out of line, so that every operation's loop is compiled on its own. The
// operation is copied first: a copy whose address is never handed out keeps its captured pointers in
// registers, where the caller's object would be read again after every call out of line (the
// compiler cannot know that such a call leaves it alone).
template <class Sum, class Op> [[gnu::noinline]] double Measure(double seconds, Sum& sink, const Op& callerOp)
{
    const Op op = callerOp;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::uint64_t done = 0;
    double elapsed = 0;
    Sum sum = 0;
    do
    {
        for (int i = 0; i < BATCH; ++i)
        {
            sum += op(i % PAIRS);
        }
        done += BATCH;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    sink += sum;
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
    // The operations take the inputs by pointer, by value, so that nothing but the amounts is read per
    // operation (the vectors' own pointers would be read again after every call the compiler cannot
    // see into).
    const cCurrencyTier* const a = inputs.m_Left.data();
    const cCurrencyTier* const b = inputs.m_Right.data();

    // The sinks keep every result alive, so nothing is optimised away: a decimal one for amounts, a
    // whole-number one for answers and lengths (as on the JavaScript side).
    double sink = 0;
    std::uint32_t count = 0;
    const char* names[] = {"add", "sub", "mul", "div", "compare", "text"};
    double best[std::size(names)] = {};
    std::string text;
    auto run = [&](double time, auto keep)
    {
        keep(0, Measure(time, sink, [a, b](int i) { return (a[i] + b[i]).m_Currency; }));
        keep(1, Measure(time, sink, [a, b](int i) { return (a[i] - b[i]).m_Currency; }));
        keep(2, Measure(time, sink, [a](int i) { return (a[i] * 1.75f).m_Currency; }));
        keep(3, Measure(time, sink, [a, b](int i) { return (a[i] / b[i]).m_Currency; }));
        keep(4, Measure(time, count, [a, b](int i) { return a[i] < b[i] ? 1u : 0u; }));
        // The text is written over a kept one, as the currency manager keeps its balance texts.
        keep(5, Measure(time, count,
                        [a, &text](int i)
                        {
                            a[i].GenerateText(text, false);
                            return static_cast<std::uint32_t>(text.size());
                        }));
    };
    // A warm-up first, as on the JavaScript side, so that the first operation measured does not meet
    // cold caches.
    run(std::min(0.1, seconds), [](std::size_t, double) {});
    for (int round = 0; round < rounds; ++round)
    {
        run(seconds, [&best](std::size_t k, double perSecond) { best[k] = std::max(best[k], perSecond); });
    }
    for (std::size_t k = 0; k < std::size(names); ++k)
    {
        std::printf("%s %.0f\n", names[k], best[k]);
    }
    std::fprintf(stderr, "checksum %g %u\n", sink, count);
    return 0;
}
