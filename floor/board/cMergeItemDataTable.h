#pragma once
// The tier table as its data file holds it (data/config/tiers.json): the tier records in tier order
// and the picture standing for any cake. The board loads it when it is created; `--validate-data`
// runs Check on it.
//
// A usable table (Check gives no problem):
// - 2 to 512 tiers (a merge needs two; the player record counts 512 tiers);
// - every tier: a title with an English text, a valid picture, a starting price, earnings and a
//   time to earn above 0, a price multiplier of at least 1, XP of at least 0 (above 0 from tier 1:
//   every merge raises the level), rewards of at least 0, drop levels 0 <= x <= y <= its own index
//   (a box never holds a tier above the highest reached), spawn intervals 0 < x <= y;
// - amounts are finite and at tier 0 or above;
// - a higher tier never costs less, earns less per cycle or gives less XP than the tier below.

#include "floor/board/cMergeItemData.h"

#include <string>
#include <vector>

class cMergeItemDataTable
{
public:
    static constexpr std::size_t MAX_TIERS = 512;

    std::vector<cMergeItemData> m_Data;
    cMergeItemData::cPicture m_AnyCakeImage;

    template <class V> void Visit(V& v)
    {
        v("m_Data", m_Data);
        v("m_AnyCakeImage", m_AnyCakeImage);
    }

    // Reads the data file (relative to the read-only data folder); false when it cannot be read.
    // Unknown keys and wrong types are logged (and collected by the data check).
    bool Load(const std::string& relativePath);
    // One text per broken rule, naming the tier and field ("m_Data[3].m_fTimeToEarn: ...").
    std::vector<std::string> Check() const;
    // `--validate-data`: the game's file loads without a warning and passes Check.
    static void ValidateDataFile(std::vector<std::string>& problems);
};
