/*
 * Turns moments of play into named analytics events. An event method typically writes a log line,
 * builds a colon-separated name, gathers common fields such as player level and cake tier, and
 * hands the result to the base class, which drops it while sending is off. The fields are read
 * from the save record and the currency manager at the time of the call, so the game state has to
 * be updated before the event is logged. Update separately counts frame time into the total sent
 * with the events and polls the mission manager at an interval.
 */
#include "services/analytics/cAnalyticsManager.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "features/missions/cMissionManager.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "platform/runtime/PlintharManager.h"

#include <cmath>
#include <limits>

namespace
{
using eCurrencies = cCurrencyManager::eCurrencies;

// Gives null for a value outside the enumeration, which BakeryUpgrade then writes as its number.
const char* UpgradeTypeName(cUpgradeManager::eUpgradeTypes type)
{
    using eType = cUpgradeManager::eUpgradeTypes;
    switch (type)
    {
    case eType::NONE:
        return "NONE";
    case eType::COUNTERS:
        return "COUNTERS";
    case eType::BOOTHS:
        return "BOOTHS";
    case eType::CLOCK:
        return "CLOCK";
    case eType::CLUTTER:
        return "CLUTTER";
    case eType::JUKEBOX:
        return "JUKEBOX";
    case eType::WINDOW:
        return "WINDOW";
    case eType::REGISTER:
        return "REGISTER";
    case eType::WALLS:
        return "WALLS";
    case eType::WAITER:
        return "WAITER";
    case eType::STOOLS:
        return "STOOLS";
    case eType::COUNT:
        return "COUNT";
    }
    return nullptr;
}

// A term's text in English, the language the events are read in (the game ships English only).
std::string EnglishText(const std::string& term)
{
    // A term without a translation is sent as the term itself, so the field is still filled in.
    return cLocalization::HasTranslation(term) ? std::string(cLocalization::GetTranslation(term)) : term;
}

// The tier name of an amount's tier, "0" for tier 0.
std::string TierText(int tier)
{
    return tier == 0 ? std::string("0") : cCurrencyManager::GetTierName(tier);
}

float SecondsSinceStart()
{
    return static_cast<float>(Time::UnscaledTimeSinceStart());
}
} // namespace

cAnalyticsManager* cAnalyticsManager::Current()
{
    // Null when there is no live manager and also when the live one is of another class, so
    // callers have to check the result.
    return dynamic_cast<cAnalyticsManager*>(Instance);
}

std::string cAnalyticsManager::ItemTypeName(eCustomResourceItemType itemType)
{
    switch (itemType)
    {
    case eCustomResourceItemType::REWARD:
        return "Reward";
    case eCustomResourceItemType::SPINNER:
        return "Spinner";
    case eCustomResourceItemType::VIP:
        return "VIP";
    case eCustomResourceItemType::SOCIAL_MEDIA:
        return "SocialMedia";
    case eCustomResourceItemType::BAKERY_UPGRADE:
        return "BakeryUpgrade";
    case eCustomResourceItemType::CAKE_UPGRADE:
        return "CakeUpgrade";
    case eCustomResourceItemType::PURCHASE:
        return "Purchase";
    case eCustomResourceItemType::BALLOON:
        return "Balloon";
    case eCustomResourceItemType::BOOST:
        return "Boost";
    }
    // An unlisted value is reported but still named by its number, so the event goes out and the
    // gap shows up in the data.
    Log::Error(MISSING_ITEM_TYPE);
    return std::to_string(static_cast<std::int32_t>(itemType));
}

