#pragma once
// The player's progress between runs: flags, XP and level, the balances as JSON text, the saved
// board and arrival queue, counts per cake tier, decor upgrades, missions, tutorials, timers and
// stamps, saved customer requests and a few counters. Saved by cSaveDataComponent_Player under the
// class name "cSaveDataComponent_Player+cSaveDataPlayer"; reached through Main::SaveDataPlayer().
//
// Rules:
// - Every array has its fixed size at all times (std::array), and FixSaveData brings the lists to
//   the lengths the accessors rely on after every load, so no accessor can read out of range.
// - The range-checked accessors never log: outside its range a getter gives its neutral value and
//   a setter does nothing. Negative indices are outside.
// - int32 counters saturate at the int32 limits instead of wrapping round.
// - Stamps are 64-bit date-time binary values (engine/Clock.h): local moments, stored with the
//   ticks of the same instant in UTC and read back in the device's time zone; 0 means not set. The
//   first-session stamp alone is a plain local tick count. "Now" is the device clock (Clock::Now).
// - Tuning that lives with other parts of the game (the XP table's top level, the bonus-time steps,
//   the daily period, the upgrade-chance range, which tutorials have data) is handed in by the
//   caller, which owns it; the record holds only the saved state and its rules.

#include "core/savedata/cSaveDataComponent.h"
#include "engine/Clock.h"
#include "engine/Visit.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class cCurrencyData;

class cSaveDataPlayer : public cSaveDataComponent::cSaveData
{
public:
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_Player+cSaveDataPlayer";

    // The last box kind of a queued cake (MYSTERY).
    static constexpr std::int32_t MAX_BOX_TYPE = 2;

    // Fixed sizes (not saved).
    static constexpr std::size_t m_NumPlayerSettings = 50;
    static constexpr std::size_t m_NumSlots = 32;
    static constexpr std::size_t m_NumMergeItems = 512;
    static constexpr std::size_t m_NumUpgradeTypes = 32;
    static constexpr std::size_t m_NumMissionTypes = 32;
    static constexpr std::size_t m_nQueueMax = 50;
    static constexpr std::size_t m_nTutorialsMax = 32;
    static constexpr std::size_t m_NumCustomerRequests = 8;

    // The wheel's first refresh date: 2000-01-01 00:00, no kind.
    static constexpr std::int64_t SPINNER_DEFAULT_REFRESH_DATE = 630'822'816'000'000'000;

    // Indices into m_PlayerSettings; only 0 to 8 are accessible.
    enum class ePlayerSettings : std::int32_t
    {
        PLAYER_HAS_DISBLED_AUDIO = 1,
        PLAYER_HAS_ENABLED_REPLAYKIT = 2,
        PLAYER_HAS_LIKED_FB_PAGE = 3,
        PLAYER_HAS_DISBLED_SFX = 4,
        PLAYER_HAS_HAPTIC_DISABLED = 5,
        PLAYER_INITIAL_COINS = 6,
        PLAYER_RATE_ME_REWARD = 7,
        PLAYER_SHARE_REWARD = 8,
        PLAYER_SETTINGS_COUNT = 9,
    };
    // The enumerator name of a setting, or null for 0 and values outside 1 to 8.
    static const char* SettingName(ePlayerSettings setting);

    // One cake waiting in the arrival queue.
    struct cQueueItem
    {
        static constexpr const char* TYPE_NAME = "cSaveDataComponent_Player+cQueueItem";
        std::int32_t m_iLevel = 0;  // cake tier
        std::int32_t m_BoxType = 0; // box kind: STANDARD 0, SHOP_BOUGHT 1, MYSTERY 2

        cQueueItem() = default;
        cQueueItem(std::int32_t level, std::int32_t boxType) : m_iLevel(level), m_BoxType(boxType) {}
        template <class V> void Visit(V& v)
        {
            v("m_iLevel", m_iLevel);
            v("m_BoxType", m_BoxType);
        }
        bool operator==(const cQueueItem&) const = default;
    };

