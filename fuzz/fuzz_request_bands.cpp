// Feeds arbitrary text to the request chooser's bands as remote data would: the overwrite must
// refuse it or take it, never crash; the bands it takes must then choose tiers without reading
// outside any list, whatever the lists hold.
#include "core/remotedata/RemoteAsset.h"
#include "engine/Log.h"
#include "floor/requests/cCakeRequestData.h"
#include "floor/requests/cCakeRequestManager.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
// A game view whose answers and dice come from the input's bytes.
class ByteContext : public ICakeRequestContext
{
public:
    // Keeps a pointer to the input without copying it, so the bytes must outlive the context.
    ByteContext(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}

    int GetHighestMergeItemLevel() const override { return m_iHighest; }
    bool IsNewLikesTutorialCompleted() const override { return true; }
    int TakeSavedCustomerRequest() override { return -1; }
    // The game-state answers read fixed positions, so they stay the same for a whole input, while
    // the dice below move on with each roll.
    int GetCustomersServedSinceMaxRequest() const override { return Byte(3); }
    void MaxCakeRequested() override {}
    bool IsMergingTutorialActive() const override { return false; }
    int GetMaxLevel() const override { return 29; }
    int GetMinDropLevel(int /*highestTier*/) const override { return Byte(5) % 6; }
    // Goes negative while the highest level is below 9: level 0 gives -9.
    int GetQuickBuyLevel() const override { return m_iHighest - 9; }
    int NumberOfFreeSlots() const override { return Byte(7) % 17; }
    int FreeRequestSlots() const override { return Byte(11) % 9; }
    bool CanAffordQuickBuy() const override { return (Byte(13) & 1) != 0; }
    // Gives 1 to 100: byte 0 rolls 1 and byte 255 rolls 56.
    int RollPercent() override { return 1 + Next() % 100; }
    // max is exclusive: for 2 to 5, byte 7 gives 2 + 7 % 3 = 3. An empty range returns min, which
    // avoids a modulo by zero and uses up no byte.
    int RandomRange(int min, int max) override { return max <= min ? min : min + Next() % (max - min); }

    int m_iHighest = 0;

private:
    // Positions wrap round the input, so with 4 bytes position 13 reads byte 1; an empty input
    // reads as 0.
    int Byte(std::size_t at) const { return m_Size == 0 ? 0 : m_Data[at % m_Size]; }
    int Next() { return Byte(m_iCursor++); }

    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_iCursor = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    // Parsing with exceptions off marks bad text as discarded. The same bytes later serve as the
    // dice.
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (json.is_discarded())
    {
        return 0;
    }
    cCakeRequestTable table;
    table.m_Datas.resize(1);
    const RemoteAsset asset = MakeRemoteAsset<cCakeRequestTable>(
        &table, "cCakeRequestData", table, [](const cCakeRequestTable& t) { return t.CheckValues(); });
    if (!asset.m_Overwrite(json))
    {
        return 0;
    }

    cCakeRequestManager chooser;
    auto context = std::make_unique<ByteContext>(data, size);
    // Kept because ownership moves to the chooser on the next line, while the loop still has to
    // change the highest level.
    ByteContext* view = context.get();
    chooser.SetContext(std::move(context));
    chooser.SetDatas(table.m_Datas);
    // Drives the chooser through levels 0 to 23 with varied arrivals, merges and removals; the
    // first tick passes no time and the last 11.5.
    for (int i = 0; i < 24; ++i)
    {
        view->m_iHighest = i;
        chooser.OnNewCakeArrival(i % 7);
        chooser.OnNewRequest(chooser.GetLevel(false));
        chooser.OnMerge(i % 5 + 1);
        chooser.OnCakeRemoved(i % 3);
        chooser.OnNewTierUnlocked();
        chooser.Tick(0.5f * static_cast<float>(i));
    }
    return 0;
}
