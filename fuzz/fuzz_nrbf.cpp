// Fuzzes the save codec's reader: the parser on its own, then the full load into records shaped
// like the saves (fixed arrays, lists of records, texts, a dictionary, a record that nests itself).

#include "engine/Log.h"
#include "engine/Visit.h"
#include "engine/nrbf/Nrbf.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
struct cFuzzItem
{
    static constexpr const char* TYPE_NAME = "cFuzz+cItem";
    std::int32_t m_iLevel = 0;
    std::int32_t m_BoxType = 0;
    std::int64_t m_UnlockStartTime = 0;
    template <class V> void Visit(V& v)
    {
        v("m_iLevel", m_iLevel);
        v("m_BoxType", m_BoxType);
        v("m_UnlockStartTime", m_UnlockStartTime);
    }
};

struct cFuzzBalances : std::map<std::string, std::int32_t>
{
    static constexpr const char* TYPE_NAME = "cFuzz+cBalances";
};

struct cFuzzNode
{
    static constexpr const char* TYPE_NAME = "cFuzz+cNode";
    std::int32_t m_iValue = 0;
    std::vector<cFuzzNode> m_Children;
    template <class V> void Visit(V& v)
    {
        v("m_iValue", m_iValue);
        v("m_Children", m_Children);
    }
};

struct cFuzzRecord
{
    static constexpr const char* TYPE_NAME = "cFuzz+cRecord";
    std::vector<bool> m_Settings = std::vector<bool>(50, false);
    std::int32_t m_Level = 0;
    std::int64_t m_TimeStamp = 0;
    float m_fTime = 0.0f;
    double m_dRatio = 0.0;
    std::optional<std::string> m_Coins;
    std::string m_sVersion;
    std::array<std::int32_t, 32> m_SlotIDs{};
    std::vector<std::int32_t> m_Counts = std::vector<std::int32_t>(512, 0);
    List<cFuzzItem> m_UpgradeItems;
    List<std::int32_t> m_Requests;
    std::vector<std::optional<std::string>> m_Names;
    std::vector<std::vector<std::int32_t>> m_Jagged;
    std::optional<std::int32_t> m_MaybeCount;
    cFuzzBalances m_Balances;
    cFuzzNode m_Tree;
    template <class V> void Visit(V& v)
    {
        v("m_Settings", m_Settings);
        v("m_Level", m_Level);
        v("m_TimeStamp", m_TimeStamp);
        v("m_fTime", m_fTime);
        v("m_dRatio", m_dRatio);
        v("m_Coins", m_Coins);
        v("m_sVersion", m_sVersion);
        v("m_SlotIDs", m_SlotIDs);
        v("m_Counts", m_Counts);
        v("m_UpgradeItems", m_UpgradeItems);
        v("m_Requests", m_Requests);
        v("m_Names", m_Names);
        v("m_Jagged", m_Jagged);
        v("m_MaybeCount", m_MaybeCount);
        v("m_Balances", m_Balances);
        v("m_Tree", m_Tree);
    }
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

    const std::span<const std::uint8_t> bytes(data, size);
    Nrbf::Graph graph;
    Nrbf::Reader reader;
    reader.Parse(bytes, graph);

    cFuzzRecord record;
    if (Nrbf::Deserialize(bytes, record))
    {
        // Whatever was accepted must write out again and load back. Shared objects come back
        // unshared and defaults fill absent fields, so the second load may need more room.
        const Nrbf::Bytes again = Nrbf::Serialize(record);
        Nrbf::Limits roomy;
        roomy.m_nMaxBytes = std::size_t{1} << 30;
        roomy.m_nMaxObjects = std::size_t{1} << 23;
        roomy.m_nMaxValues = std::size_t{1} << 23;
        cFuzzRecord reread;
        if (!Nrbf::Deserialize(again, reread, nullptr, roomy))
            __builtin_trap();
    }
    return 0;
}