std::string cAnalyticsManager::CurrencyName(eCustomResourceCurrency currency)
{
    switch (currency)
    {
    case eCustomResourceCurrency::COINS:
        return "Coins";
    case eCustomResourceCurrency::GEMS:
        return "Gems";
    case eCustomResourceCurrency::MYSTERY_BOXES:
        return "MysteryBoxes";
    case eCustomResourceCurrency::BOOSTS:
        return "Boosts";
    case eCustomResourceCurrency::ADS:
        return "Ads";
    }
    // Handled as in ItemTypeName: an error in the log and the bare number as the name.
    Log::Error(MISSING_CURRENCY);
    return std::to_string(static_cast<std::int32_t>(currency));
}

// ---- Frame ----

void cAnalyticsManager::Start()
{
    // The base class registers with the consent gate and opens the first session here; leaving
    // this call out would leave sending off and play time uncounted until other code stepped in.
    AbstractAnalyticsManager::Start();
    // Without a record the total keeps its initial value and the loaded flag is not set.
    if (const cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        LoadTotalTimePlayed(record->GetTotalTimePlayed());
    }
}

void cAnalyticsManager::Update()
{
    const float frameSeconds = Time::DeltaTime();
    // This total adds up frame times and is seeded from the save record. It is separate from the
    // base class's "PLAY_TIME", which is measured by the clock between resume and pause.
    CountPlayTime(frameSeconds);
    PollMissionAnalytics(frameSeconds);
}

void cAnalyticsManager::PollMissionAnalytics(float frameSeconds)
{
    m_fMissionAnalyticsTimer -= frameSeconds;
    if (m_fMissionAnalyticsTimer > 0.0f)
    {
        return;
    }
    // Returns without rewinding the timer, which stays at or below zero, so the check runs on the
    // first frame after loading and does not wait out another interval.
    if (Main::GameManager == nullptr || Main::GameManager->m_State == cGameManager::eState::LOADING)
    {
        return;
    }
    // Rewound even when there is no mission manager, so the next attempt comes a full interval
    // later.
    m_fMissionAnalyticsTimer = m_fMissionAnalyticsInterval;
    if (Main::MissionManager != nullptr)
    {
        Main::MissionManager->CheckMissionCompleteAnalytics();
    }
}

// ---- Play time ----

void cAnalyticsManager::LoadTotalTimePlayed(std::int32_t seconds)
{
    // Replaces the running total instead of adding to it, so anything counted before the load is
    // discarded. A negative saved value becomes 0.
    m_fTotalTimePlayed = std::max(seconds, 0);
    m_bTotalTimePlayedLoaded = true;
}

void cAnalyticsManager::CountPlayTime(float frameSeconds)
{
    // One NaN added to the total would make it NaN for the rest of the run, so such a frame is
    // skipped, as are zero and negative ones.
    if (std::isfinite(frameSeconds) && frameSeconds > 0.0f)
    {
        m_fTotalTimePlayed += frameSeconds;
    }
}

std::int32_t cAnalyticsManager::TotalTimePlayedSeconds() const
{
    constexpr double MAX = std::numeric_limits<std::int32_t>::max();
    // Cut to whole seconds and then held between 0 and 2147483647, which keeps the cast defined:
    // 90.9 gives 90.
    return static_cast<std::int32_t>(std::clamp(std::trunc(m_fTotalTimePlayed), 0.0, MAX));
}

// ---- Common fields ----

std::int32_t cAnalyticsManager::PlayerLevel() const
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    // The record counts levels from 0 and the events count from 1: a stored 4 is sent as 5, and a
    // missing record gives 1.
    return (record != nullptr ? record->GetLevel() : 0) + 1;
}

std::int32_t cAnalyticsManager::MaxCakeTier() const
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    // Shifted from the record's zero-based count in the same way as PlayerLevel, so the first cake
    // tier is sent as 1.
    return (record != nullptr ? record->GetHighestMergeItemLevel() : 0) + 1;
}

