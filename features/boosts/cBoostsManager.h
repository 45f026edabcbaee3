#pragma once
// Instant earnings (Main.BoostsManager): pays the coins the tables would earn in a number of seconds.
// The boosts on sale in the shop are read from the data file when the manager is created; the shop's
// boost cards and the prize wheel's time-warp prize pay through GiveEarningForTime.
//
// Rules:
// - The earning is the board's income per second without bonus income or the VIP customer, times
//   the upgrades' and full-tables' share of the multiplier, times the seconds; an empty board (or
//   no board) earns 0.
// - A boost that cannot be read (no title, a price or time span of 0 or less) is left out with a log
//   line; the list keeps the file's order.

#include "core/currency/cCurrencyTier.h"
#include "engine/Component.h"
#include "features/boosts/cBoostData.h"
#include "floor/board/cMergeItemData.h"

#include <string>
#include <vector>

class cBoostsManager : public Component
{
public:
    static constexpr const char* DATA_FILE = "config/boosts.json";

    // One boost as the data file holds it (the picture is drawn from shapes and colours).
    struct cBoostEntry
    {
        std::string m_TitleText;
        std::int32_t m_Price = 0;
        cMergeItemData::cPicture m_Image;
        std::int32_t m_TimeSpan = 0;
        template <class V> void Visit(V& v)
        {
            v("m_TitleText", m_TitleText);
            v("m_Price", m_Price);
            v("m_Image", m_Image);
            v("m_TimeSpan", m_TimeSpan);
        }
    };
    struct cBoostsFile
    {
        std::vector<cBoostEntry> m_BoostData;
        template <class V> void Visit(V& v) { v("m_BoostData", m_BoostData); }
    };

    // The boosts on sale, in shop order (read from DATA_FILE when created and none were given).
    std::vector<cBoostData> m_BoostData;

    // The coins the tables earn in that many seconds (see the rules).
    cCurrencyTier GetEarningForTime(int seconds) const;
    // Credits GetEarningForTime(seconds) as coins, with a log line.
    void GiveEarningForTime(int seconds);

    // The usable boosts of a file's entries, with a problem line for each one left out.
    static std::vector<cBoostData> ToBoosts(const cBoostsFile& file, std::vector<std::string>& problems);
    // The --validate-data check of DATA_FILE.
    static void ValidateDataFile(std::vector<std::string>& problems);

    void Awake() override;
    void OnDestroy() override;
};