    // The saved state of one decor upgrade.
    struct cUpgradeItem
    {
        static constexpr const char* TYPE_NAME = "cSaveDataComponent_Player+cUpgradeItem";
        std::int32_t m_ID = 0;              // upgrade id, equal to its position in the list
        std::int32_t m_State = 0;           // LOCKED 0, UNLOCKING 1, UNLOCKED 2
        std::int64_t m_UnlockStartTime = 0; // date-time at which unlocking started

        cUpgradeItem() = default;
        explicit cUpgradeItem(std::int32_t id) : m_ID(id) {}
        template <class V> void Visit(V& v)
        {
            v("m_ID", m_ID);
            v("m_State", m_State);
            v("m_UnlockStartTime", m_UnlockStartTime);
        }
        bool operator==(const cUpgradeItem&) const = default;
    };

    // What GetLastFreeGiftData answers.
    struct FreeGiftData
    {
        std::int32_t m_iGiven = -1;       // seconds since 1970 UTC when the last gift was given
        std::int32_t m_iSecondsSince = 0; // seconds from then to now
        std::int32_t m_iIndex = -1;       // index of the last gift
    };

    // Saved fields, in file order.
    std::array<bool, m_NumPlayerSettings> m_PlayerSettings{};
    std::int32_t m_HighScore = 0;
    std::int64_t m_FirstSessionTimeStamp = 0;
    std::int64_t m_TimeStamp = 0;
    std::int32_t m_LastFreeGiftGiven = -1;
    std::int32_t m_LastFreeGiftIndex = -1;
    std::int32_t m_FreeGiftsRecieved = 0;
    std::int32_t m_nFreeCoinsThreshold = -1;
    std::int32_t m_nFreeCoinsGameCount = 0;
    std::int32_t m_nOfferWallGems = 0;
    std::int32_t m_iNumberOfFreeGiftWheelSpins = 0;
    std::int32_t m_iNumberOfFreeGiftMultiplierSpins = 0;
    std::int32_t m_iFreeGiftInnerRewardIndex = -1;
    std::int32_t m_iFreeGiftOuterRewardIndex = -1;
    std::optional<std::string> m_Coins;
    std::optional<std::string> m_TotalCoins;
    std::optional<std::string> m_Likes;
    std::optional<std::string> m_TotalLikes;
    std::int32_t m_Xp = 0;
    std::int32_t m_Level = 0;
    bool m_bXPFreeSpin = false;
    bool m_bSeenStoreCTA = false;
    std::array<std::int32_t, m_NumSlots> m_SlotLevels{};
    std::array<std::int32_t, m_NumSlots> m_SlotIDs{};
    std::array<std::int32_t, m_NumSlots> m_EarningSlotIDs{};
    std::array<std::int32_t, m_NumMergeItems> m_MergeItemBuyCounter{};
    std::int32_t m_HighestMergeItemLevel = 0;
    std::int64_t m_BonusIncomeTimeStamp = 0;
    std::int32_t m_iBonusIncomeLevel = 0;
    List<cUpgradeItem> m_UpgradeItems;
    std::int64_t m_VIPTimeStamp = 0;
    std::int32_t m_iVIPSlotIndex = -1;
    std::int32_t m_iVIPSlotLevel = -1;
    float m_fVIPCustomerWalkinTime = 0.0f;
    bool m_bVIPCustomerSuccess = false;
    std::array<std::int32_t, m_NumMissionTypes> m_MissionLevelCollected{};
    std::array<std::int32_t, m_NumMissionTypes> m_DailyMissionStartingStat{};
    std::array<std::int32_t, m_NumMissionTypes> m_DailyMissionsLevel{};
    std::int32_t m_iDailyMissionTierTarget = 0;
    std::array<std::int32_t, m_NumMergeItems> m_ItemsOwnedTotal{};
    std::int64_t m_DailyMissionTimeStamp = 0;
    std::array<bool, m_NumMissionTypes> m_DailyMissionCollected{};
    bool m_DailyMissionLargeRewardCollected = false;
    List<cQueueItem> m_QueueItems;
    float m_ShopVideoTimeRemaining = -1.0f;
    std::int32_t m_UpgradeChancePurchaseTarget = 3;
    float m_fShopUpgradeChanceTimeRemaining = -1.0f;
    std::int64_t m_VIPDailyRewardTimeStamp = 0;
    std::int32_t m_LastNotifPermReqCakeTier = 0;
    std::array<bool, m_nTutorialsMax> m_bTutorialCompleted{};
    bool m_bFacebookLiked = false;
    bool m_bNewCakeCTA = false;
    std::int64_t m_SuperBonusIncomeTimeStamp = 0;
    std::int32_t m_iSpinnerTotalSpins = 0;
    std::int64_t _mISpinnerNextRefreshDate = SPINNER_DEFAULT_REFRESH_DATE;
    std::int32_t m_iSpinnerSpinsSinceLastRefresh = 0;
    std::int32_t m_iTotalTimePlayed = 0;
    List<std::int32_t> m_AnalMissionDoneSentID;
    List<std::int32_t> m_AnalMissionDoneSentLevel;
    List<std::int32_t> m_AnalDailyMissionDoneSent;
    List<std::int32_t> m_CustomerRequests;
    std::int32_t m_SessionCount = 0;
    std::int32_t m_iCustomersServedWhileMaxRequest = 0;
    std::int32_t m_iQuickBuyPressesWithoutSufficientCoins = 0;
    std::string m_WhatsNewVersion;
    bool m_bUpdatedVersionTutorial = false;
    // JSON text (the balance form) of the offline earning that waits for the welcome-back popup;
    // none when nothing waits. Kept so that quitting before collecting loses nothing.
    std::optional<std::string> m_PendingOfflineEarning;

