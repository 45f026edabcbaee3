#include "core/cGameplayConfiguration.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/EnumNames.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr std::int32_t SECONDS_PER_DAY = 86400;
constexpr std::int64_t INT32_TOP = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t INT32_BOTTOM = std::numeric_limits<std::int32_t>::min();

std::int32_t Saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp(value, INT32_BOTTOM, INT32_TOP));
}

// Negative weights are damaged data and count as none.
std::int64_t UsableWeight(std::int32_t weight)
{
    return std::max<std::int64_t>(weight, 0);
}

std::int64_t SumOfWeights(std::span<const std::int32_t> weights)
{
    std::int64_t sum = 0;
    for (std::int32_t weight : weights)
        sum += UsableWeight(weight);
    return sum;
}

std::int32_t HighestTierOfPlayer()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player == nullptr ? 0 : player->GetHighestMergeItemLevel();
}

constexpr EnumName<cGameplayConfiguration::eGamePhase> PHASE_NAMES[] = {
    {cGameplayConfiguration::eGamePhase::START_GAME, "start"},
    {cGameplayConfiguration::eGamePhase::MID_GAME, "mid"},
    {cGameplayConfiguration::eGamePhase::END_GAME, "end"},
};

const char* PhaseName(cGameplayConfiguration::eGamePhase phase)
{
    return EnumNames::Name(PHASE_NAMES, phase, "end");
}
} // namespace

// ---- curves ----

bool cGameplayConfiguration::cCurve::Build(std::string& error)
{
    m_Curve = AnimationCurve();
    if (m_Keys.empty())
        return true;
    nlohmann::json json = nlohmann::json::object();
    nlohmann::json keys = nlohmann::json::array();
    for (const std::vector<float>& key : m_Keys)
        keys.push_back(key);
    json["keys"] = std::move(keys);
    if (!m_sPre.empty())
        json["pre"] = m_sPre;
    if (!m_sPost.empty())
        json["post"] = m_sPost;
    std::optional<AnimationCurve> curve = AnimationCurve::FromJson(json, error);
    if (!curve)
        return false;
    m_Curve = std::move(*curve);
    return true;
}

float cGameplayConfiguration::cCurve::LastKeyTime() const
{
    return m_Curve.Empty() ? 0.0f : m_Curve.Keys().back().m_fTime;
}

// ---- loading ----

bool cGameplayConfiguration::Load()
{
    const bool loaded = Json::LoadDataFile(DATA_FILE, *this);
    OnEnable();
    return loaded;
}

void cGameplayConfiguration::OnEnable()
{
    for (auto [name, curve] : {std::pair{"m_SpawnTimerVariation", &m_SpawnTimerVariation},
                               std::pair{"m_CakeSquidge", &m_CakeSquidge}})
    {
        std::string error;
        if (!curve->Build(error))
            Log::Error("[G] Gameplay configuration curve {} is not usable ({}); it is left empty", name,
                       error);
    }
    // A missing requirement (or one that is not a positive amount) would complete the achievement
    // at once or never.
    const bool usable = m_Get5000LikesReq.m_Tier >= 0 && std::isfinite(m_Get5000LikesReq.m_Currency) &&
                        m_Get5000LikesReq.m_Currency > 0.0;
    if (!usable)
    {
        Log::Error("[G] Get x likes requirement was NULL!");
        m_Get5000LikesReq = cCurrencyTier(0, 5000.0, true);
    }
}