void cAnalyticsManager::AddCoinAndLikeFields(AnalyticsFields& fields) const
{
    const cCurrencyManager* currencies = Main::CurrencyManager;
    // Without a currency manager the caller's fields stay as they were, and the event goes out
    // without the coin and like values.
    if (currencies == nullptr)
    {
        return;
    }
    const int coins = static_cast<int>(eCurrencies::COINS);
    const cCurrencyTier& balance = currencies->GetCurrency(eCurrencies::COINS);
    const cCurrencyTier& lifetime = currencies->GetTotalCurrency(eCurrencies::COINS);
    fields.emplace_back(m_CoinsBalanceReadable, balance.GenerateText(true));
    // The balance tier is sent as text by its name, while the lifetime tier below is sent as a
    // number; whoever reads the events has to expect both forms.
    fields.emplace_back(m_CoinsBalanceTier, TierText(balance.m_Tier));
    // The flag is false for the current balance and true for the lifetime total, matching the two
    // references read above.
    fields.emplace_back(m_CoinsBalancePercent, currencies->GetTopTierPercent(coins, false));
    fields.emplace_back(m_EverEarnedCoinsReadable, lifetime.GenerateText(true));
    fields.emplace_back(m_EverEarnedCoinsTier, static_cast<std::int32_t>(lifetime.m_Tier));
    fields.emplace_back(m_EverEarnedCoinsPercent, currencies->GetTopTierPercent(coins, true));
    fields.emplace_back(m_EverLikes, currencies->GetFullAmountOfTotalLikesEver());
    fields.emplace_back(m_EverDislikes, currencies->GetFullAmountOfTotalDislikesEver());
}

// ---- Rewarded videos ----

void cAnalyticsManager::LogVideoRequested(const std::string& location)
{
    Log::Info("cAnalyticsManager.LogVideoRequested {}", location);
    // The base class tallies by the part before the first colon, so the video events share the
    // kind "Video" and differ in the second part.
    NewDesignEvent("Video:Requested:" + location);
}

void cAnalyticsManager::LogVideoOffered(const std::string& location)
{
    Log::Info("cAnalyticsManager.LogVideoOffered {}", location);
    NewDesignEvent("Video:Offered:" + location);
}

void cAnalyticsManager::LogVideoWatched(const std::string& location)
{
    Log::Info("cAnalyticsManager.LogVideoWatched {}", location);
    NewDesignEvent("Video:Watched:" + location);
}

void cAnalyticsManager::LogVideoNotComplete(const std::string& location)
{
    Log::Info("cAnalyticsManager.LogVideoNotComplete {}", location);
    NewDesignEvent("Video:NotComplete:" + location);
}

void cAnalyticsManager::LogVideoUnavailable(const std::string& location, const std::string& fallback,
                                            int fallbackCost)
{
    Log::Info("cAnalyticsManager.LogVideoUnavailable {} {} {}", location, fallback, fallbackCost);
    using Plinthar::Base::Runtime::PlintharManager;
    // The connection status opens the last part of the name and the fallback follows it: status 2
    // with the fallback "Gems" gives "Wifi - Gems", and an empty fallback leaves "Wifi". The
    // fallback's cost appears in the log line only.
    std::string status = GetOnlineStatusString(static_cast<int>(PlintharManager::PolledReachability()));
    if (!fallback.empty())
    {
        status += " - " + fallback;
    }
    NewDesignEvent("Video:Unavailable:" + location + ":" + status);
}

void cAnalyticsManager::LogAdvertRemovalScreen(eAdvertRemoval choice)
{
    const char* name = choice == eAdvertRemoval::Enable  ? "Enable"
                       : choice == eAdvertRemoval::Video ? "Video"
                                                         : nullptr;
    // A choice other than the two named ones is sent as its number.
    const std::string text = name != nullptr ? std::string(name) : std::to_string(static_cast<int>(choice));
    Log::Info("cAnalyticsManager.LogAdvertRemovalScreen {}", text);
    NewDesignEvent("AdsPopup:Choice:" + text);
}

// ---- App and cross-promotion ----

