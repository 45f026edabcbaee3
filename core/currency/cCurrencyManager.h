#pragma once
// Coins and likes (Main.CurrencyManager): the current balance and the lifetime total of each, their
// display texts, and the offline earnings that time away from the game turns into coins.
//
// Rules:
// - Every credit or debit of coins or likes goes through AddCurrency or RemoveCurrency, which keep
//   the texts in step and raise cEventManager.OnCurrencyChanged, then the currency's
//   OnCurrencyTypeChanged entry.
// - The balances handed out by GetCurrency and GetTotalCurrency are the live totals: later credits
//   and debits change them in place, and a reload of the saved balances keeps the same objects.
//   Callers read them and never change them.
// - The lifetime total only ever grows: debits, and credits of a negative amount, leave it alone.
// - Offline earnings: the seconds away are paid by the offline bands at the shop's income rate;
//   a short absence is credited at once, a longer one waits as the pending earning for the
//   welcome-back popup. The pending earning is part of the player's progress: it is saved in the
//   player record and comes back on the next start, so quitting before collecting loses nothing.
// - Neither a clock set back (negative time away) nor data without bands pays anything; time away
//   is paid by the bands only, however long it is.
// - The shop's income rate comes from the board (m_Income); while the board has not set it the shop
//   earns nothing offline.
// - Main thread only; the events run synchronously inside AddCurrency and RemoveCurrency.

#include "core/Interfaces.h"
#include "core/cEvent.h"
#include "core/currency/cCurrencyData.h"
#include "core/currency/cCurrencyTier.h"
#include "engine/Component.h"
#include "engine/Visit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class cSaveDataPlayer;

class cCurrencyManager : public Component, public IResumeComponent
{
public:
    enum class eCurrencies
    {
        COINS = 0,
        LIKES = 1,
        COUNT = 2,
    };
    static constexpr int CURRENCY_COUNT = static_cast<int>(eCurrencies::COUNT);

    // The enumerator name of a currency ("COINS"), or "?" outside the table.
    static const char* CurrencyName(eCurrencies currency);

    // The editor data, read from this file of the read-only data folder by LoadData.
    static constexpr const char* DATA_FILE = "config/currency.json";

    // One offline earning band: x hours long, paying y times the income rate; the data writes it
    // [x, y]. The last band of the list has no end.
    struct cOfflineBand
    {
        static constexpr bool JSON_AS_ARRAY = true;
        float x = 0.0f;
        float y = 0.0f;

        template <class V> void Visit(V& v)
        {
            v("x", x);
            v("y", y);
        }
    };

    // The band a normalised mantissa lies in: [lower, higher).
    struct cTierRange
    {
        std::int32_t lower = 1;
        std::int32_t higher = 1000;

        template <class V> void Visit(V& v)
        {
            v("lower", lower);
            v("higher", higher);
        }
    };

    // What the shop earns, as the parts that own it report it. Each reading is set by its owner when
    // that part is created; one that is not set gives the neutral value (no income, the tables not
    // all occupied, no tapping effect).
    struct cIncomeReadings
    {
        // cSlotManager.GetTotalEarnPerSecond: coins per second of the tables, with the income
        // bonus and with the premium customer's share as asked.
        std::function<cCurrencyTier(bool bWithBonus, bool bWithVIPCustomers)> m_EarnPerSecond;
        // cEarningSlotManager.AreAllSlotsOccupied: every active table holds a cake.
        std::function<bool()> m_AreAllSlotsOccupied;
        // cUpgradeManager.GetCategoryEffect(TAPPING): the decor's bonus on tapping.
        std::function<float()> m_TappingEffect;
    };

    // ---- editor data (defaults here; DATA_FILE holds the values the game plays with) ----
    std::int32_t m_TierMultiplier = 1000;
    cTierRange m_TierRange;
    // In order; the last band has no end.
    std::vector<cOfflineBand> m_OfflineEarnings{{2.0f, 1.0f}, {4.0f, 0.5f}, {6.0f, 0.25f}, {0.0f, 0.0f}};
    // Minutes of absence up to which offline earnings are credited without the welcome-back popup.
    std::int32_t m_OfflineEarningPopupTime = 5;

    template <class V> void Visit(V& v)
    {
        v("m_TierMultiplier", m_TierMultiplier);
        v("m_TierRange", m_TierRange);
        v("m_OfflineEarnings", m_OfflineEarnings);
        v("m_OfflineEarningPopupTime", m_OfflineEarningPopupTime);
    }

    cIncomeReadings m_Income;

    // The platform's prompt after a short absence was credited at once: the rate-me popup, else the
    // notification permission request (cRateMeManager, cUserNotificationManager). Set by whoever
    // brings those prompts; none means no prompt.
    std::function<void()> m_OfferPromptAfterCredit;

    // Raised when a new offline earning is added to a pending one. Unlike the game's static events
    // it starts without handlers and is tested before it is raised.
    cEvent<> OfflineEarningMerged;

    cCurrencyManager();

    // Registers the manager, hands the big-number tuning to the amounts, listens for the saved
    // balances and fills the texts from the starting balances.
    void Awake() override;
    void OnDestroy() override;

    // Reads DATA_FILE over the editor data (keeping the defaults when it is missing or unusable),
    // then hands the tuning over again and refreshes the texts. False when the file was not read.
    bool LoadData();
    // Values that load but would not work (tuning that never settles, no bands, negative lengths or
    // factors); empty when all is well.
    std::vector<std::string> CheckValues() const;
    // The data check of `--validate-data` for DATA_FILE.
    static void ValidateDataFile(std::vector<std::string>& problems);