    // A new record: every field at its default.
    cSaveDataPlayer();

    template <class V> void Visit(V& v)
    {
        v("m_PlayerSettings", m_PlayerSettings);
        v("m_HighScore", m_HighScore);
        v("m_FirstSessionTimeStamp", m_FirstSessionTimeStamp);
        v("m_TimeStamp", m_TimeStamp);
        v("m_LastFreeGiftGiven", m_LastFreeGiftGiven);
        v("m_LastFreeGiftIndex", m_LastFreeGiftIndex);
        v("m_FreeGiftsRecieved", m_FreeGiftsRecieved);
        v("m_nFreeCoinsThreshold", m_nFreeCoinsThreshold);
        v("m_nFreeCoinsGameCount", m_nFreeCoinsGameCount);
        v("m_nOfferWallGems", m_nOfferWallGems);
        v("m_iNumberOfFreeGiftWheelSpins", m_iNumberOfFreeGiftWheelSpins);
        v("m_iNumberOfFreeGiftMultiplierSpins", m_iNumberOfFreeGiftMultiplierSpins);
        v("m_iFreeGiftInnerRewardIndex", m_iFreeGiftInnerRewardIndex);
        v("m_iFreeGiftOuterRewardIndex", m_iFreeGiftOuterRewardIndex);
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
        v("m_iBonusIncomeLevel", m_iBonusIncomeLevel);
        v("m_UpgradeItems", m_UpgradeItems);
        v("m_VIPTimeStamp", m_VIPTimeStamp);
        v("m_iVIPSlotIndex", m_iVIPSlotIndex);
        v("m_iVIPSlotLevel", m_iVIPSlotLevel);
        v("m_fVIPCustomerWalkinTime", m_fVIPCustomerWalkinTime);
        v("m_bVIPCustomerSuccess", m_bVIPCustomerSuccess);
        v("m_MissionLevelCollected", m_MissionLevelCollected);
        v("m_DailyMissionStartingStat", m_DailyMissionStartingStat);
        v("m_DailyMissionsLevel", m_DailyMissionsLevel);
        v("m_iDailyMissionTierTarget", m_iDailyMissionTierTarget);
        v("m_ItemsOwnedTotal", m_ItemsOwnedTotal);
        v("m_DailyMissionTimeStamp", m_DailyMissionTimeStamp);
        v("m_DailyMissionCollected", m_DailyMissionCollected);
        v("m_DailyMissionLargeRewardCollected", m_DailyMissionLargeRewardCollected);
        v("m_QueueItems", m_QueueItems);
        v("m_ShopVideoTimeRemaining", m_ShopVideoTimeRemaining);
        v("m_UpgradeChancePurchaseTarget", m_UpgradeChancePurchaseTarget);
        v("m_fShopUpgradeChanceTimeRemaining", m_fShopUpgradeChanceTimeRemaining);
        v("m_VIPDailyRewardTimeStamp", m_VIPDailyRewardTimeStamp);
        v("m_LastNotifPermReqCakeTier", m_LastNotifPermReqCakeTier);
        v("m_bTutorialCompleted", m_bTutorialCompleted);
        v("m_bFacebookLiked", m_bFacebookLiked);
        v("m_bNewCakeCTA", m_bNewCakeCTA);
        v("m_SuperBonusIncomeTimeStamp", m_SuperBonusIncomeTimeStamp);
        v("m_iSpinnerTotalSpins", m_iSpinnerTotalSpins);
        v("_mISpinnerNextRefreshDate", _mISpinnerNextRefreshDate);
        v("m_iSpinnerSpinsSinceLastRefresh", m_iSpinnerSpinsSinceLastRefresh);
        v("m_iTotalTimePlayed", m_iTotalTimePlayed);
        v("m_AnalMissionDoneSentID", m_AnalMissionDoneSentID);
        v("m_AnalMissionDoneSentLevel", m_AnalMissionDoneSentLevel);
        v("m_AnalDailyMissionDoneSent", m_AnalDailyMissionDoneSent);
        v("m_CustomerRequests", m_CustomerRequests);
        v("m_SessionCount", m_SessionCount);
        v("m_iCustomersServedWhileMaxRequest", m_iCustomersServedWhileMaxRequest);
        v("m_iQuickBuyPressesWithoutSufficientCoins", m_iQuickBuyPressesWithoutSufficientCoins);
        v("m_WhatsNewVersion", m_WhatsNewVersion);
        v("m_bUpdatedVersionTutorial", m_bUpdatedVersionTutorial);
        v("m_PendingOfflineEarning", m_PendingOfflineEarning);
    }