void cAnalyticsManager::LogAppLoadTime(bool bFirstLaunch)
{
    Log::Info("cAnalyticsManager.LogAppLoadTime {}", bFirstLaunch);
    // The value is the time since the app started, read at this call, so call it at the moment
    // loading ends.
    NewDesignEvent(bFirstLaunch ? "AppTime:Loading:FirstTime" : "AppTime:Loading:Time", SecondsSinceStart());
}

void cAnalyticsManager::LogCrossPromoVideoPressed(const std::string& videoName, const std::string& location)
{
    Log::Info("cAnalyticsManager.LogCrossPromoVideoPressed {} {}", videoName, location);
    // The value tells how far into the run the press came, in seconds; it is not a length of
    // viewing.
    NewDesignEvent("CrossPromoVideo:VideoPressed:" + videoName + ":Location:" + location,
                   SecondsSinceStart());
}

void cAnalyticsManager::LogCrossPromoVideoShown(const std::string& videoName, const std::string& location)
{
    Log::Info("cAnalyticsManager.LogCrossPromoVideoShown {} {}", videoName, location);
    NewDesignEvent("CrossPromoVideo:VideoShown:" + videoName + ":Location:" + location, SecondsSinceStart());
}

void cAnalyticsManager::LogSetLanguageChange(const std::string& languageCode)
{
    Log::Info("cAnalyticsManager.LogSetLanguageChange {}", languageCode);
    // The code passed in is only logged. The base event takes the game language from cLocalization
    // at this point, so the switch has to be made before this call.
    LogSetLanguageChange();
}

// ---- Progress ----

void cAnalyticsManager::LevelUpEvent()
{
    // Read from the record, so the new level must already be stored there. A stored 4 sends
    // "LevelUp:5" with the value 5.
    const std::int32_t level = PlayerLevel();
    Log::Info("cAnalyticsManager.LevelUpEvent {}", level);
    AnalyticsFields fields{{m_TotalTimeInGameKey, TotalTimePlayedSeconds()},
                           {m_MaxCakeTierKey, MaxCakeTier()}};
    AddCoinAndLikeFields(fields);
    NewDesignEvent("LevelUp:" + std::to_string(level), static_cast<float>(level), fields);
}

void cAnalyticsManager::CakeLevelUp()
{
    // The highest merged cake must be in the record before this call, or the event names the
    // previous tier.
    const std::int32_t tier = MaxCakeTier();
    Log::Info("cAnalyticsManager.CakeLevelUp {}", tier);
    AnalyticsFields fields{{m_TotalTimeInGameKey, TotalTimePlayedSeconds()},
                           {m_PlayerLevelKey, PlayerLevel()}};
    AddCoinAndLikeFields(fields);
    NewDesignEvent("CakeLevelUp:" + std::to_string(tier), static_cast<float>(tier), fields);
}

void cAnalyticsManager::BakeryUpgrade(const cUpgradeLevelData& upgrade)
{
    const char* typeName = UpgradeTypeName(upgrade.m_Type);
    const std::string type =
        typeName != nullptr ? std::string(typeName) : std::to_string(static_cast<int>(upgrade.m_Type));
    Log::Info("cAnalyticsManager.BakeryUpgrade {} {}", type, upgrade.m_Level);
    // Type and level are joined by an underscore, so booths at level 3 give
    // "BakeryUpgrade:BOOTHS_3" and each level of a type has its own event name. The level is
    // repeated as a field so that it can also be read as a number.
    NewDesignEvent("BakeryUpgrade:" + type + "_" + std::to_string(upgrade.m_Level),
                   {{m_TotalTimeInGameKey, TotalTimePlayedSeconds()},
                    {m_MaxCakeTierKey, MaxCakeTier()},
                    {m_PlayerLevelKey, PlayerLevel()},
                    {"Level", static_cast<std::int32_t>(upgrade.m_Level)},
                    {"DisplayName", EnglishText(upgrade.m_Name)}});
}

