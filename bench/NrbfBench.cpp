// The save codec on a record the size and shape of the player's save (flags, counters, balance
// texts, board entries, per-tier counters of 512, 32 upgrades, missions, the arrival queue, lists):
// writing the stream, reading it back, and the stream's size.

#include "engine/Log.h"
#include "engine/Visit.h"
#include "engine/nrbf/Nrbf.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{
struct cBenchQueueItem
{
    static constexpr const char* TYPE_NAME = "cBench+cQueueItem";
    std::int32_t m_iLevel = 0;
    std::int32_t m_BoxType = 0;
    template <class V> void Visit(V& v)
    {
        v("m_iLevel", m_iLevel);
        v("m_BoxType", m_BoxType);
    }
};

struct cBenchUpgradeItem
{
    static constexpr const char* TYPE_NAME = "cBench+cUpgradeItem";
    std::int32_t m_ID = 0;
    std::int32_t m_State = 0;
    std::int64_t m_UnlockStartTime = 0;
    template <class V> void Visit(V& v)
    {
        v("m_ID", m_ID);
        v("m_State", m_State);
        v("m_UnlockStartTime", m_UnlockStartTime);
    }
};

struct cBenchPlayer
{
    static constexpr const char* TYPE_NAME = "cBench+cPlayer";
    std::vector<bool> m_PlayerSettings = std::vector<bool>(50, false);
    std::int32_t m_HighScore = 0;
    std::int64_t m_FirstSessionTimeStamp = 638554284000000000;
    std::int64_t m_TimeStamp = static_cast<std::int64_t>(0x8000000000000000ull | 638554284000000000ull);
    std::array<std::int32_t, 11> m_Counters = {-1, -1, 0, -1, 0, 0, 0, 0, -1, -1, 0};
    std::optional<std::string> m_Coins = std::string(R"({"m_iTier":4,"m_dValue":123.456789})");
    std::optional<std::string> m_TotalCoins = std::string(R"({"m_iTier":5,"m_dValue":1.5})");
    std::optional<std::string> m_Likes = std::string(R"({"m_iTier":1,"m_dValue":250.0})");
    std::optional<std::string> m_TotalLikes = std::string(R"({"m_iTier":2,"m_dValue":3.25})");
    std::int32_t m_Xp = 1234;
    std::int32_t m_Level = 17;
    bool m_bXPFreeSpin = false;
    bool m_bSeenStoreCTA = true;
    std::vector<std::int32_t> m_SlotLevels = std::vector<std::int32_t>(32, 3);
    std::vector<std::int32_t> m_SlotIDs = std::vector<std::int32_t>(32, -1);
    std::vector<std::int32_t> m_EarningSlotIDs = std::vector<std::int32_t>(32, -1);
    std::vector<std::int32_t> m_MergeItemBuyCounter = std::vector<std::int32_t>(512, 7);
    std::int32_t m_HighestMergeItemLevel = 21;
    std::int64_t m_BonusIncomeTimeStamp = 0;
    List<cBenchUpgradeItem> m_UpgradeItems;
    float m_fVIPCustomerWalkinTime = 12.5f;
    std::vector<std::int32_t> m_MissionLevelCollected = std::vector<std::int32_t>(32, 1);
    std::vector<std::int32_t> m_DailyMissionStartingStat = std::vector<std::int32_t>(32, 40);
    std::vector<std::int32_t> m_DailyMissionsLevel = std::vector<std::int32_t>(32, -1);
    std::vector<std::int32_t> m_ItemsOwnedTotal = std::vector<std::int32_t>(512, 2);
    std::vector<bool> m_DailyMissionCollected = std::vector<bool>(32, false);
    List<cBenchQueueItem> m_QueueItems;
    float m_ShopVideoTimeRemaining = -1.0f;
    std::vector<bool> m_bTutorialCompleted = std::vector<bool>(32, true);
    std::int64_t _mISpinnerNextRefreshDate = 630822816000000000;
    List<std::int32_t> m_AnalMissionDoneSentID = {1, 2, 3, 4};
    List<std::int32_t> m_AnalMissionDoneSentLevel = {1, 1, 2, 2};
    List<std::int32_t> m_AnalDailyMissionDoneSent = {5};
    List<std::int32_t> m_CustomerRequests = List<std::int32_t>(8, -1);
    std::string m_WhatsNewVersion = "1.0.0";
    bool m_bUpdatedVersionTutorial = true;