    bool operator==(const cSaveDataPlayer&) const = default;

    // ---- Reset and repair ----

    // Every field except the balance texts, m_bSeenStoreCTA and m_bNewCakeCTA back to its default
    // (a pending offline earning included).
    void ResetToDefault();
    // Repairs a loaded record: lists to their lengths (upgrades 32 with ids equal to positions,
    // requests 8, queue at most 50, the two mission analytics lists of equal length); every saved
    // level and index into the table it indexes (tiers 0 to 511, slot and table indices -1 to 31,
    // box kinds 0 to 2, mission and bonus-income levels not below their first value); the app
    // version when nothing has been played; the one-time tutorial migration.
    void FixSaveData(std::string_view appVersion);
    // Board entries: every tier 0, every slot and table index -1.
    void ResetSlots();
    // The request list becomes exactly 8 entries of -1.
    void ClearCustomerRequests();

    // ---- Session and save stamps ----

    // Stores the plain local tick count of now, once.
    void CreateFirstSessionTimeStamp();
    std::int64_t GetFirstSessionTimeStamp() const { return m_FirstSessionTimeStamp; }
    // m_TimeStamp <- now, unless the stamp already lies later (the device clock was set back):
    // the stamp is the latest device time seen, and time away is counted from it.
    void CreateTimeStamp();
    std::int64_t GetTimeStamp() const { return m_TimeStamp; }
    void SetTotalTimePlayed(std::int32_t seconds) { m_iTotalTimePlayed = seconds; }
    std::int32_t GetTotalTimePlayed() const { return m_iTotalTimePlayed; }