std::vector<std::string> cGameplayConfiguration::CheckValues() const
{
    std::vector<std::string> problems;
    auto add = [&problems](const std::string& key, const std::string& message)
    { problems.push_back(key + ": " + message); };
    auto range = [&add](const char* minKey, std::int32_t min, const char* maxKey, std::int32_t max)
    {
        if (min > max)
            add(minKey, "is above " + std::string(maxKey) + " (" + std::to_string(min) + " > " +
                            std::to_string(max) + ")");
    };

    if (m_iMidGamePhase > m_iEndGamePhase)
        add("m_iMidGamePhase", "is above m_iEndGamePhase: the mid game would never be reached");
    range("m_iDailyMissionRewardMin", m_iDailyMissionRewardMin, "m_iDailyMissionRewardMax",
          m_iDailyMissionRewardMax);
    range("m_iBalloonTimeMin", m_iBalloonTimeMin, "m_iBalloonTimeMax", m_iBalloonTimeMax);
    range("m_iFreeItemVideoMinTime_StartGame", m_iFreeItemVideoMinTime_StartGame,
          "m_iFreeItemVideoMaxTime_StartGame", m_iFreeItemVideoMaxTime_StartGame);
    range("m_iFreeItemVideoMinTime_MidGame", m_iFreeItemVideoMinTime_MidGame,
          "m_iFreeItemVideoMaxTime_MidGame", m_iFreeItemVideoMaxTime_MidGame);
    range("m_iFreeItemVideoMinTime_EndGame", m_iFreeItemVideoMinTime_EndGame,
          "m_iFreeItemVideoMaxTime_EndGame", m_iFreeItemVideoMaxTime_EndGame);
    range("m_iUpgradeChanceMinTime_StartGame", m_iUpgradeChanceMinTime_StartGame,
          "m_iUpgradeChanceMaxTime_StartGame", m_iUpgradeChanceMaxTime_StartGame);
    range("m_iUpgradeChanceMinTime_MidGame", m_iUpgradeChanceMinTime_MidGame,
          "m_iUpgradeChanceMaxTime_MidGame", m_iUpgradeChanceMaxTime_MidGame);
    range("m_iUpgradeChanceMinTime_EndGame", m_iUpgradeChanceMinTime_EndGame,
          "m_iUpgradeChanceMaxTime_EndGame", m_iUpgradeChanceMaxTime_EndGame);
    range("m_iUpgradeChancePurchasesMin", m_iUpgradeChancePurchasesMin, "m_iUpgradeChancePurchasesMax",
          m_iUpgradeChancePurchasesMax);

    for (auto [key, weights] :
         {std::pair{"m_iMysteryBox_StartGameRewardLevels", &m_iMysteryBox_StartGameRewardLevels},
          std::pair{"m_iMysteryBox_MidGameRewardLevels", &m_iMysteryBox_MidGameRewardLevels},
          std::pair{"m_iMysteryBox_EndGameRewardLevels", &m_iMysteryBox_EndGameRewardLevels}})
    {
        for (std::size_t i = 0; i < weights->size(); ++i)
        {
            if ((*weights)[i] < 0)
                add(std::string(key) + "[" + std::to_string(i) + "]", "a weight cannot be negative");
        }
        const std::int64_t sum = SumOfWeights(*weights);
        if (sum <= 0)
            add(key, "has no positive weight: every mystery box would hold the lowest cake");
        else if (sum > INT32_TOP)
            add(key, "the weights add up to more than a whole number can hold");
    }
    for (std::size_t i = 0; i < m_BonusIncomeTimeIncreases.size(); ++i)
    {
        if (m_BonusIncomeTimeIncreases[i] <= 0)
            add("m_BonusIncomeTimeIncreases[" + std::to_string(i) + "]",
                "a step must add time (a step of 0 reads as the end of the table)");
    }
    if (m_BonusIncomeTimeIncreases.empty())
        add("m_BonusIncomeTimeIncreases", "is empty: bonus income could never be bought");
    if (m_PremiumCustomerWalkInTimes.empty())
        add("m_PremiumCustomerWalkInTimes", "needs at least one entry");
    for (std::size_t i = 0; i < m_PremiumCustomerWalkInTimes.size(); ++i)
    {
        if (m_PremiumCustomerWalkInTimes[i] < 1)
            add("m_PremiumCustomerWalkInTimes[" + std::to_string(i) + "]", "must be at least 1 second");
    }
    if (m_PremiumCustomerWalkInVariation < 0)
        add("m_PremiumCustomerWalkInVariation", "cannot be negative");

    for (auto [key, curve] : {std::pair{"m_SpawnTimerVariation", &m_SpawnTimerVariation},
                              std::pair{"m_CakeSquidge", &m_CakeSquidge}})
    {
        cCurve copy = *curve;
        std::string error;
        if (!copy.Build(error))
            add(key, error);
        else if (!copy.IsSet())
            add(key, "has no keys");
    }
    if (!(m_SpawnTimerIncrement > 0.0f))
        add("m_SpawnTimerIncrement", "must be above 0, or the customers' rhythm never moves on");

    if (m_fVIPPass_CustomerEatingSpeedIncrease < 0.0f || m_fVIPPass_CustomerEatingSpeedIncrease > 0.95f)
        add("m_fVIPPass_CustomerEatingSpeedIncrease",
            "must lie from 0 to 0.95 (a cake needs some time to earn)");
    if (m_fVIPPass_OfflineEarningsIncrease < 0.0f)
        add("m_fVIPPass_OfflineEarningsIncrease", "cannot be negative");
    if (m_iVIPPass_NumberOfExtraSlots < 0)
        add("m_iVIPPass_NumberOfExtraSlots", "cannot be negative");
    if (m_iVIPPass_GemsPerDay < 0)
        add("m_iVIPPass_GemsPerDay", "cannot be negative");

    if (m_Get5000LikesReq.m_Tier < 0 || !(m_Get5000LikesReq.m_Currency > 0.0))
        add("m_Get5000LikesReq", "must be a positive amount");
    if (m_ShareStoreLink.rfind("https://", 0) != 0)
        add("m_ShareStoreLink", "must be an https:// address");
    return problems;
}