    // ---- balances ----

    // Adds the amount to the current balance (and, when it is a gain, to the lifetime total),
    // refreshes the texts, raises the currency events and plays COINS_RECEIVED.
    void AddCurrency(eCurrencies currency, const cCurrencyTier& amount);
    // Removes the amount when the current balance covers it, otherwise nothing; then refreshes the
    // text and raises both events either way. True when the amount was removed.
    bool RemoveCurrency(eCurrencies currency, const cCurrencyTier& amount);
    bool HasCurrency(eCurrencies currency, const cCurrencyTier& amount) const;

    // The live current balance / lifetime total (a zero amount for a currency outside the table).
    const cCurrencyTier& GetCurrency(eCurrencies currency) const;
    const cCurrencyTier& GetTotalCurrency(eCurrencies currency) const;
    // The buckets behind them.
    const cCurrencyData& GetCurrencyData(eCurrencies currency) const;
    const cCurrencyData& GetTotalCurrencyData(eCurrencies currency) const;
    // The cached display texts (whole numbers at tier 0).
    const std::string& GetCurrencyText(eCurrencies currency) const;
    const std::string& GetTotalCurrencyText(eCurrencies currency) const;

    static std::string GetTierName(int tier) { return cCurrencyTier::GetTierName(tier); }

    // ---- saved balances ----

    // The handler of cSaveDataManager.OnGameDataStart: replaces each balance that the player record
    // holds a text for, takes back a pending offline earning, and rebuilds the texts.
    void LoadFromSaveData();
    // Before a save (the player component calls it): the four balances and the pending offline
    // earning into the record. Nothing is written before the saved balances were taken in, so a save
    // can never replace them with the starting ones.
    void WriteToSaveData(cSaveDataPlayer& record) const;
    bool HasLoadedSaveData() const { return m_bSaveDataLoaded; }

    // ---- offline earnings ----

    // Joins the time manager's resume list and switches the time manager on, which hands over the
    // time since the last save. The board calls it once, after it has restored the saved cakes; a
    // second call does nothing.
    void RegisterResume();
    // Offline earnings for the seconds away (see Rules).
    void ResumeGame(float fDeltaTime) override;
    // When an earning is pending: credits pending × multiplier, clears it, reports it to analytics
    // and returns the credit. None when nothing is pending.
    std::optional<cCurrencyTier> ConsumeOfflineEarning(float multiplier, bool fromAd);
    // The pending earning, or null.
    const cCurrencyTier* GetOfflineEarning() const { return m_OfflineEarning ? &*m_OfflineEarning : nullptr; }
    // The coins the shop would earn over that time by the bands (for the notification text): none
    // without an income reading or the VIP manager; zero for no income or less than 1 second.
    std::optional<cCurrencyTier> CalculateEarningsOverTime(float seconds) const;

    // The banded sum for an income rate over the seconds: each band pays rate × its length × its
    // factor, the last band (or the band in which the time ends) the rest. Lengths and factors that
    // are negative or not numbers count as 0; no bands pay 0.
    static cCurrencyTier CalculateBandedEarnings(const cCurrencyTier& rate, double seconds,
                                                 std::span<const cOfflineBand> bands);
    // The analytics item id of a collected offline earning: "WelcomeBack", with "Ad" or "Gems" for
    // a multiplied one.
    static std::string WelcomeBackItemId(float multiplier, bool fromAd);
    // The factor of the VIP benefits on offline earnings (1 without the VIP manager).
    float GetOfflineEarningsIncrease() const;

    // ---- analytics figures ----

    // (bucket h + bucket h-1 ÷ M + bucket h-2 ÷ M²) ÷ 10 of the current balance (or lifetime total),
    // h its highest tier; 0 for a currency outside the table.
    float GetTopTierPercent(int currency, bool bTotal) const;
    // The lifetime likes at their own highest tier, cut to a whole number.
    std::int32_t GetFullAmountOfTotalLikesEver() const;
    // That figure minus the current likes at their own highest tier, cut to a whole number.
    std::int32_t GetFullAmountOfTotalDislikesEver() const;

    // ---- developer operations ----

    // Adds an amount equal to the current balance (100 when it is 0).
    void DebugGiveCoins(eCurrencies currency);
    // Adds 100 of the currency.
    void DebugGiveLikes(eCurrencies currency);
    // Deposits 100 gems.
    void DebugGiveGems();

private:
    static bool IsValid(eCurrencies currency);
    static std::size_t Index(eCurrencies currency) { return static_cast<std::size_t>(currency); }
    // Hands the tuning to the amounts (the defaults when the editor values cannot be used).
    void ApplyTuning();
    void RefreshTexts();
    void RefreshText(std::size_t index);
    void RaiseChanged(eCurrencies currency);
    void CountOfflineEarning(const cCurrencyTier& credit, float multiplier, bool fromAd) const;

    std::array<cCurrencyData, CURRENCY_COUNT> m_CurrencyData;
    std::array<cCurrencyData, CURRENCY_COUNT> m_TotalCurrencyData;
    std::array<std::string, CURRENCY_COUNT> m_CurrencyTexts;
    std::array<std::string, CURRENCY_COUNT> m_TotalCurrencyTexts;
    std::optional<cCurrencyTier> m_OfflineEarning;
    bool m_bSaveDataLoaded = false;
    bool m_bResumeRegistered = false;
};