    // ---- Bonus and super bonus income ----

    // Extends bonus income by `seconds` (or, for 0 or less, by the step of the current level in
    // `timeIncreases`, the configured bonus-time list) and climbs one level; refused once the level
    // has reached the list's length.
    void AddBonusIncomeTime(std::int32_t seconds, std::span<const std::int32_t> timeIncreases);
    // An end that has passed resets the level to 0 and the end to now; true then.
    bool CheckBonusIncomeTime();
    std::int32_t GetBonusIncomeLevel() const { return m_iBonusIncomeLevel; }
    // The stored end, or now when none is stored.
    DateTime GetBonusIncomeTimeStamp() const;
    bool HasBonusIncome() const;

    void AddSuperBonusIncomeTime(std::int32_t seconds);
    bool CheckSuperBonusIncomeTime();
    DateTime GetSuperBonusIncomeTimeStamp() const;
    bool HasSuperBonusIncome() const;

    // ---- Premium customer ----

    // The visit lasts until now + seconds; counts PREMIUM_CUSTOMERS_ACTIVATED.
    void SetVIPCustomerTimeStamp(double seconds);
    // Seconds from now to the stamp (negative once passed); 0 when none is stored.
    double GetVIPCustomerTimeRemaining() const;
    void SetVIPCustomerSlotID(std::int32_t slot) { m_iVIPSlotIndex = slot; }
    std::int32_t GetVIPCustomerSlotID() const { return m_iVIPSlotIndex; }
    void SetVIPCustomerLevel(std::int32_t level) { m_iVIPSlotLevel = level; }
    std::int32_t GetVIPCustomerLevel() const { return m_iVIPSlotLevel; }
    void SetVIPCustomerWalkInTime(float seconds) { m_fVIPCustomerWalkinTime = seconds; }
    float GetVIPCustomerWalkInTime() const { return m_fVIPCustomerWalkinTime; }
    void SetVIPCustomerSuccess(bool success) { m_bVIPCustomerSuccess = success; }
    bool GetVIPCustomerSuccess() const { return m_bVIPCustomerSuccess; }
    // The walk-in countdown minus the frame time, floored at 0; stored and returned.
    float DecreaseVIPCustomerWalkInTime(float frameTime);

    // ---- VIP daily gems ----

    // True when never given, or when today's date is later than the date it was last given.
    bool CanVIPDailyGiveReward() const;
    // With clear the stamp becomes 0 (grant at once); otherwise now.
    void SetVIPDailyRewardTimeStamp(bool clear);

    // ---- Daily missions, upgrades, shop and wheel timers ----

    // Schedules the next daily reset; `dailyPlayTime` is the configured period in seconds
    // (clamped to 0..86400). A one-day period keeps the time of day of the stored reset.
    void SetDailyMissionTimeStamp(std::int32_t dailyPlayTime);
    std::int64_t GetDailyMissionTimeStamp() const { return m_DailyMissionTimeStamp; }
    // The upgrade's unlock start <- now (ids 0 to 31).
    void SetUpgradeItemUnlockStart(std::int32_t id);
    void SetShopVideoTimeRemaining(float seconds) { m_ShopVideoTimeRemaining = seconds; }
    float GetShopVideoTimeRemaining() const { return m_ShopVideoTimeRemaining; }
    void SetShopUpgradeChanceTimeRemaining(float seconds) { m_fShopUpgradeChanceTimeRemaining = seconds; }
    float GetUpgradeChanceTimeRemaining() const { return m_fShopUpgradeChanceTimeRemaining; }
    std::int64_t GetSpinnerNextRefreshDate() const { return _mISpinnerNextRefreshDate; }
    void SetSpinnerNextRefreshDate(std::int64_t binary) { _mISpinnerNextRefreshDate = binary; }
    std::int32_t GetSpinnerTotalSpins() const { return m_iSpinnerTotalSpins; }
    void SetSpinnerTotalSpins(std::int32_t spins) { m_iSpinnerTotalSpins = spins; }
    std::int32_t GetSpinnerSpinsSinceLastRefresh() const { return m_iSpinnerSpinsSinceLastRefresh; }
    void SetSpinnerSpinsSinceLastRefresh(std::int32_t spins) { m_iSpinnerSpinsSinceLastRefresh = spins; }