void cGameplayConfiguration::ValidateDataFile(std::vector<std::string>& problems)
{
    Json::WarningCollector collector;
    cGameplayConfiguration configuration;
    const bool loaded = Json::LoadDataFile(DATA_FILE, configuration);
    for (const std::string& line : collector.Lines())
        problems.push_back(line);
    if (!loaded)
        return;
    for (const std::string& problem : configuration.CheckValues())
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
}

// ---- phases ----

cGameplayConfiguration::eGamePhase cGameplayConfiguration::GetGamePhase(std::int32_t highestTier) const
{
    if (highestTier < m_iMidGamePhase)
        return eGamePhase::START_GAME;
    if (highestTier < m_iEndGamePhase)
        return eGamePhase::MID_GAME;
    return eGamePhase::END_GAME;
}

cGameplayConfiguration::eGamePhase cGameplayConfiguration::GetGamePhase() const
{
    return GetGamePhase(HighestTierOfPlayer());
}

void cGameplayConfiguration::PhaseRange(eGamePhase phase, std::int32_t startMin, std::int32_t startMax,
                                        std::int32_t midMin, std::int32_t midMax, std::int32_t endMin,
                                        std::int32_t endMax, std::int32_t& min, std::int32_t& max)
{
    switch (phase)
    {
    case eGamePhase::START_GAME:
        min = startMin;
        max = startMax;
        break;
    case eGamePhase::MID_GAME:
        min = midMin;
        max = midMax;
        break;
    default:
        min = endMin;
        max = endMax;
        break;
    }
}

// ---- timers ----

std::int32_t cGameplayConfiguration::GetBalloonTime() const
{
    return Random::Shared().Range(m_iBalloonTimeMin, m_iBalloonTimeMax);
}

std::int32_t cGameplayConfiguration::GetDailyPlayTime() const
{
    return std::clamp(m_iDailyPlayTime, 0, SECONDS_PER_DAY);
}

std::int32_t cGameplayConfiguration::GetShopFreeItemVideoTime(std::int32_t highestTier) const
{
    std::int32_t min = 0;
    std::int32_t max = 0;
    PhaseRange(GetGamePhase(highestTier), m_iFreeItemVideoMinTime_StartGame,
               m_iFreeItemVideoMaxTime_StartGame, m_iFreeItemVideoMinTime_MidGame,
               m_iFreeItemVideoMaxTime_MidGame, m_iFreeItemVideoMinTime_EndGame,
               m_iFreeItemVideoMaxTime_EndGame, min, max);
    return Random::Shared().Range(min, max);
}

std::int32_t cGameplayConfiguration::GetShopFreeItemVideoTime() const
{
    return GetShopFreeItemVideoTime(HighestTierOfPlayer());
}

std::int32_t cGameplayConfiguration::GetShopUpgradeChanceTime(std::int32_t highestTier) const
{
    std::int32_t min = 0;
    std::int32_t max = 0;
    PhaseRange(GetGamePhase(highestTier), m_iUpgradeChanceMinTime_StartGame,
               m_iUpgradeChanceMaxTime_StartGame, m_iUpgradeChanceMinTime_MidGame,
               m_iUpgradeChanceMaxTime_MidGame, m_iUpgradeChanceMinTime_EndGame,
               m_iUpgradeChanceMaxTime_EndGame, min, max);
    return Random::Shared().Range(min, max);
}

std::int32_t cGameplayConfiguration::GetShopUpgradeChanceTime() const
{
    return GetShopUpgradeChanceTime(HighestTierOfPlayer());
}

// ---- mystery boxes ----

const List<std::int32_t>& cGameplayConfiguration::GetMysteryBoxWeights(eGamePhase phase) const
{
    switch (phase)
    {
    case eGamePhase::START_GAME:
        return m_iMysteryBox_StartGameRewardLevels;
    case eGamePhase::MID_GAME:
        return m_iMysteryBox_MidGameRewardLevels;
    default:
        return m_iMysteryBox_EndGameRewardLevels;
    }
}