void cAnalyticsManager::MissionComplete(const std::string& missionType, bool isDaily, std::int32_t level,
                                        const std::string& displayName)
{
    Log::Info("cAnalyticsManager.MissionComplete {} {} {} {}", missionType, isDaily, level, displayName);
    const std::int32_t playerLevel = PlayerLevel();
    // The event's value is the player's level; the level passed in travels in the "Level" field
    // and should not be confused with it.
    NewDesignEvent(std::string("MissionComplete:") + (isDaily ? "Daily" : "Standard") + ":" + missionType,
                   static_cast<float>(playerLevel),
                   {{m_TotalTimeInGameKey, TotalTimePlayedSeconds()},
                    {m_PlayerLevelKey, playerLevel},
                    {m_MaxCakeTierKey, MaxCakeTier()},
                    {"Level", level},
                    {"DisplayName", displayName}});
}

void cAnalyticsManager::DailyMissionsComplete()
{
    Log::Info("cAnalyticsManager.DailyMissionsComplete");
    const std::int32_t playerLevel = PlayerLevel();
    NewDesignEvent("DailyMissionsComplete", static_cast<float>(playerLevel),
                   {{m_TotalTimeInGameKey, TotalTimePlayedSeconds()},
                    {m_PlayerLevelKey, playerLevel},
                    {m_MaxCakeTierKey, MaxCakeTier()}});
}

void cAnalyticsManager::FTUE(const std::string& ftueName, std::int32_t ftueStep)
{
    Log::Info("cAnalyticsManager.FTUE {} {}", ftueName, ftueStep);
    // The step is part of the name, so each step of a tutorial is a separate event.
    NewDesignEvent("FTUE:" + ftueName + ":" + std::to_string(ftueStep));
}

void cAnalyticsManager::FTUEComplete(const std::string& ftueName)
{
    Log::Info("cAnalyticsManager.FTUEComplete {}", ftueName);
    // Begins with "FTUE Section" and not "FTUE", so the base class tallies finished sections apart
    // from single steps.
    NewDesignEvent("FTUE Section:" + ftueName);
}

// ---- Play ----

void cAnalyticsManager::BalloonActive()
{
    Log::Info("cAnalyticsManager.BalloonActive");
    NewDesignEvent("BalloonActive", static_cast<float>(PlayerLevel()));
}

void cAnalyticsManager::BalloonTapped()
{
    Log::Info("cAnalyticsManager.BalloonTapped");
    NewDesignEvent("BalloonTapped", static_cast<float>(PlayerLevel()),
                   {{m_TotalTimeInGameKey, TotalTimePlayedSeconds()}, {m_MaxCakeTierKey, MaxCakeTier()}});
}

void cAnalyticsManager::TrashUsed(std::int32_t cakeLevelIndex)
{
    Log::Info("cAnalyticsManager.TrashUsed {}", cakeLevelIndex);
    // The index counts from 0, and adding 1 puts it on the same scale as the cake tier beside it:
    // index 0 is sent as 1.
    NewDesignEvent("TrashUsed", static_cast<float>(PlayerLevel()),
                   {{"CakeType", cakeLevelIndex + 1}, {m_MaxCakeTierKey, MaxCakeTier()}});
}

void cAnalyticsManager::SpinnerReward(bool bWasFreeSpin, const std::string& rewardName)
{
    Log::Info("cAnalyticsManager.SpinnerReward {} {}", bWasFreeSpin, rewardName);
    // A free spin is named "Ad" and any other "Gems", so the name tells how the spin was paid for.
    NewDesignEvent(std::string("SpinnerReward:") + (bWasFreeSpin ? "Ad" : "Gems") + ":" + rewardName,
                   {{m_PlayerLevelKey, PlayerLevel()}, {m_TotalTimeInGameKey, TotalTimePlayedSeconds()}});
}