    // ---- Free gifts (kept for old saves) ----

    FreeGiftData GetLastFreeGiftData() const;
    void SetLastFreeGiftData(std::int32_t index);
    std::int32_t GetFreeGiftRecievedCount() const { return m_FreeGiftsRecieved; }
    void IncreaseFreeGiftRecieved();
    std::int32_t GetNumberOfFreeGiftWheelSpins() const { return m_iNumberOfFreeGiftWheelSpins; }
    void IncreaseNumberOfFreeGiftWheelSpins();
    std::int32_t GetNumberOfFreeGiftMultiplierSpins() const { return m_iNumberOfFreeGiftMultiplierSpins; }
    void IncreaseNumberOfFreeGiftMultiplierSpins();
    std::int32_t GetFreeGiftInnerRewardIndex() const { return m_iFreeGiftInnerRewardIndex; }
    void SetFreeGiftRewardInnerIndex(std::int32_t index) { m_iFreeGiftInnerRewardIndex = index; }
    std::int32_t GetFreeGiftOuterRewardIndex() const { return m_iFreeGiftOuterRewardIndex; }
    void SetFreeGiftRewardOuterIndex(std::int32_t index) { m_iFreeGiftOuterRewardIndex = index; }

    // ---- Flags, board and per-tier counters ----

    bool GetPlayerSetting(ePlayerSettings setting) const;
    void SetPlayerSetting(ePlayerSettings setting, bool value);
    std::int32_t GetNumSlots() const { return static_cast<std::int32_t>(m_NumSlots); }
    std::int32_t GetSlotLevel(std::int32_t entry) const;
    std::int32_t GetSlotID(std::int32_t entry) const;
    std::int32_t GetEarningSlotID(std::int32_t entry) const;
    void SetSlot(std::int32_t entry, std::int32_t tier, std::int32_t slot, std::int32_t table);
    std::int32_t GetMergeItemBuyCounter(std::int32_t tier) const;
    // Also counts BOUGHT_ITEM in the statistics.
    void IncrementItemBuyCounter(std::int32_t tier);
    std::int32_t GetTotalItemCount(std::int32_t tier) const;
    void IncrementItemOwned(std::int32_t tier);

    // ---- Arrival queue ----

    // Appends a cake while fewer than 50 wait; the 51st is dropped.
    void AddToItemQueue(std::int32_t tier, std::int32_t boxType);
    std::int32_t GetQueueLength() const { return static_cast<std::int32_t>(m_QueueItems.size()); }
    // Takes the oldest queued cake out of the queue for the board to place; none when it is empty.
    std::optional<cQueueItem> SpawnQueueItem();

    // ---- Highest tier and XP ----

    std::int32_t GetHighestMergeItemLevel() const { return m_HighestMergeItemLevel; }
    // Stores a higher tier and answers true; false when the stored tier is already at least `tier`.
    // The board and the tutorial show the new-tier popup when it answers true.
    bool SetHighestMergeItemLevel(std::int32_t tier);
    std::int32_t GetXp() const { return m_Xp; }
    void ResetXP() { m_Xp = 0; }
    std::int32_t GetLevel() const { return m_Level; }
    // Adds one level; returns the new level.
    std::int32_t IncrementLevel();
    // Below the top level (`maxXPLevel`, the XP table's last level) the XP grows; at or above it XP
    // becomes 0 and the level the top level.
    void AddXp(std::int32_t amount, std::int32_t maxXPLevel);
    bool HasFreeXPSpin() const { return m_bXPFreeSpin; }
    void SetXPFreeSpin(bool value) { m_bXPFreeSpin = value; }
    bool GetSeenStoreCTA() const { return m_bSeenStoreCTA; }
    void SetSeenStoreCTA(bool value) { m_bSeenStoreCTA = value; }
    bool GetNewCakeCTA() const { return m_bNewCakeCTA; }
    void SetNewCakeCTA(bool value) { m_bNewCakeCTA = value; }