std::int32_t cGameplayConfiguration::GetMysyteryBoxItemLevel(std::int32_t highestTier) const
{
    const eGamePhase phase = GetGamePhase(highestTier);
    const List<std::int32_t>& weights = GetMysteryBoxWeights(phase);
    if (SumOfWeights(weights) <= 0)
        Log::Warning("[G] The {} game's mystery-box weights have no positive entry; the box holds tier 0",
                     PhaseName(phase));
    return GetMysteryBoxItem(highestTier, weights);
}

std::int32_t cGameplayConfiguration::GetMysyteryBoxItemLevel() const
{
    return GetMysyteryBoxItemLevel(HighestTierOfPlayer());
}

std::int32_t cGameplayConfiguration::GetMysteryBoxItem(std::int32_t highestTier,
                                                       std::span<const std::int32_t> weights)
{
    const std::int64_t sum = SumOfWeights(weights);
    if (sum > INT32_TOP)
    {
        Log::Error("[G] Mystery-box weights add up to {}, beyond a whole number; the box holds tier 0", sum);
        return 0;
    }
    const std::int64_t draw = Random::Shared().Range(1, static_cast<std::int32_t>(sum));
    return GetMysteryBoxItemForDraw(highestTier, weights, draw);
}

std::int32_t cGameplayConfiguration::GetMysteryBoxItemForDraw(std::int32_t highestTier,
                                                              std::span<const std::int32_t> weights,
                                                              std::int64_t draw)
{
    // From the last entry down: the remaining sum is where entry k's share of the draws begins.
    std::int64_t remaining = SumOfWeights(weights);
    for (std::size_t k = weights.size(); k-- > 0;)
    {
        const std::int64_t weight = UsableWeight(weights[k]);
        if (weight == 0)
            continue;
        remaining -= weight;
        if (draw >= remaining)
            return Saturate(
                std::max<std::int64_t>(0, std::int64_t{highestTier} - static_cast<std::int64_t>(k)));
    }
    return 0;
}

// ---- bonus income ----

std::int32_t cGameplayConfiguration::GetMaxBonusTimeIncreases() const
{
    return Saturate(static_cast<std::int64_t>(m_BonusIncomeTimeIncreases.size()));
}

std::int32_t cGameplayConfiguration::GetTotalBonusTime() const
{
    std::int64_t total = 0;
    for (std::int32_t seconds : m_BonusIncomeTimeIncreases)
        total += seconds;
    return Saturate(total);
}

std::int32_t cGameplayConfiguration::GetNextTimeBonus(std::int32_t bonusIncomeLevel) const
{
    const std::int32_t level = std::max(bonusIncomeLevel, 0);
    if (level >= GetMaxBonusTimeIncreases())
        return 0;
    return m_BonusIncomeTimeIncreases[static_cast<std::size_t>(level)];
}

std::int32_t cGameplayConfiguration::GetNextTimeBonus() const
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return GetNextTimeBonus(player == nullptr ? 0 : player->GetBonusIncomeLevel());
}

// ---- premium customer ----

std::int32_t cGameplayConfiguration::GetPremiumCustomerWalkInTime(std::int32_t premiumCustomersServed) const
{
    std::int64_t base = 0;
    if (m_PremiumCustomerWalkInTimes.empty())
    {
        Log::Warning("[G] The premium customer's walk-in table is empty; only the variation is used");
    }
    else
    {
        const std::int64_t last = static_cast<std::int64_t>(m_PremiumCustomerWalkInTimes.size()) - 1;
        const std::int64_t index = std::clamp<std::int64_t>(premiumCustomersServed, 0, last);
        base = m_PremiumCustomerWalkInTimes[static_cast<std::size_t>(index)];
    }
    // A negative variation would turn the range round (and always give its far end).
    const std::int32_t variation = std::max(m_PremiumCustomerWalkInVariation, 0);
    const std::int64_t offset = Random::Shared().Range(-variation, variation);
    return Saturate(std::max<std::int64_t>(1, base + offset));
}

std::int32_t cGameplayConfiguration::GetPremiumCustomerWalkInTime() const
{
    const cSaveDataStats* stats = Main::SaveDataStats();
    const std::int32_t served = stats == nullptr
                                    ? 0
                                    : stats->GetStatAsInt(cSaveDataStats::eStats::PREMIUM_CUSTOMER_SUCCESS,
                                                          cSaveDataStats::eStatType::SAVE_STAT);
    return GetPremiumCustomerWalkInTime(served);
}
