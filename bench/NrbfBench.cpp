// The save codec on the player's record itself (flags, counters, balance texts, board entries,
// per-tier counters of 512, 32 upgrades, missions, the arrival queue, lists): writing the stream,
// reading it back, and the stream's size.

#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Log.h"
#include "engine/nrbf/Nrbf.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
void BM_NrbfSerializePlayer(benchmark::State& state)
{
    const cSaveDataPlayer player;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const Nrbf::Bytes stream = Nrbf::Serialize(player);
        bytes = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.counters["stream_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NrbfSerializePlayer);

void BM_NrbfDeserializePlayer(benchmark::State& state)
{
    Log::SetEcho(false);
    const Nrbf::Bytes stream = Nrbf::Serialize(cSaveDataPlayer{});
    for (auto _ : state)
    {
        cSaveDataPlayer player;
        const bool ok = Nrbf::Deserialize(stream, player);
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError("the stream did not load");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    Log::SetEcho(true);
}
BENCHMARK(BM_NrbfDeserializePlayer);

void BM_NrbfRoundTripPlayer(benchmark::State& state)
{
    Log::SetEcho(false);
    const cSaveDataPlayer player;
    for (auto _ : state)
    {
        cSaveDataPlayer read;
        const bool ok = Nrbf::Deserialize(Nrbf::Serialize(player), read);
        benchmark::DoNotOptimize(ok);
    }
    Log::SetEcho(true);
}
BENCHMARK(BM_NrbfRoundTripPlayer);
} // namespace