void cAnalyticsManager::LikeTheGame(bool liked)
{
    Log::Info("cAnalyticsManager.LikeTheGame {}", liked);
    // The answer is sent twice, as the last part of the name and as a value of 1 or 0; keep the
    // two in step when changing either.
    NewDesignEvent(std::string("RateGameChoice:LikeGame:") + (liked ? "Liked" : "Disliked"),
                   liked ? 1.0f : 0.0f);
}

void cAnalyticsManager::RateTheGame(bool rated)
{
    Log::Info("cAnalyticsManager.RateTheGame {}", rated);
    NewDesignEvent(std::string("RateGameChoice:RateGame:") + (rated ? "Rated" : "NotRated"),
                   rated ? 1.0f : 0.0f);
}

void cAnalyticsManager::PressedQuickBuyWithInsufficientCoins()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    // With no record to hold a count, this press is reported as the first.
    const std::int32_t presses =
        record != nullptr ? record->GetQuickBuyButtonPressedWithoutEnoughCoinsCount() : 1;
    Log::Info("cAnalyticsManager.PressedQuickBuyWithInsufficientCoins {}", presses);
    NewDesignEvent("Pressed Quick Buy With Insufficient Coins", static_cast<float>(presses),
                   {{m_TotalTimeInGameKey, TotalTimePlayedSeconds()},
                    {m_PlayerLevelKey, PlayerLevel()},
                    {m_MaxCakeTierKey, MaxCakeTier()}});
}

void cAnalyticsManager::CakeStoreButtonTapped()
{
    // Only counted and logged: no event is sent for this tap.
    ++m_nCakeStoreTappedCount;
    Log::Info("cAnalyticsManager.CakeStoreButtonTapped {}", m_nCakeStoreTappedCount);
}

void cAnalyticsManager::CustomResourceEvent(eFlowType flowType, eCustomResourceItemType itemType,
                                            const std::string& itemID, std::int32_t amount,
                                            eCustomResourceCurrency resourceCurrency,
                                            std::optional<std::int32_t> originalCakeTier,
                                            const std::optional<cCurrencyTier>& coins)
{
    // Both names are worked out once and shared by the log line and the event, so an unlisted
    // value is reported as an error once per call.
    const std::string itemTypeText = ItemTypeName(itemType);
    const std::string currencyText = CurrencyName(resourceCurrency);
    Log::Info("cAnalyticsManager.CustomResourceEvent {} {} {} {} ({})", itemTypeText, itemID, amount,
              currencyText, flowType == eFlowType::SOURCE ? "source" : "sink");
    AnalyticsFields fields{{m_TotalTimeInGameKey, TotalTimePlayedSeconds()},
                           {m_PlayerLevelKey, PlayerLevel()},
                           {m_MaxCakeTierKey, MaxCakeTier()}};
    // The original tier is sent for cake upgrades only; given with another item type, it is left
    // out without an error.
    if (originalCakeTier && itemType == eCustomResourceItemType::CAKE_UPGRADE)
    {
        fields.emplace_back("OriginalTier", *originalCakeTier);
    }
    // These fields describe the amount the caller passed in, not the currency manager's current
    // balance, and are added only when the resource is coins.
    if (coins && resourceCurrency == eCustomResourceCurrency::COINS)
    {
        fields.emplace_back(m_CoinsBalanceReadable, coins->GenerateText(true));
        fields.emplace_back(m_CoinsBalanceTier, TierText(coins->m_Tier));
        // Dividing by 10.0 keeps the fraction: an amount of 255 within its tier is sent as 25.5.
        fields.emplace_back(m_CoinsBalancePercent, coins->m_Currency / 10.0);
    }
    // The amount becomes a float, which holds whole numbers exactly up to 16777216. The direction
    // is carried by the flow type, not by the sign of the amount.
    NewResourceEvent(flowType, currencyText, static_cast<float>(amount), itemTypeText, itemID, fields);
}