    cBenchPlayer()
    {
        m_UpgradeItems.reserve(32);
        for (std::int32_t i = 0; i < 32; ++i)
            m_UpgradeItems.push_back({i, i % 3, i * 1000});
        m_QueueItems.reserve(50);
        for (std::int32_t i = 0; i < 12; ++i)
            m_QueueItems.push_back({i, i % 3});
    }

    template <class V> void Visit(V& v)
    {
        v("m_PlayerSettings", m_PlayerSettings);
        v("m_HighScore", m_HighScore);
        v("m_FirstSessionTimeStamp", m_FirstSessionTimeStamp);
        v("m_TimeStamp", m_TimeStamp);
        v("m_Counters", m_Counters);
        v("m_Coins", m_Coins);
        v("m_TotalCoins", m_TotalCoins);
        v("m_Likes", m_Likes);
        v("m_TotalLikes", m_TotalLikes);
        v("m_Xp", m_Xp);
        v("m_Level", m_Level);
        v("m_bXPFreeSpin", m_bXPFreeSpin);
        v("m_bSeenStoreCTA", m_bSeenStoreCTA);
        v("m_SlotLevels", m_SlotLevels);
        v("m_SlotIDs", m_SlotIDs);
        v("m_EarningSlotIDs", m_EarningSlotIDs);
        v("m_MergeItemBuyCounter", m_MergeItemBuyCounter);
        v("m_HighestMergeItemLevel", m_HighestMergeItemLevel);
        v("m_BonusIncomeTimeStamp", m_BonusIncomeTimeStamp);
        v("m_UpgradeItems", m_UpgradeItems);
        v("m_fVIPCustomerWalkinTime", m_fVIPCustomerWalkinTime);
        v("m_MissionLevelCollected", m_MissionLevelCollected);
        v("m_DailyMissionStartingStat", m_DailyMissionStartingStat);
        v("m_DailyMissionsLevel", m_DailyMissionsLevel);
        v("m_ItemsOwnedTotal", m_ItemsOwnedTotal);
        v("m_DailyMissionCollected", m_DailyMissionCollected);
        v("m_QueueItems", m_QueueItems);
        v("m_ShopVideoTimeRemaining", m_ShopVideoTimeRemaining);
        v("m_bTutorialCompleted", m_bTutorialCompleted);
        v("_mISpinnerNextRefreshDate", _mISpinnerNextRefreshDate);
        v("m_AnalMissionDoneSentID", m_AnalMissionDoneSentID);
        v("m_AnalMissionDoneSentLevel", m_AnalMissionDoneSentLevel);
        v("m_AnalDailyMissionDoneSent", m_AnalDailyMissionDoneSent);
        v("m_CustomerRequests", m_CustomerRequests);
        v("m_WhatsNewVersion", m_WhatsNewVersion);
        v("m_bUpdatedVersionTutorial", m_bUpdatedVersionTutorial);
    }
};

void BM_NrbfSerializePlayer(benchmark::State& state)
{
    const cBenchPlayer player;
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
    const Nrbf::Bytes stream = Nrbf::Serialize(cBenchPlayer{});
    for (auto _ : state)
    {
        cBenchPlayer player;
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
    const cBenchPlayer player;
    for (auto _ : state)
    {
        cBenchPlayer read;
        const bool ok = Nrbf::Deserialize(Nrbf::Serialize(player), read);
        benchmark::DoNotOptimize(ok);
    }
    Log::SetEcho(true);
}
BENCHMARK(BM_NrbfRoundTripPlayer);
} // namespace
