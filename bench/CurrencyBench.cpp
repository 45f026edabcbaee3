// Big-number amounts: arithmetic, comparison and display texts per second, and the heap allocations
// that showing an amount or a timer makes once its builder has grown (the goal is none).

#include "bench/AllocationCounter.h"

#include "core/currency/cCurrencyData.h"
#include "core/currency/cCurrencyTier.h"
#include "core/utils/cGlobalData.h"
#include "core/utils/cSpeedString.h"
#include "engine/Random.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int AMOUNT_COUNT = 4096;

// Installs the tuning that amounts work with, so each benchmark using amounts calls this before it
// makes them. The object is static because SetTuning is handed its address, which must outlive the
// call.
const cCurrencyTier::Tuning& GameTuning()
{
    static const cCurrencyTier::Tuning tuning;
    cCurrencyTier::SetTuning(&tuning);
    return tuning;
}

// Heap allocations made since `before`, per timed operation.
void ReportAllocationsPerOp(benchmark::State& state, std::uint64_t before)
{
    // The counter covers the whole process, so allocations of other threads in the same span count
    // too. Call this after the timed loop: 2048 allocations over 4096 iterations give 0.5. An
    // iteration is the unit, even where it produces two texts.
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_op"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Normalised amounts of tiers 0 to 20, the same every run.
std::vector<cCurrencyTier> MakeAmounts(std::uint32_t seed)
{
    Random random(seed);
    std::vector<cCurrencyTier> amounts;
    amounts.reserve(AMOUNT_COUNT);
    for (int i = 0; i < AMOUNT_COUNT; ++i)
    {
        amounts.emplace_back(random.Range(0, 21), random.Range(1.0f, 999.0f), true);
    }
    return amounts;
}

// The pattern of the benchmarks below: operands are made before the loop, so their cost is not
// timed, and the two sides use different seeds so that they are unrelated. The library may call
// the function several times with growing iteration counts, and the setup is repeated at each
// call.
void BM_AmountAdd(benchmark::State& state)
{
    GameTuning();
    const std::vector<cCurrencyTier> left = MakeAmounts(1);
    const std::vector<cCurrencyTier> right = MakeAmounts(2);
    std::size_t i = 0;
    for (auto _ : state)
    {
        // Without DoNotOptimize the compiler could drop the unused sum, and the loop would time
        // nothing.
        benchmark::DoNotOptimize(left[i] + right[i]);
        // Wraps from 4095 to 0. The count is a power of two, so the remainder can be a simple mask
        // that adds little to the timing.
        i = (i + 1) % AMOUNT_COUNT;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AmountAdd);

// Differences come out negative about half the time (the right amount is the larger one).
void BM_AmountSubtract(benchmark::State& state)
{
    GameTuning();
    const std::vector<cCurrencyTier> left = MakeAmounts(10);
    const std::vector<cCurrencyTier> right = MakeAmounts(11);
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(left[i] - right[i]);
        i = (i + 1) % AMOUNT_COUNT;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AmountSubtract);

void BM_AmountTimesFloat(benchmark::State& state)
{
    GameTuning();
    const std::vector<cCurrencyTier> amounts = MakeAmounts(3);
    std::size_t i = 0;
    for (auto _ : state)
    {
        // Products are thrown away and not fed back, so the amounts keep their starting range
        // however many iterations run.
        benchmark::DoNotOptimize(amounts[i] * 1.75f);
        i = (i + 1) % AMOUNT_COUNT;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AmountTimesFloat);

// Ratios of amounts of tiers 0 to 20: mostly far outside the band, so most take several steps.
void BM_AmountDivide(benchmark::State& state)
{
    GameTuning();
    const std::vector<cCurrencyTier> left = MakeAmounts(12);
    const std::vector<cCurrencyTier> right = MakeAmounts(13);
    std::size_t i = 0;
    for (auto _ : state)
    {
        // Divisors are drawn from 1.0 upwards, so there is no division by zero.
        benchmark::DoNotOptimize(left[i] / right[i]);
        i = (i + 1) % AMOUNT_COUNT;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AmountDivide);

void BM_AmountCompare(benchmark::State& state)
{
    GameTuning();
    const std::vector<cCurrencyTier> left = MakeAmounts(4);
    const std::vector<cCurrencyTier> right = MakeAmounts(5);
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(left[i] < right[i]);
        i = (i + 1) % AMOUNT_COUNT;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AmountCompare);

void BM_GenerateText(benchmark::State& state)
{
    GameTuning();
    const std::vector<cCurrencyTier> amounts = MakeAmounts(6);
    std::size_t i = 0;
    for (auto _ : state)
    {
        // This form returns a new text at each call; the two benchmarks after it write into an
        // object the caller keeps.
        benchmark::DoNotOptimize(amounts[i].GenerateText(false));
        i = (i + 1) % AMOUNT_COUNT;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateText);

// The way the currency manager keeps a balance's text: rewritten in place at every change.
void BM_GenerateTextIntoKeptString(benchmark::State& state)
{
    GameTuning();
    const std::vector<cCurrencyTier> amounts = MakeAmounts(14);
    std::string kept;
    // Read after the amounts are made, so their vector is not counted. The growth of the kept
    // string is counted, as it has no warm-up, but it is spread over all iterations.
    const std::uint64_t before = AllocationCounter::Count();
    std::size_t i = 0;
    for (auto _ : state)
    {
        amounts[i].GenerateText(kept, false);
        benchmark::DoNotOptimize(kept);
        i = (i + 1) % AMOUNT_COUNT;
    }
    ReportAllocationsPerOp(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateTextIntoKeptString);

// The way a label shows an amount every frame: into its own builder, then its text.
void BM_GenerateTextIntoSpeedString(benchmark::State& state)
{
    GameTuning();
    const std::vector<cCurrencyTier> amounts = MakeAmounts(7);
    cSpeedString label(8);
    for (const cCurrencyTier& amount : amounts) // warm-up: the builder and its text reach full size
    {
        label.Clear();
        amount.GenerateText(label, true);
        benchmark::DoNotOptimize(label.ToString());
    }
    // Read after the warm-up, so that the growth of the builder and its text stays out of the
    // figure.
    const std::uint64_t before = AllocationCounter::Count();
    std::size_t i = 0;
    for (auto _ : state)
    {
        label.Clear();
        // The flag follows the index: even ones pass true, odd ones false. As the count is even,
        // the alternation holds across the wrap and each amount meets the same flag on every pass.
        amounts[i].GenerateText(label, i % 2 == 0);
        benchmark::DoNotOptimize(label.ToString());
        i = (i + 1) % AMOUNT_COUNT;
    }
    ReportAllocationsPerOp(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateTextIntoSpeedString);

void BM_FormattedTimeAndNumber(benchmark::State& state)
{
    cSpeedString label(8);
    // 359999 seconds is 99:59:59, the largest value the loop below can reach.
    cGlobalData::FormatTime(label, 359999.0f, true); // warm-up
    label.ToString();
    const std::uint64_t before = AllocationCounter::Count();
    int seconds = 0;
    for (auto _ : state)
    {
        cGlobalData::FormatTime(label, static_cast<float>(seconds), seconds % 2 == 0);
        benchmark::DoNotOptimize(label.ToString());
        // The largest product is 359999 * 977 = 351719023, which fits a 32-bit int.
        cGlobalData::SetFormattedNumber(label, seconds * 977);
        benchmark::DoNotOptimize(label.ToString());
        // 37 shares no factor with 360000, so every second from 0 to 359999 comes up once before
        // any repeats; 359999 is followed by 36. The odd step over an even range also flips the
        // flag above at each iteration.
        seconds = (seconds + 37) % 360000;
    }
    ReportAllocationsPerOp(state, before);
    // Two texts per iteration, the time and the number.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_FormattedTimeAndNumber);

void BM_BalanceAddAndRemove(benchmark::State& state)
{
    GameTuning();
    const std::vector<cCurrencyTier> amounts = MakeAmounts(8);
    cCurrencyData balance = cCurrencyData::Empty();
    // Starts two tiers above the largest amount, so that the balance can cover each removal.
    balance.Add(cCurrencyTier(22, 1, true));
    std::size_t i = 0;
    for (auto _ : state)
    {
        balance.Add(amounts[i]);
        // Removes the amount that the next iteration adds. The steps cancel along the list, so
        // apart from rounding the balance is back at its start after each full pass and does not
        // drift in a long run.
        benchmark::DoNotOptimize(balance.Remove(amounts[(i + 1) % AMOUNT_COUNT]));
        i = (i + 1) % AMOUNT_COUNT;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_BalanceAddAndRemove);

void BM_BalanceJsonRoundTrip(benchmark::State& state)
{
    GameTuning();
    cCurrencyData balance = cCurrencyData::Empty();
    for (const cCurrencyTier& amount : MakeAmounts(9))
    {
        // Summing 4096 amounts spread over the tiers gives the round trip a balance with many
        // tiers to write. The loop below leaves the balance unchanged, so each iteration does the
        // same work.
        balance.Add(amount);
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cCurrencyData::FromJson(balance.ToJson()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BalanceJsonRoundTrip);
} // namespace
