/*
 * Holds the player's progress record in memory: its default values, the repair of its contents,
 * and the reads and changes the game makes to it. ResetToDefault fills the record when it is
 * constructed, and FixSaveData brings lengths, levels and indices back into the ranges that the
 * rest of the code relies on. The value -1 marks "none" in slots, requests and daily missions, and
 * several searches test for exactly that number. Daily missions and the upgrade-chance offer store
 * a starting value or a target taken from the running totals of the separate statistics record,
 * which read as 0 while that record does not exist.
 */
#include "core/savedata/cSaveDataPlayer.h"

#include "core/Main.h"
#include "core/currency/cCurrencyData.h"
#include "core/savedata/Saturating.h"
#include "core/savedata/SavedFeatureTypes.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/EnumNames.h"
#include "engine/Random.h"
#include "features/tutorial/cFTUEManager.h" // the tutorial switch, read through the registry
#include "services/analytics/cAnalyticsManager.h"
#include "services/social/SocialPlay.h"

#include <algorithm>

namespace
{
using eStats = cSaveDataStats::eStats;
using eStatType = cSaveDataStats::eStatType;

// Index checks: [0, size) only; negative indices are outside.
bool InRange(std::int32_t index, std::size_t size)
{
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // number.
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// A saved statistic, 0 while there is no statistics record.
std::int32_t SavedStat(eStats stat)
{
    const cSaveDataStats* stats = Main::SaveDataStats();
    return stats == nullptr ? 0 : stats->GetStatAsInt(stat, eStatType::SAVE_STAT);
}

// Without a statistics record the step is dropped, not kept for later, so a counter in this record
// can run ahead of its statistic.
void CountStat(eStats stat)
{
    if (cSaveDataStats* stats = Main::SaveDataStats())
        stats->IncreaseStat(stat, std::int32_t{1}, true);
}

// The tutorial types a player who played before the tutorial's rework has already been through:
// every type but MISSIONS, BOOSTS, STORE and CANT_AFFORD_QB (the bits of 8544).
constexpr std::uint32_t MIGRATION_SKIPPED_TYPES = 8544;
// Covers bits 0 to 13 of the mask. 8544 is 8192 + 256 + 64 + 32, so bits 13, 8, 6 and 5 are set
// and the other ten types are the ones marked as done.
constexpr std::int32_t MIGRATION_TYPES = 14;

// Repair helpers: a saved level is brought to the nearest end of its table; a saved index that
// names no entry becomes -1, "none", so that nothing is put in a place that does not exist.
constexpr std::int32_t LastEntry(std::size_t size)
{
    return static_cast<std::int32_t>(size) - 1;
}

// With the range 0 to 9, -4 becomes 0 and 12 becomes 9. std::clamp needs low to be no higher than
// high, so a table whose last entry is the upper end must not be empty.
void ClampLevel(std::int32_t& level, std::int32_t low, std::int32_t high)
{
    level = std::clamp(level, low, high);
}

void ClampIndex(std::int32_t& index, std::size_t size)
{
    if (!InRange(index, size))
        index = -1;
}

// Tutorial types that count for IsAllTutorialsCompleted.
constexpr std::int32_t TUTORIAL_TYPES = static_cast<std::int32_t>(eTutorialType::COUNT);

constexpr EnumName<cSaveDataPlayer::ePlayerSettings> SETTING_NAMES[] = {
    {cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_DISBLED_AUDIO, "PLAYER_HAS_DISBLED_AUDIO"},
    {cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_ENABLED_REPLAYKIT, "PLAYER_HAS_ENABLED_REPLAYKIT"},
    {cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_LIKED_FB_PAGE, "PLAYER_HAS_LIKED_FB_PAGE"},
    {cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_DISBLED_SFX, "PLAYER_HAS_DISBLED_SFX"},
    {cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED, "PLAYER_HAS_HAPTIC_DISABLED"},
    {cSaveDataPlayer::ePlayerSettings::PLAYER_INITIAL_COINS, "PLAYER_INITIAL_COINS"},
    {cSaveDataPlayer::ePlayerSettings::PLAYER_RATE_ME_REWARD, "PLAYER_RATE_ME_REWARD"},
    {cSaveDataPlayer::ePlayerSettings::PLAYER_SHARE_REWARD, "PLAYER_SHARE_REWARD"},
};
} // namespace

const char* cSaveDataPlayer::SettingName(ePlayerSettings setting)
{
    return EnumNames::Name(SETTING_NAMES, setting, nullptr);
}

cSaveDataPlayer::cSaveDataPlayer()
{
    // Room for the full length of each list is taken once, so filling them up to these limits does
    // not move their elements.
    m_UpgradeItems.reserve(m_NumUpgradeTypes);
    m_QueueItems.reserve(m_nQueueMax);
    m_CustomerRequests.reserve(m_NumCustomerRequests);
    ResetToDefault();
}

// ---- Reset and repair ----

void cSaveDataPlayer::ResetToDefault()
{
    m_PlayerSettings.fill(false);
    m_HighScore = 0;
    m_FirstSessionTimeStamp = 0;
    m_TimeStamp = 0;
    m_LastFreeGiftGiven = -1;
    m_LastFreeGiftIndex = -1;
    m_FreeGiftsRecieved = 0;
    m_nFreeCoinsThreshold = -1;
    m_nFreeCoinsGameCount = 0;
    m_nOfferWallGems = 0;
    m_iNumberOfFreeGiftWheelSpins = 0;
    m_iNumberOfFreeGiftMultiplierSpins = 0;
    m_iFreeGiftInnerRewardIndex = -1;
    m_iFreeGiftOuterRewardIndex = -1;
    m_Xp = 0;
    m_Level = 0;
    m_bXPFreeSpin = false;
    // Shared with callers that clear only the board; the highest tier reached is not part of it
    // and is reset separately below.
    ResetSlots();
    m_MergeItemBuyCounter.fill(0);
    m_HighestMergeItemLevel = 0;
    m_BonusIncomeTimeStamp = 0;
    m_iBonusIncomeLevel = 0;
    m_UpgradeItems.clear();
    // Each upgrade's ID equals its position in the list, and FixSaveData restores the same rule.
    for (std::size_t id = 0; id < m_NumUpgradeTypes; ++id)
        m_UpgradeItems.emplace_back(static_cast<std::int32_t>(id));
    m_VIPTimeStamp = 0;
    m_iVIPSlotIndex = -1;
    m_iVIPSlotLevel = -1;
    m_fVIPCustomerWalkinTime = 0.0f;
    m_bVIPCustomerSuccess = false;
    m_MissionLevelCollected.fill(0);
    m_DailyMissionStartingStat.fill(0);
    // -1 means the type has no daily mission, while 0 is a real level; SetDailyMissionStartStats
    // skips the types that hold -1.
    m_DailyMissionsLevel.fill(-1);
    m_iDailyMissionTierTarget = 0;
    m_ItemsOwnedTotal.fill(0);
    m_DailyMissionTimeStamp = 0;
    m_DailyMissionCollected.fill(false);
    m_DailyMissionLargeRewardCollected = false;
    m_QueueItems.clear();
    m_ShopVideoTimeRemaining = -1.0f;
    // Compared with the total of items bought, so with that total at 0 the offer's condition is
    // first met at the third purchase.
    m_UpgradeChancePurchaseTarget = 3;
    m_fShopUpgradeChanceTimeRemaining = -1.0f;
    m_VIPDailyRewardTimeStamp = 0;
    m_LastNotifPermReqCakeTier = 0;
    m_bTutorialCompleted.fill(false);
    m_bFacebookLiked = false;
    m_SuperBonusIncomeTimeStamp = 0;
    m_iSpinnerTotalSpins = 0;
    _mISpinnerNextRefreshDate = SPINNER_DEFAULT_REFRESH_DATE;
    m_iSpinnerSpinsSinceLastRefresh = 0;
    m_iTotalTimePlayed = 0;
    m_AnalMissionDoneSentID = List<std::int32_t>();
    m_AnalMissionDoneSentLevel = List<std::int32_t>();
    m_AnalDailyMissionDoneSent = List<std::int32_t>();
    // Leaves the list at its full length with every place free, not empty, because
    // AddCustomerRequest only fills existing places.
    ClearCustomerRequests();
    m_SessionCount = 0;
    m_iCustomersServedWhileMaxRequest = 0;
    m_iQuickBuyPressesWithoutSufficientCoins = 0;
    m_WhatsNewVersion.clear();
    m_bUpdatedVersionTutorial = false;
    m_PendingOfflineEarning.reset();
}

// Lengths are repaired before values, since the later loops walk the lists. Values already in
// range are left alone, so a second run with the same version text changes nothing more.
void cSaveDataPlayer::FixSaveData(std::string_view appVersion)
{
    // The fixed arrays keep their sizes by construction; the lists are brought to the lengths the
    // accessors index by.
    if (m_UpgradeItems.size() > m_NumUpgradeTypes)
        m_UpgradeItems.resize(m_NumUpgradeTypes);
    // Saved upgrades keep their state; only the missing ones at the end are added with default
    // values.
    for (std::size_t id = m_UpgradeItems.size(); id < m_NumUpgradeTypes; ++id)
        m_UpgradeItems.emplace_back(static_cast<std::int32_t>(id));
    // The position decides the ID, so a record with a repeated or wrong ID is renumbered and its
    // state stays with the position.
    for (std::size_t id = 0; id < m_UpgradeItems.size(); ++id)
        m_UpgradeItems[id].m_ID = static_cast<std::int32_t>(id);

    // Cutting removes from the back, so the oldest arrivals, which SpawnQueueItem hands out first,
    // are the ones that survive.
    if (m_QueueItems.size() > m_nQueueMax)
        m_QueueItems.resize(m_nQueueMax);

    // Works in both directions: a short list gets free places (-1) at its end, a long one loses
    // its last requests.
    if (m_CustomerRequests.size() != m_NumCustomerRequests)
        m_CustomerRequests.resize(m_NumCustomerRequests, -1);

    // Levels and indices into the tables they index: cake tiers into the per-tier counters, slot
    // and table indices into the board's entries, box kinds, mission levels and the bonus-income
    // step (its upper end is the configured list, checked where the list is handed in).
    const std::int32_t lastTier = LastEntry(m_NumMergeItems);
    for (std::size_t entry = 0; entry < m_NumSlots; ++entry)
    {
        // A level has no "none" value on the board, so its lowest is 0; whether an entry is placed
        // is told by the two indices that follow.
        ClampLevel(m_SlotLevels[entry], 0, lastTier);
        ClampIndex(m_SlotIDs[entry], m_NumSlots);
        ClampIndex(m_EarningSlotIDs[entry], m_NumSlots);
    }
    ClampLevel(m_HighestMergeItemLevel, 0, lastTier);
    ClampLevel(m_iDailyMissionTierTarget, 0, lastTier);
    ClampLevel(m_LastNotifPermReqCakeTier, 0, lastTier);
    // The lower end is -1 here, not 0, because -1 is the default that stands for no VIP level.
    ClampLevel(m_iVIPSlotLevel, -1, lastTier);
    ClampIndex(m_iVIPSlotIndex, m_NumSlots);
    for (cQueueItem& item : m_QueueItems)
    {
        ClampLevel(item.m_iLevel, 0, lastTier);
        ClampLevel(item.m_BoxType, 0, MAX_BOX_TYPE);
    }
    // Values below -1 must become exactly -1. A place holding -7 would be neither free for
    // AddCustomerRequest, which looks for -1, nor a request for GetNextCustomerRequest, which
    // wants 0 or more, and would stay blocked.
    for (std::int32_t& request : m_CustomerRequests)
        ClampLevel(request, -1, lastTier);
    for (std::int32_t& level : m_MissionLevelCollected)
        level = std::max(level, 0);
    // -5 becomes -1, which matters because the check for "no mission" in SetDailyMissionStartStats
    // is an exact comparison with -1.
    for (std::int32_t& level : m_DailyMissionsLevel)
        level = std::max(level, -1);
    m_iBonusIncomeLevel = std::max(m_iBonusIncomeLevel, 0);
    m_Level = std::max(m_Level, 0);

    // The level of a reported mission sits at the same position as its type.
    const std::size_t reported = std::min(m_AnalMissionDoneSentID.size(), m_AnalMissionDoneSentLevel.size());
    // Both lists are cut to the shorter one: with 5 types and 3 levels, 3 pairs remain and the
    // last two types count as not reported.
    m_AnalMissionDoneSentID.resize(reported);
    m_AnalMissionDoneSentLevel.resize(reported);

    // No time played means a new player, for whom the running version is recorded as the known
    // one; a player with play time keeps the stored text.
    if (m_iTotalTimePlayed == 0)
        m_WhatsNewVersion = std::string(appVersion);

    // Runs once per record. The flag is set for new players too, so that they are not taken for
    // old ones, and skipped past the tutorials, once their play time has grown above 0.
    if (!m_bUpdatedVersionTutorial)
    {
        m_bUpdatedVersionTutorial = true;
        if (m_iTotalTimePlayed > 0)
        {
            // Writes the flags directly and not through SetTutorialCompleted, so the migration
            // sends no completion events. Types whose bit is set in the mask keep the flag they
            // had.
            for (std::int32_t type = 0; type < MIGRATION_TYPES; ++type)
            {
                if ((MIGRATION_SKIPPED_TYPES & (1u << type)) == 0)
                    m_bTutorialCompleted[static_cast<std::size_t>(type)] = true;
            }
        }
    }
}

// Level 0 with both indices at -1 is an entry placed nowhere; the three arrays are reset together
// because they describe the same entries.
void cSaveDataPlayer::ResetSlots()
{
    m_SlotLevels.fill(0);
    m_SlotIDs.fill(-1);
    m_EarningSlotIDs.fill(-1);
}

void cSaveDataPlayer::ClearCustomerRequests()
{
    // assign replaces both length and contents, so the result does not depend on what the list
    // held before.
    m_CustomerRequests.assign(m_NumCustomerRequests, -1);
}

// ---- Flags, board and per-tier counters ----

bool cSaveDataPlayer::GetPlayerSetting(ePlayerSettings setting) const
{
    const auto index = static_cast<std::int32_t>(setting);
    const auto count = static_cast<std::size_t>(ePlayerSettings::PLAYER_SETTINGS_COUNT);
    // The count enumerator itself is outside the range and reads as false, like a setting that is
    // off.
    return InRange(index, count) && m_PlayerSettings[static_cast<std::size_t>(index)];
}

void cSaveDataPlayer::SetPlayerSetting(ePlayerSettings setting, bool value)
{
    const auto index = static_cast<std::int32_t>(setting);
    if (InRange(index, static_cast<std::size_t>(ePlayerSettings::PLAYER_SETTINGS_COUNT)))
        m_PlayerSettings[static_cast<std::size_t>(index)] = value;
}

std::int32_t cSaveDataPlayer::GetSlotLevel(std::int32_t entry) const
{
    // An index off the board reads like a freshly reset entry (level 0, and -1 for the two IDs),
    // so callers cannot tell the two apart from the answer.
    return InRange(entry, m_NumSlots) ? m_SlotLevels[static_cast<std::size_t>(entry)] : 0;
}

std::int32_t cSaveDataPlayer::GetSlotID(std::int32_t entry) const
{
    return InRange(entry, m_NumSlots) ? m_SlotIDs[static_cast<std::size_t>(entry)] : -1;
}

std::int32_t cSaveDataPlayer::GetEarningSlotID(std::int32_t entry) const
{
    return InRange(entry, m_NumSlots) ? m_EarningSlotIDs[static_cast<std::size_t>(entry)] : -1;
}

// The three values are stored as given, without a range check; only the entry index is checked.
// FixSaveData is what brings them into range.
void cSaveDataPlayer::SetSlot(std::int32_t entry, std::int32_t tier, std::int32_t slot, std::int32_t table)
{
    if (!InRange(entry, m_NumSlots))
        return;
    const auto i = static_cast<std::size_t>(entry);
    m_SlotLevels[i] = tier;
    m_SlotIDs[i] = slot;
    m_EarningSlotIDs[i] = table;
}

std::int32_t cSaveDataPlayer::GetMergeItemBuyCounter(std::int32_t tier) const
{
    return InRange(tier, m_NumMergeItems) ? m_MergeItemBuyCounter[static_cast<std::size_t>(tier)] : 0;
}

// Counts a purchase twice over: per tier in this record and as one total in the BOUGHT_ITEM
// statistic, which the buying mission and the upgrade-chance offer read. A tier outside the table
// changes neither.
void cSaveDataPlayer::IncrementItemBuyCounter(std::int32_t tier)
{
    if (!InRange(tier, m_NumMergeItems))
        return;
    std::int32_t& count = m_MergeItemBuyCounter[static_cast<std::size_t>(tier)];
    count = Saturating::Add(count, 1);
    CountStat(eStats::BOUGHT_ITEM);
}

std::int32_t cSaveDataPlayer::GetTotalItemCount(std::int32_t tier) const
{
    return InRange(tier, m_NumMergeItems) ? m_ItemsOwnedTotal[static_cast<std::size_t>(tier)] : 0;
}

// Has no matching statistic; the per-tier total is what the HAVE_X_OF_TIER daily mission takes as
// its starting value.
void cSaveDataPlayer::IncrementItemOwned(std::int32_t tier)
{
    if (!InRange(tier, m_NumMergeItems))
        return;
    std::int32_t& count = m_ItemsOwnedTotal[static_cast<std::size_t>(tier)];
    count = Saturating::Add(count, 1);
}

// ---- Arrival queue ----

void cSaveDataPlayer::AddToItemQueue(std::int32_t tier, std::int32_t boxType)
{
    // When the queue is full the new arrival is dropped and the caller is not told.
    if (m_QueueItems.size() < m_nQueueMax)
        m_QueueItems.emplace_back(tier, boxType);
}

std::optional<cSaveDataPlayer::cQueueItem> cSaveDataPlayer::SpawnQueueItem()
{
    if (m_QueueItems.empty())
        return std::nullopt;
    // Taken as a copy, because erasing the front element moves the others down and a reference
    // would then name the next item. New items join at the back, so the front is the oldest.
    const cQueueItem oldest = m_QueueItems.front();
    m_QueueItems.erase(m_QueueItems.begin());
    return oldest;
}

// ---- Highest tier and XP ----

bool cSaveDataPlayer::SetHighestMergeItemLevel(std::int32_t tier)
{
    // The tier can only rise. With 3 stored, 3 returns false and 4 returns true, so true marks the
    // moment a new best is reached.
    if (m_HighestMergeItemLevel >= tier)
        return false;
    m_HighestMergeItemLevel = tier;
    return true;
}

std::int32_t cSaveDataPlayer::IncrementLevel()
{
    m_Level = Saturating::Add(m_Level, 1);
    return m_Level;
}

void cSaveDataPlayer::AddXp(std::int32_t amount, std::int32_t maxXPLevel)
{
    // Only collects points and never raises the level, which is IncrementLevel's part. At or above
    // the maximum the points are dropped and the level is brought down to it: with a maximum of
    // 30, level 32 becomes 30 with 0 points.
    if (m_Level < maxXPLevel)
    {
        m_Xp = Saturating::Add(m_Xp, amount);
    }
    else
    {
        m_Xp = 0;
        m_Level = maxXPLevel;
    }
}

// ---- Upgrades ----

void cSaveDataPlayer::SetUpgradeItemState(std::int32_t id, std::int32_t state)
{
    // An ID for which GetUpgradeItem returns null is ignored.
    if (cUpgradeItem* item = GetUpgradeItem(id))
        item->m_State = state;
}

// ---- Missions ----

std::int32_t cSaveDataPlayer::GetMissionCollectedLevel(std::int32_t type) const
{
    return InRange(type, m_NumMissionTypes) ? m_MissionLevelCollected[static_cast<std::size_t>(type)] : 0;
}

void cSaveDataPlayer::IncreaseMissionCollected(std::int32_t type)
{
    if (!InRange(type, m_NumMissionTypes))
        return;
    std::int32_t& level = m_MissionLevelCollected[static_cast<std::size_t>(type)];
    level = Saturating::Add(level, 1);
}

std::int32_t cSaveDataPlayer::GetDailyMissionLevel(std::int32_t type) const
{
    // A type outside the table reads as -1, the same answer as a type without a daily mission.
    return InRange(type, m_NumMissionTypes) ? m_DailyMissionsLevel[static_cast<std::size_t>(type)] : -1;
}

void cSaveDataPlayer::SetDailyMissionlevel(std::int32_t type, std::int32_t level)
{
    if (InRange(type, m_NumMissionTypes))
        m_DailyMissionsLevel[static_cast<std::size_t>(type)] = level;
}

std::int32_t cSaveDataPlayer::GetDailyMissionStartingStat(std::int32_t type) const
{
    return InRange(type, m_NumMissionTypes) ? m_DailyMissionStartingStat[static_cast<std::size_t>(type)] : 0;
}

void cSaveDataPlayer::SetDailyMissionCollected(std::int32_t type)
{
    if (InRange(type, m_NumMissionTypes))
        m_DailyMissionCollected[static_cast<std::size_t>(type)] = true;
}

bool cSaveDataPlayer::IsDailyMissionCollected(std::int32_t type) const
{
    return InRange(type, m_NumMissionTypes) && m_DailyMissionCollected[static_cast<std::size_t>(type)];
}

// Leaves the starting values and the tier target alone. New levels have to be set before
// SetDailyMissionStartStats runs, since that skips each type still at -1.
void cSaveDataPlayer::ResetDailyMissions()
{
    m_DailyMissionsLevel.fill(-1);
    m_DailyMissionCollected.fill(false);
    m_DailyMissionLargeRewardCollected = false;
    ClearAnalDailyMissionsDoneSent();
}

// With a highest tier of 5 the target is one of 0 to 4, so it lies below the best tier the player
// has reached; a highest tier of 1 gives 0.
void cSaveDataPlayer::SetDailyMissiontierTarget()
{
    // A whole-number range excludes its top and an empty one gives its bottom, so tier 0 gives 0.
    m_iDailyMissionTierTarget = Random::Shared().Range(0, m_HighestMergeItemLevel);
}

// Records where each active mission's counter stands now, so that progress can be told from what
// came before: with 120 taps on record, the tapping mission starts from 120.
void cSaveDataPlayer::SetDailyMissionStartStats()
{
    // Clears the old values first, so a type skipped below for having no mission does not keep the
    // start of an earlier one.
    for (std::size_t type = 0; type < static_cast<std::size_t>(eMissionType::COUNT); ++type)
        m_DailyMissionStartingStat[type] = 0;
    for (std::size_t type = 0; type < m_NumMissionTypes; ++type)
    {
        if (m_DailyMissionsLevel[type] == -1)
            continue;
        std::int32_t& start = m_DailyMissionStartingStat[type];
        switch (static_cast<eMissionType>(type))
        {
        case eMissionType::CAKE_TIER:
            start = m_HighestMergeItemLevel;
            break;
        case eMissionType::TAPPING:
            start = SavedStat(eStats::TAPPED);
            break;
        case eMissionType::BUYING_CAKES:
            start = SavedStat(eStats::BOUGHT_ITEM);
            break;
        case eMissionType::MERGING:
            start = SavedStat(eStats::MERGED_ITEM);
            break;
        case eMissionType::VIP_SUCCESS:
            start = SavedStat(eStats::PREMIUM_CUSTOMER_SUCCESS);
            break;
        case eMissionType::MYSTERY_BOXES:
            start = SavedStat(eStats::OPENED_MYSTERY_BOX);
            break;
        case eMissionType::XP_LEVEL:
            start = m_Level;
            break;
        case eMissionType::WATCH_VIDEOS:
            start = SavedStat(eStats::REWARDED_VIDEO_WATCHED);
            break;
        // The target tier must be drawn before its count is read, or the start would belong to the
        // previous target. Each call draws anew, so calling this during a running mission can
        // change its tier.
        case eMissionType::HAVE_X_OF_TIER:
            SetDailyMissiontierTarget();
            start = GetTotalItemCount(m_iDailyMissionTierTarget);
            break;
        // The four double-income tiers count as one mission: totals of 2, 0, 1 and 4 give a start
        // of 7.
        case eMissionType::ACTIVATE_DOUBLE_INCOME:
        {
            std::int32_t sum = 0;
            for (eStats stat :
                 {eStats::DOUBLE_INCOME_TIER_1_VIDEO_WATCHED, eStats::DOUBLE_INCOME_TIER_2_VIDEO_WATCHED,
                  eStats::DOUBLE_INCOME_TIER_3_VIDEO_WATCHED, eStats::DOUBLE_INCOME_TIER_4_VIDEO_WATCHED})
                sum = Saturating::Add(sum, SavedStat(stat));
            start = sum;
            break;
        }
        default:
            break; // types without a daily mission keep their value
        }
    }
}

// ---- Upgrade-chance offer ----

void cSaveDataPlayer::SetUpgradeChancePurchaseTarget(std::int32_t purchasesMin, std::int32_t purchasesMax)
{
    // Both ends included: the whole-number range excludes its top, so it ends one higher.
    const std::int32_t top = Saturating::Add(purchasesMax, 1);
    // The target is an absolute total, not a number of purchases still to make. With 40 items
    // bought and limits 3 and 5, the range 3 to 6 without its top yields 3, 4 or 5, so the target
    // is 43, 44 or 45.
    m_UpgradeChancePurchaseTarget =
        Saturating::Add(SavedStat(eStats::BOUGHT_ITEM), Random::Shared().Range(purchasesMin, top));
}

bool cSaveDataPlayer::HasUpgradeChancePurchasesCompleted() const
{
    // Stays true as purchases go on, until SetUpgradeChancePurchaseTarget sets a higher target.
    return SavedStat(eStats::BOUGHT_ITEM) >= m_UpgradeChancePurchaseTarget;
}

// ---- Mission analytics sent lists ----

bool cSaveDataPlayer::GetIsAnalMissionDoneSent(std::int32_t type, std::int32_t level) const
{
    const auto at = std::find(m_AnalMissionDoneSentID.begin(), m_AnalMissionDoneSentID.end(), type);
    if (at == m_AnalMissionDoneSentID.end())
        return false;
    const auto position = static_cast<std::size_t>(at - m_AnalMissionDoneSentID.begin());
    // A stored level covers the levels below it: with 4 stored, level 3 counts as sent and level 5
    // does not. A type without a level at its position counts as not sent.
    return position < m_AnalMissionDoneSentLevel.size() && m_AnalMissionDoneSentLevel[position] >= level;
}

void cSaveDataPlayer::SetAnalMissionDoneSent(std::int32_t type, std::int32_t level)
{
    const auto at = std::find(m_AnalMissionDoneSentID.begin(), m_AnalMissionDoneSentID.end(), type);
    // The level list is first brought to the length of the type list: with 3 types and 2 levels it
    // gets a 0, and then both new values land at position 3.
    if (at == m_AnalMissionDoneSentID.end())
    {
        // Both lists grow together so that a type and its level keep the same position.
        m_AnalMissionDoneSentLevel.resize(m_AnalMissionDoneSentID.size(), 0);
        m_AnalMissionDoneSentID.push_back(type);
        m_AnalMissionDoneSentLevel.push_back(level);
        return;
    }
    const auto position = static_cast<std::size_t>(at - m_AnalMissionDoneSentID.begin());
    if (position >= m_AnalMissionDoneSentLevel.size())
        m_AnalMissionDoneSentLevel.resize(position + 1, 0);
    // Only raises the level, so a late report of a lower one does not make higher levels look
    // unsent again.
    if (m_AnalMissionDoneSentLevel[position] < level)
        m_AnalMissionDoneSentLevel[position] = level;
}

bool cSaveDataPlayer::GetAnalIsDailyMissionDoneSent(std::int32_t type) const
{
    return std::find(m_AnalDailyMissionDoneSent.begin(), m_AnalDailyMissionDoneSent.end(), type) !=
           m_AnalDailyMissionDoneSent.end();
}

void cSaveDataPlayer::SetAnalDailyMissionDoneSent(std::int32_t type)
{
    // Keeps each type in the list at most once, so repeated calls do not make it grow.
    if (!GetAnalIsDailyMissionDoneSent(type))
        m_AnalDailyMissionDoneSent.push_back(type);
}

// ---- Tutorials ----

bool cSaveDataPlayer::SetTutorialCompleted(std::int32_t type)
{
    if (!InRange(type, m_nTutorialsMax))
        return false;
    bool& flag = m_bTutorialCompleted[static_cast<std::size_t>(type)];
    // Read before the flag is set, so that the analytics event goes out only on the first
    // completion.
    const bool newlyCompleted = !flag;
    flag = true;
    if (newlyCompleted)
    {
        // Without an analytics manager the flag is still set, so the event for this tutorial is
        // not sent by a later call either.
        if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
        {
            const char* name = TutorialTypeName(static_cast<eTutorialType>(type));
            // The range check allows m_nTutorialsMax types, which need not all have a name; one
            // without a name is reported by its number.
            analytics->FTUEComplete(name != nullptr ? name : std::to_string(type));
        }
    }
    return newlyCompleted;
}

bool cSaveDataPlayer::IsTutorialCompleted(std::int32_t type) const
{
    // An unknown type counts as completed, so that nothing waits for a tutorial that does not
    // exist.
    if (!InRange(type, m_nTutorialsMax))
        return true;
    // The switch only changes the answer, not the saved flags, so the real progress shows again
    // when it is turned off.
    if (Main::FTUEManager != nullptr && Main::FTUEManager->m_DisableTutorial)
        return true;
    return m_bTutorialCompleted[static_cast<std::size_t>(type)];
}

bool cSaveDataPlayer::IsAllTutorialsCompleted(std::span<const bool> hasTutorialData) const
{
    for (std::int32_t type = 0; type < TUTORIAL_TYPES; ++type)
    {
        const auto i = static_cast<std::size_t>(type);
        // Only a type that has tutorial data and is not completed holds the result back. Types
        // beyond the end of the span count as having no data, so an empty span gives true.
        if (!m_bTutorialCompleted[i] && i < hasTutorialData.size() && hasTutorialData[i])
            return false;
    }
    return true;
}

// ---- Saved customer requests ----

void cSaveDataPlayer::AddCustomerRequest(std::int32_t tier)
{
    // Takes the first free place; when none is free the request is dropped.
    const auto free = std::find(m_CustomerRequests.begin(), m_CustomerRequests.end(), -1);
    if (free != m_CustomerRequests.end())
        *free = tier;
}

std::int32_t cSaveDataPlayer::GetNextCustomerRequest()
{
    // Goes by position, not by age, and accepts tier 0 as a real request. From 4, 2, -1 it returns
    // 4 and frees that place; if 7 is then added it lands in front of the 2 and is returned next.
    const auto request = std::find_if(m_CustomerRequests.begin(), m_CustomerRequests.end(),
                                      [](std::int32_t tier) { return tier >= 0; });
    if (request == m_CustomerRequests.end())
        return -1;
    // The tier is copied out before its place is freed, since request points into the list.
    const std::int32_t tier = *request;
    *request = -1;
    return tier;
}

void cSaveDataPlayer::MaxCakeRequested()
{
    // Stores the present total as a mark, from which GetCustomersServedSinceMaxRequest measures.
    m_iCustomersServedWhileMaxRequest = SavedStat(eStats::SERVED_CUSTOMERS);
}

std::int32_t cSaveDataPlayer::GetCustomersServedSinceMaxRequest() const
{
    // 0 stands for "no mark set"; without this test the whole total would be returned as if it had
    // been served since the mark.
    if (m_iCustomersServedWhileMaxRequest == 0)
        return 0;
    // With a mark of 100 and a total of 112 the result is 12. The mark is widened to 64 bits
    // before the minus sign, because the lowest 32-bit number has no positive counterpart in 32
    // bits.
    return Saturating::Add(SavedStat(eStats::SERVED_CUSTOMERS),
                           -std::int64_t{m_iCustomersServedWhileMaxRequest});
}

// ---- Remaining counters and texts ----

void cSaveDataPlayer::IncrementSessionCount()
{
    m_SessionCount = Saturating::Add(m_SessionCount, 1);
}

bool cSaveDataPlayer::IncreaseQuickBuyButtonPressedWithoutEnoughCoins()
{
    // Checked before counting, so true is returned for the first press only.
    const bool first = m_iQuickBuyPressesWithoutSufficientCoins == 0;
    m_iQuickBuyPressesWithoutSufficientCoins = Saturating::Add(m_iQuickBuyPressesWithoutSufficientCoins, 1);
    return first;
}

void cSaveDataPlayer::IncreaseFreeCoinsGameCount()
{
    m_nFreeCoinsGameCount = Saturating::Add(m_nFreeCoinsGameCount, 1);
}

void cSaveDataPlayer::AddOfferWallGems(std::int32_t gems)
{
    m_nOfferWallGems = Saturating::Add(m_nOfferWallGems, gems);
}

// Hands the gems over once: the stored amount is cleared, so a second call returns 0 and the
// caller has to credit what it received.
std::int32_t cSaveDataPlayer::ConsumeOfferWallGems()
{
    const std::int32_t gems = m_nOfferWallGems;
    m_nOfferWallGems = 0;
    return gems;
}

bool cSaveDataPlayer::TrySetHighScore(std::int32_t score)
{
    // An equal score is not a new record, and since the default is 0, a first score has to be
    // above 0 to count.
    if (m_HighScore >= score)
        return false;
    // The social service hears only of improved scores; without a manager the record is still
    // updated here.
    if (AbstractSocialPlayManager* social = SocialPlay::Manager())
    {
        social->UpdateMyScore(score, "Main", 0, 0);
    }
    m_HighScore = score;
    return true;
}

void cSaveDataPlayer::SetCoinsJSON(const cCurrencyData& balance)
{
    // Writes into the text already held, so its room can be used again. The first call creates an
    // empty one, and emplace returns a reference to it, so both cases pass the stored text itself.
    balance.WriteJson(m_Coins ? *m_Coins : m_Coins.emplace());
}

void cSaveDataPlayer::SetTotalCoinsJSON(const cCurrencyData& balance)
{
    balance.WriteJson(m_TotalCoins ? *m_TotalCoins : m_TotalCoins.emplace());
}

void cSaveDataPlayer::SetLikesJSON(const cCurrencyData& balance)
{
    balance.WriteJson(m_Likes ? *m_Likes : m_Likes.emplace());
}

void cSaveDataPlayer::SetTotalLikesJSON(const cCurrencyData& balance)
{
    balance.WriteJson(m_TotalLikes ? *m_TotalLikes : m_TotalLikes.emplace());
}

void cSaveDataPlayer::SetPendingOfflineEarningJSON(const cCurrencyData& pending)
{
    // Replaces an earlier pending amount and does not add to it; ResetToDefault empties it again,
    // which keeps "nothing pending" distinct from a saved amount of zero.
    m_PendingOfflineEarning = pending.ToJson();
}