    // ---- Upgrades ----

    // The live item of an upgrade id (0 to 31), or null.
    // Inline: the upgrade table's per-frame passes ask it of every entry.
    cUpgradeItem* GetUpgradeItem(std::int32_t id)
    {
        if (id < 0 || static_cast<std::size_t>(id) >= m_NumUpgradeTypes ||
            static_cast<std::size_t>(id) >= m_UpgradeItems.size())
            return nullptr;
        return &m_UpgradeItems[static_cast<std::size_t>(id)];
    }
    const cUpgradeItem* GetUpgradeItem(std::int32_t id) const
    {
        return const_cast<cSaveDataPlayer*>(this)->GetUpgradeItem(id);
    }
    void SetUpgradeItemState(std::int32_t id, std::int32_t state);

    // ---- Missions ----

    std::int32_t GetMissionCollectedLevel(std::int32_t type) const;
    void IncreaseMissionCollected(std::int32_t type);
    std::int32_t GetDailyMissionLevel(std::int32_t type) const;
    void SetDailyMissionlevel(std::int32_t type, std::int32_t level);
    std::int32_t GetDailyMissionStartingStat(std::int32_t type) const;
    void SetDailyMissionCollected(std::int32_t type);
    bool IsDailyMissionCollected(std::int32_t type) const;
    std::int32_t GetDailyMissionTierTarget() const { return m_iDailyMissionTierTarget; }
    bool HasCollectedDailyMissionLargeReward() const { return m_DailyMissionLargeRewardCollected; }
    void SetDailyMissionLargeRewardCollected(bool value) { m_DailyMissionLargeRewardCollected = value; }
    // Every daily level -1, every daily flag false, the all-collected flag false, the daily
    // analytics list emptied.
    void ResetDailyMissions();
    void ClearAnalDailyMissionsDoneSent() { m_AnalDailyMissionDoneSent.clear(); }
    // Captures the starting value of every chosen daily mission from the saved statistics.
    void SetDailyMissionStartStats();
    // Draws the tier target: 0 up to, not including, the highest tier (0 when that is 0).
    void SetDailyMissiontierTarget();

    // ---- Upgrade-chance offer ----

    std::int32_t GetCurrentUpgradeChancePurchaseTarget() const { return m_UpgradeChancePurchaseTarget; }
    // Target = saved BOUGHT_ITEM + a whole number from `purchasesMin` to `purchasesMax`, both included.
    void SetUpgradeChancePurchaseTarget(std::int32_t purchasesMin, std::int32_t purchasesMax);
    bool HasUpgradeChancePurchasesCompleted() const;

    // ---- Mission analytics sent lists ----

    bool GetIsAnalMissionDoneSent(std::int32_t type, std::int32_t level) const;
    void SetAnalMissionDoneSent(std::int32_t type, std::int32_t level);
    bool GetAnalIsDailyMissionDoneSent(std::int32_t type) const;
    void SetAnalDailyMissionDoneSent(std::int32_t type);
    std::int32_t GetAmountOfCompletedDailyMissions() const
    {
        return static_cast<std::int32_t>(m_AnalDailyMissionDoneSent.size());
    }

    // ---- Tutorials ----

    // Sets the type's flag (0 to 31); true when it was not set before, and then the completion is
    // reported to analytics ("FTUE Section:" and the type's name).
    bool SetTutorialCompleted(std::int32_t type);
    // True outside 0 to 31, true while the tutorial manager's switch m_DisableTutorial is on, else
    // the type's flag.
    bool IsTutorialCompleted(std::int32_t type) const;
    // False when a type from 0 to 13 is open and has tutorial data (`hasTutorialData[type]`);
    // a type without data counts as completed.
    bool IsAllTutorialsCompleted(std::span<const bool> hasTutorialData) const;

