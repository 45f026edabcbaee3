/*
 * Works out the coins earned in a span of time, pays them, and reads the list of boosts from the
 * data file. GiveEarningForTime pays what GetEarningForTime returns at that moment, so a quote and
 * a payment follow one calculation. Awake and ValidateDataFile both pass the file through
 * ToBoosts, so validation rejects the same entries as the game does and then adds checks that only
 * report.
 */
#include "features/boosts/cBoostsManager.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "features/boosts/cBonusManager.h"
#include "floor/board/cSlotManager.h"

#include <fmt/format.h>

void cBoostsManager::Awake()
{
    Main::BoostsManager = this;
    // A list that already holds boosts is kept; the file is read only into an empty one. If the
    // load fails, the list stays empty.
    if (m_BoostData.empty())
    {
        cBoostsFile file;
        if (Json::LoadDataFile(DATA_FILE, file))
        {
            std::vector<std::string> problems;
            m_BoostData = ToBoosts(file, problems);
            for (const std::string& problem : problems)
            {
                Log::Warning("{}: {}", DATA_FILE, problem);
            }
        }
    }
}

void cBoostsManager::OnDestroy()
{
    // A manager that registered later has taken this one's place in Main and must stay registered.
    if (Main::BoostsManager == this)
    {
        Main::BoostsManager = nullptr;
    }
}

// Income per second times the bonus multiplier times the seconds: 10 coins per second with a
// multiplier of 2 over 3600 seconds give 72000. Without a board, or for a span of 0 or less, the
// result is an empty amount.
cCurrencyTier cBoostsManager::GetEarningForTime(int seconds) const
{
    if (Main::SlotManager == nullptr || seconds <= 0)
    {
        return {};
    }
    cCurrencyTier earning = Main::SlotManager->GetTotalEarnPerSecond(false, false);
    const float multiplier =
        Main::BonusManager != nullptr ? Main::BonusManager->GetMultiplyBonus(true, true, false, false) : 1.0f;
    earning = earning * multiplier;
    return earning * static_cast<float>(seconds);
}

void cBoostsManager::GiveEarningForTime(int seconds)
{
    const cCurrencyTier earning = GetEarningForTime(seconds);
    if (Main::CurrencyManager != nullptr)
    {
        Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, earning);
    }
    Log::Info("Time earnings - Earned {} for {} seconds", earning.GenerateText(true), seconds);
}

std::vector<cBoostData> cBoostsManager::ToBoosts(const cBoostsFile& file, std::vector<std::string>& problems)
{
    std::vector<cBoostData> boosts;
    for (std::size_t i = 0; i < file.m_BoostData.size(); ++i)
    {
        const cBoostEntry& entry = file.m_BoostData[i];
        std::string pictureError;
        // The picture is checked last, so an entry that already fails on its title, price or time
        // span is reported without a picture error.
        if (entry.m_TitleText.empty() || entry.m_Price <= 0 || entry.m_TimeSpan <= 0 ||
            !entry.m_Image.Check(pictureError))
        {
            // The index is the place in the file, which differs from the place in the result once
            // an entry has been left out.
            problems.push_back(
                fmt::format("m_BoostData[{}] needs a title term, a price and a time span above 0 "
                            "and a picture{}{}; it is left out",
                            i, pictureError.empty() ? "" : ": ", pictureError));
            continue;
        }
        cBoostData boost;
        boost.m_TitleText = entry.m_TitleText;
        boost.m_Price = entry.m_Price;
        boost.m_Image = entry.m_Image.ToSprite(entry.m_TitleText);
        boost.m_TimeSpan = entry.m_TimeSpan;
        boosts.push_back(std::move(boost));
    }
    return boosts;
}

void cBoostsManager::ValidateDataFile(std::vector<std::string>& problems)
{
    Json::WarningCollector collector;
    cBoostsFile file;
    const bool loaded = Json::LoadDataFile(DATA_FILE, file);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    if (!loaded)
    {
        return;
    }
    std::vector<std::string> found;
    const std::vector<cBoostData> boosts = ToBoosts(file, found);
    if (boosts.empty())
    {
        found.push_back("m_BoostData holds no boost: the shop's boosts tab would be empty");
    }
    for (const cBoostData& boost : boosts)
    {
        // GetTitle divides by 3600 and drops the rest, so 5400 seconds would read as 1 hour.
        // ToBoosts still keeps such a boost.
        if (boost.m_TimeSpan % 3600 != 0)
        {
            found.push_back(fmt::format("{} lasts {} s: the title shows whole hours, so a span is a whole "
                                        "number of hours",
                                        boost.m_TitleText, boost.m_TimeSpan));
        }
    }
    for (const std::string& problem : found)
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}
