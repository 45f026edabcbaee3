// Fuzzes the player save's load: the bytes of a plain player file through the MS-NRBF reader and
// the mapper into the player record, then the repair that runs after every load. Whatever the
// bytes, the load refuses or succeeds without a fault, and afterwards every list has the length
// the record's accessors rely on.

#include "core/savedata/cSaveDataComponent_Player.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;

    cSaveDataComponent_Player component;
    std::string error;
    component.DecodeFile(std::span(data, size), error);
    cSaveDataPlayer& player = component.GetSaveData();
    player.FixSaveData("1.0.0");

    if (player.m_UpgradeItems.size() != cSaveDataPlayer::m_NumUpgradeTypes ||
        player.m_CustomerRequests.size() != cSaveDataPlayer::m_NumCustomerRequests ||
        player.m_QueueItems.size() > cSaveDataPlayer::m_nQueueMax ||
        player.m_AnalMissionDoneSentID.size() != player.m_AnalMissionDoneSentLevel.size())
        std::abort();
    for (std::int32_t id = 0; id < 32; ++id)
    {
        if (player.GetUpgradeItem(id) == nullptr || player.GetUpgradeItem(id)->m_ID != id)
            std::abort();
    }
    // The accessors that walk the lists and stamps.
    (void)player.GetIsAnalMissionDoneSent(3, 1);
    (void)player.GetNextCustomerRequest();
    (void)player.SpawnQueueItem();
    (void)player.HasBonusIncome();
    (void)player.CanVIPDailyGiveReward();
    (void)player.GetVIPCustomerTimeRemaining();
    player.SetDailyMissionTimeStamp(86400);
    return 0;
}