    // ---- Saved customer requests ----

    // Into the first free (-1) entry; dropped when none is free.
    void AddCustomerRequest(std::int32_t tier);
    // The first entry holding 0 or more, which becomes free; -1 when there is none.
    std::int32_t GetNextCustomerRequest();
    // Remembers the served-customer count when a customer asks for the locked top cake.
    void MaxCakeRequested();
    void MaxCakeServed() { m_iCustomersServedWhileMaxRequest = 0; }
    std::int32_t GetCustomersServedSinceMaxRequest() const;

    // ---- Remaining counters and texts ----

    std::int32_t GetLastNotificationsPermissionRequestTier() const { return m_LastNotifPermReqCakeTier; }
    void SetLastNotificationPermissionRequestTier(std::int32_t tier) { m_LastNotifPermReqCakeTier = tier; }
    void SetFacebookLiked(bool value) { m_bFacebookLiked = value; }
    bool GetFacebookLided() const { return m_bFacebookLiked; }
    void IncrementSessionCount();
    std::int32_t GetSessionCount() const { return m_SessionCount; }
    std::int32_t GetQuickBuyButtonPressedWithoutEnoughCoinsCount() const
    {
        return m_iQuickBuyPressesWithoutSufficientCoins;
    }
    // Adds one; true when it was the first (the caller reports it to analytics then).
    bool IncreaseQuickBuyButtonPressedWithoutEnoughCoins();
    std::int32_t GetFreeCoinsGameCount() const { return m_nFreeCoinsGameCount; }
    void ResetFreeCoinsGameCount() { m_nFreeCoinsGameCount = 0; }
    void IncreaseFreeCoinsGameCount();
    std::int32_t GetFreeCoinsThreshold() const { return m_nFreeCoinsThreshold; }
    void SetFreeCoinsThreshold(std::int32_t threshold) { m_nFreeCoinsThreshold = threshold; }
    void AddOfferWallGems(std::int32_t gems);
    std::int32_t GetOfferWallGemCount() const { return m_nOfferWallGems; }
    // Returns the count and sets it to 0.
    std::int32_t ConsumeOfferWallGems();
    std::int32_t GetHighScore() const { return m_HighScore; }
    // Stores a higher score and answers true; the leaderboard report joins with social play.
    bool TrySetHighScore(std::int32_t score);
    const std::string& GetWhatsNewVersion() const { return m_WhatsNewVersion; }
    void SetWhatsNewVersion(std::string version) { m_WhatsNewVersion = std::move(version); }
    bool HasShownWhatsNew(std::string_view version) const { return m_WhatsNewVersion == version; }

    // The balance texts (null when never set).
    const std::optional<std::string>& GetCoinsJSON() const { return m_Coins; }
    const std::optional<std::string>& GetTotalCoinsJSON() const { return m_TotalCoins; }
    const std::optional<std::string>& GetLikesJSON() const { return m_Likes; }
    const std::optional<std::string>& GetTotalLikesJSON() const { return m_TotalLikes; }
    void SetCoinsJSON(const cCurrencyData& balance);
    void SetTotalCoinsJSON(const cCurrencyData& balance);
    void SetLikesJSON(const cCurrencyData& balance);
    void SetTotalLikesJSON(const cCurrencyData& balance);
    // The pending offline earning's text (null when nothing waits).
    const std::optional<std::string>& GetPendingOfflineEarningJSON() const { return m_PendingOfflineEarning; }
    void SetPendingOfflineEarningJSON(const cCurrencyData& pending);
    void ClearPendingOfflineEarning() { m_PendingOfflineEarning.reset(); }

    // The stored moment of a stamp as local time (a UTC stamp from a foreign file is converted).
    static DateTime ReadStamp(std::int64_t binary);
    // A moment plus whole seconds, exactly (clamped to the representable range).
    static DateTime AddWholeSeconds(const DateTime& moment, std::int64_t seconds);
};
