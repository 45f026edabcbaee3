/*
 * Keeps a current and a lifetime balance for each currency, with a ready text for both, and pays
 * coins for time away. AddCurrency and RemoveCurrency change the balance, rewrite its text and
 * then raise the change events, so listeners read matching values. LoadFromSaveData fills the
 * balances when the game data starts and opens the gate for WriteToSaveData. A resume turns the
 * seconds away into an earning held in m_OfflineEarning until ConsumeOfflineEarning credits it.
 * The tier tuning is shared by all of cCurrencyTier and has to be set before balances are settled.
 */
#include "core/currency/cCurrencyManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cTimeManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/EnumNames.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "features/cVIPPassManager.h"
#include "interface/audio/cAudioManager.h"
#include "services/analytics/cAnalyticsManager.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double SECONDS_PER_HOUR = 60.0 * 60.0;

// A band's length or factor as the sum uses it: negative values and values that are not numbers
// count as 0, so damaged data pays nothing instead of taking coins away.
double NonNegative(float value)
{
    // Infinity counts as 0 as well.
    return std::isfinite(value) && value > 0.0f ? static_cast<double>(value) : 0.0;
}

// A value cut toward zero to an int32, saturating (0 for a value that is not a number).
std::int32_t TruncateToInt(double value)
{
    // An infinity takes the limit of its sign; a value that is not a number fails both comparisons
    // and gives 0.
    if (!std::isfinite(value))
    {
        return value > 0 ? std::numeric_limits<std::int32_t>::max()
                         : (value < 0 ? std::numeric_limits<std::int32_t>::min() : 0);
    }
    // The limits are tested before the cast, because converting a double that does not fit an
    // int32 is undefined. 3000000000.0 gives 2147483647.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// The text of a balance (whole numbers at tier 0).
std::string TextOf(const cCurrencyData& balance)
{
    return balance.GetCurrency().GenerateText(false);
}

// The same text written over a kept one, in its room: the balance texts change with every coin.
void RewriteText(std::string& text, const cCurrencyData& balance)
{
    balance.GetCurrency().GenerateText(text, false);
}

// Whether an amount is worth more than nothing.
bool IsPositive(const cCurrencyTier& amount)
{
    return std::isfinite(amount.m_Currency) && amount.m_Currency > 0.0;
}

// One object that lasts until the program ends, so the getters can return a reference even for an
// unknown currency.
const cCurrencyData& EmptyBalance()
{
    static const cCurrencyData empty = cCurrencyData::Empty();
    return empty;
}

const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

constexpr EnumName<cCurrencyManager::eCurrencies> CURRENCY_NAMES[] = {
    {cCurrencyManager::eCurrencies::COINS, "COINS"},
    {cCurrencyManager::eCurrencies::LIKES, "LIKES"},
};
} // namespace

const char* cCurrencyManager::CurrencyName(eCurrencies currency)
{
    return EnumNames::Name(CURRENCY_NAMES, currency);
}

cCurrencyManager::cCurrencyManager()
{
    // Empty has a zero bucket at tier 0, while a default balance has no bucket at all.
    m_CurrencyData.fill(cCurrencyData::Empty());
    m_TotalCurrencyData.fill(cCurrencyData::Empty());
}

void cCurrencyManager::Awake()
{
    Main::CurrencyManager = this;
    cSaveDataManager::OnGameDataStart.Add(this, &cCurrencyManager::LoadFromSaveData);
    // Comes before Recalculate, which folds and carries buckets by the tuning in force; the texts
    // are built last, from the settled totals.
    ApplyTuning();
    for (std::size_t i = 0; i < m_CurrencyData.size(); ++i)
    {
        m_CurrencyData[i].Recalculate();
        m_TotalCurrencyData[i].Recalculate();
    }
    RefreshTexts();
}

void cCurrencyManager::OnDestroy()
{
    cSaveDataManager::OnGameDataStart.Remove(this, &cCurrencyManager::LoadFromSaveData);
    // Another manager may have registered since. Its pointer and the shared tuning must then stay.
    if (Main::CurrencyManager == this)
    {
        Main::CurrencyManager = nullptr;
        cCurrencyTier::SetTuning(nullptr);
    }
}

// ---- editor data ----

bool cCurrencyManager::LoadData()
{
    // The load writes straight into this manager, so the tier settings are kept in case the file
    // brings unusable ones.
    const cTierRange range = m_TierRange;
    const std::int32_t multiplier = m_TierMultiplier;
    const bool loaded = Json::LoadDataFile(DATA_FILE, *this);
    // Problems in the bands are reported but the bands stay as loaded: CalculateBandedEarnings
    // counts a bad length or factor as 0. The tier settings are put back below.
    for (const std::string& problem : CheckValues())
    {
        Log::Error("{}: {}", DATA_FILE, problem);
    }
    if (m_TierMultiplier < 2 || m_TierRange.lower < 1 || m_TierRange.higher <= m_TierRange.lower)
    {
        // Amounts would never settle with these: play with the values the manager had.
        m_TierMultiplier = multiplier;
        m_TierRange = range;
    }
    // Runs whether or not the load succeeded, so the shared tuning and the texts match the values
    // now held.
    ApplyTuning();
    RefreshTexts();
    return loaded;
}

// Collects all problems instead of stopping at the first, and changes nothing, so LoadData and
// ValidateDataFile can share it.
std::vector<std::string> cCurrencyManager::CheckValues() const
{
    std::vector<std::string> problems;
    if (m_TierMultiplier < 2)
    {
        problems.push_back("m_TierMultiplier: must be at least 2");
    }
    if (m_TierRange.lower < 1 || m_TierRange.higher <= m_TierRange.lower)
    {
        problems.push_back("m_TierRange: needs 1 <= lower < higher");
    }
    if (m_OfflineEarnings.empty())
    {
        problems.push_back("m_OfflineEarnings: no band (time away would pay nothing)");
    }
    for (std::size_t i = 0; i < m_OfflineEarnings.size(); ++i)
    {
        const cOfflineBand& band = m_OfflineEarnings[i];
        // The isfinite test is needed because a value that is not a number also fails "< 0" and
        // would pass as good.
        if (!std::isfinite(band.x) || band.x < 0.0f)
        {
            problems.push_back("m_OfflineEarnings[" + std::to_string(i) + "].x: must be 0 or more hours");
        }
        if (!std::isfinite(band.y) || band.y < 0.0f)
        {
            problems.push_back("m_OfflineEarnings[" + std::to_string(i) +
                               "].y: must be a factor of 0 or more");
        }
    }
    if (m_OfflineEarningPopupTime < 0)
    {
        problems.push_back("m_OfflineEarningPopupTime: cannot be negative");
    }
    return problems;
}

void cCurrencyManager::ValidateDataFile(std::vector<std::string>& problems)
{
    // Set up ahead of the load whose warnings it is to gather.
    Json::WarningCollector collector;
    // A scratch manager whose Awake is not run, so the running game's manager and tuning stay
    // untouched.
    cCurrencyManager manager;
    const bool loaded = Json::LoadDataFile(DATA_FILE, manager);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // Without a loaded file the check would judge the built-in values, not the file's.
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : manager.CheckValues())
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}

void cCurrencyManager::ApplyTuning()
{
    const cCurrencyTier::Tuning tuning{m_TierMultiplier, {m_TierRange.lower, m_TierRange.higher}};
    cCurrencyTier::SetTuning(&tuning);
}

// ---- balances ----

bool cCurrencyManager::IsValid(eCurrencies currency)
{
    // An enum can hold a number outside its named values, so the range is tested before it indexes
    // an array.
    const int index = static_cast<int>(currency);
    if (index >= 0 && index < CURRENCY_COUNT)
    {
        return true;
    }
    Log::Error("cCurrencyManager: there is no currency {}", index);
    return false;
}

void cCurrencyManager::AddCurrency(eCurrencies currency, const cCurrencyTier& amount)
{
    if (!IsValid(currency))
    {
        return;
    }
    // A copy: the caller may hand in a live total, which the credit changes.
    const cCurrencyTier value = amount;
    const std::size_t i = Index(currency);
    // A credit of -5 lowers this balance by 5 and leaves the lifetime total alone.
    m_CurrencyData[i].Add(value);
    // A negative credit is a debit in disguise: the lifetime total counts only what was earned.
    if (IsPositive(value))
    {
        m_TotalCurrencyData[i].Add(value);
    }
    // Has to come before RaiseChanged, which hands the finished text to its listeners.
    RefreshText(i);
    RaiseChanged(currency);
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(cAudioManager::eSound::COINS_RECEIVED);
    }
}

bool cCurrencyManager::RemoveCurrency(eCurrencies currency, const cCurrencyTier& amount)
{
    if (!IsValid(currency))
    {
        return false;
    }
    // A copy: the caller may hand in a live total, which the debit changes.
    const cCurrencyTier value = amount;
    const std::size_t i = Index(currency);
    // Kept from before the debit: afterwards the balance may no longer cover the same amount, and
    // the answer would be wrong.
    const bool covered = m_CurrencyData[i].HasCurrency(value);
    if (covered)
    {
        m_CurrencyData[i].Remove(value);
    }
    // The lifetime text needs no rewrite, because a debit does not touch the lifetime total.
    RewriteText(m_CurrencyTexts[i], m_CurrencyData[i]);
    // Raised for a refused debit too, so a listener cannot take the event as proof of a change.
    RaiseChanged(currency);
    return covered;
}

bool cCurrencyManager::HasCurrency(eCurrencies currency, const cCurrencyTier& amount) const
{
    return IsValid(currency) && m_CurrencyData[Index(currency)].HasCurrency(amount);
}

// The live total, which follows later changes; a caller that needs a fixed amount must copy it. An
// unknown currency gives the zero total of EmptyBalance.
const cCurrencyTier& cCurrencyManager::GetCurrency(eCurrencies currency) const
{
    return GetCurrencyData(currency).GetCurrency();
}

const cCurrencyTier& cCurrencyManager::GetTotalCurrency(eCurrencies currency) const
{
    return GetTotalCurrencyData(currency).GetCurrency();
}

const cCurrencyData& cCurrencyManager::GetCurrencyData(eCurrencies currency) const
{
    return IsValid(currency) ? m_CurrencyData[Index(currency)] : EmptyBalance();
}

const cCurrencyData& cCurrencyManager::GetTotalCurrencyData(eCurrencies currency) const
{
    return IsValid(currency) ? m_TotalCurrencyData[Index(currency)] : EmptyBalance();
}

// The reference is to the kept text, which is rewritten in place when the balance changes.
const std::string& cCurrencyManager::GetCurrencyText(eCurrencies currency) const
{
    return IsValid(currency) ? m_CurrencyTexts[Index(currency)] : EmptyText();
}

const std::string& cCurrencyManager::GetTotalCurrencyText(eCurrencies currency) const
{
    return IsValid(currency) ? m_TotalCurrencyTexts[Index(currency)] : EmptyText();
}

void cCurrencyManager::RefreshTexts()
{
    for (std::size_t i = 0; i < m_CurrencyData.size(); ++i)
    {
        RefreshText(i);
    }
}

void cCurrencyManager::RefreshText(std::size_t index)
{
    RewriteText(m_CurrencyTexts[index], m_CurrencyData[index]);
    RewriteText(m_TotalCurrencyTexts[index], m_TotalCurrencyData[index]);
}

// The caller must have checked the currency and rewritten its text: the index is used here without
// a test. The first event serves all currencies and carries the text, the second belongs to one
// currency and carries nothing.
void cCurrencyManager::RaiseChanged(eCurrencies currency)
{
    cEventManager::OnCurrencyChanged.Raise(currency, m_CurrencyTexts[Index(currency)]);
    cEventManager::OnCurrencyTypeChanged[Index(currency)].Raise();
}

// ---- saved balances ----

namespace
{
// A balance the game resets is written over at the next save: the file as loaded is kept first.
void KeepCopyOfPlayerFile(const std::string& what)
{
    if (Main::SaveDataComponentPlayer != nullptr)
    {
        Main::SaveDataComponentPlayer->KeepCopyOfLoadedFile(what);
    }
}
} // namespace

// Reads the four balances, then the pending earning, then settles everything and rebuilds the
// texts. No change event is raised, so whoever shows a balance has to read it after the load.
void cCurrencyManager::LoadFromSaveData()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    // m_bSaveDataLoaded is not set on this path, so a failed first load does not open the way for
    // WriteToSaveData.
    if (record == nullptr)
    {
        Log::Error("cCurrencyManager: the game data started without a player record; the balances stay as "
                   "they are");
        return;
    }
    // Pairs a saved text with the balance it fills. The members are references, so assigning to
    // m_Balance changes the manager's own balance.
    struct Source
    {
        const std::optional<std::string>& m_Text;
        cCurrencyData& m_Balance;
        const char* m_Name;
    };
    const Source sources[] = {
        {record->GetCoinsJSON(), m_CurrencyData[Index(eCurrencies::COINS)], "m_Coins"},
        {record->GetTotalCoinsJSON(), m_TotalCurrencyData[Index(eCurrencies::COINS)], "m_TotalCoins"},
        {record->GetLikesJSON(), m_CurrencyData[Index(eCurrencies::LIKES)], "m_Likes"},
        {record->GetTotalLikesJSON(), m_TotalCurrencyData[Index(eCurrencies::LIKES)], "m_TotalLikes"},
    };
    for (const Source& source : sources)
    {
        // Nothing was saved for this balance: it keeps its present value, and no error is logged.
        if (!source.m_Text || source.m_Text->empty())
        {
            continue;
        }
        // Assigned into the balance that is already there, so that every live total handed out
        // before the load follows the saved balance.
        cCurrencyData read;
        // Read into a separate object because a failed read empties its target; this way the
        // manager's balance survives the failure.
        if (cCurrencyData::TryFromJson(*source.m_Text, read))
        {
            source.m_Balance = std::move(read);
        }
        else
        {
            Log::Error("cCurrencyManager: the saved balance {} cannot be read; it stays at {}", source.m_Name,
                       TextOf(source.m_Balance));
            // The balance kept in memory replaces the unreadable text at the next save, so the
            // loaded file is set aside first.
            KeepCopyOfPlayerFile(std::string("the saved balance ") + source.m_Name);
        }
    }
    if (record->GetTotalLikesJSON())
    {
        Log::Info("cCurrencyManager: lifetime likes {}", *record->GetTotalLikesJSON());
    }

    // An earning that waited for the welcome-back popup when the game last saved.
    m_OfflineEarning.reset();
    const std::optional<std::string>& pending = record->GetPendingOfflineEarningJSON();
    if (pending && !pending->empty())
    {
        cCurrencyData read;
        const bool readable = cCurrencyData::TryFromJson(*pending, read);
        // Recalculate rebuilds the total from the buckets, so the saved total does not decide
        // whether something is owed.
        if (readable && IsPositive(read.Recalculate()))
        {
            m_OfflineEarning = read.GetCurrency();
        }
        else
        {
            Log::Error("cCurrencyManager: the saved pending offline earning cannot be read; it is dropped");
            // A text that reads well but is worth nothing is dropped without keeping the file,
            // since no earning is lost.
            if (!readable)
            {
                KeepCopyOfPlayerFile("the saved pending offline earning");
            }
        }
    }

    // Settles loaded buckets under the present tuning, which may differ from the one they were
    // saved with.
    for (std::size_t i = 0; i < m_CurrencyData.size(); ++i)
    {
        m_CurrencyData[i].Recalculate();
        m_TotalCurrencyData[i].Recalculate();
    }
    RefreshTexts();
    // Set last, once all balances are in place.
    m_bSaveDataLoaded = true;
}

void cCurrencyManager::WriteToSaveData(cSaveDataPlayer& record) const
{
    // Before the load the balances are still empty, and writing them would replace the player's
    // saved ones.
    if (!m_bSaveDataLoaded)
    {
        return;
    }
    record.SetCoinsJSON(m_CurrencyData[Index(eCurrencies::COINS)]);
    record.SetTotalCoinsJSON(m_TotalCurrencyData[Index(eCurrencies::COINS)]);
    record.SetLikesJSON(m_CurrencyData[Index(eCurrencies::LIKES)]);
    record.SetTotalLikesJSON(m_TotalCurrencyData[Index(eCurrencies::LIKES)]);
    if (m_OfflineEarning)
    {
        // The earning is saved in the form of a balance, so that loading can read it with the same
        // TryFromJson.
        cCurrencyData pending;
        pending.Add(*m_OfflineEarning);
        record.SetPendingOfflineEarningJSON(pending);
    }
    else
    {
        // An earning already collected must leave the record, or the next load would offer it
        // again.
        record.ClearPendingOfflineEarning();
    }
}

// ---- offline earnings ----

void cCurrencyManager::RegisterResume()
{
    if (m_bResumeRegistered)
    {
        // A second registration would pay every absence twice.
        Log::Warning("cCurrencyManager.RegisterResume: already registered");
        return;
    }
    cTimeManager* time = Main::TimeManager;
    // The flag is still unset here, so a later call can try again.
    if (time == nullptr)
    {
        Log::Error("cCurrencyManager.RegisterResume: there is no time manager; time away is not paid");
        return;
    }
    // Set before the calls below, so that a call coming back here while they run is refused.
    m_bResumeRegistered = true;
    time->RegisterResumeComponent(this);
    time->StartGame();
}

void cCurrencyManager::ResumeGame(float fDeltaTime)
{
    // Less than a second away, a clock set back (negative) or a broken reading: nothing to pay.
    if (!(fDeltaTime >= 1.0f))
    {
        return;
    }
    if (!m_Income.m_EarnPerSecond)
    {
        return;
    }
    const cCurrencyTier rate = m_Income.m_EarnPerSecond(true, false);
    if (rate.m_Tier < 0 || !IsPositive(rate))
    {
        return;
    }
    const cCurrencyTier earned =
        CalculateBandedEarnings(rate, fDeltaTime, m_OfflineEarnings) * GetOfflineEarningsIncrease();
    if (!IsPositive(earned))
    {
        return;
    }
    // An earlier earning is still waiting. The new one is added to it so that neither is lost, and
    // the sum goes on waiting even when this absence was short.
    if (m_OfflineEarning)
    {
        m_OfflineEarning = *m_OfflineEarning + earned;
        if (OfflineEarningMerged.Count() > 0)
        {
            OfflineEarningMerged.Raise();
        }
        return;
    }
    m_OfflineEarning = earned;
    // The limit is in minutes. With a popup time of 5, an absence of 300 seconds is credited at
    // once and one of 301 seconds waits.
    if (static_cast<double>(fDeltaTime) > static_cast<double>(m_OfflineEarningPopupTime) * 60.0)
    {
        // Waits for the welcome-back popup, which the title screen shows when nothing is in the way.
        return;
    }
    // Collects the earning stored just above, at its plain value.
    ConsumeOfflineEarning(1.0f, false);
    if (m_OfferPromptAfterCredit)
    {
        m_OfferPromptAfterCredit();
    }
}

// Gives the credited amount, or nullopt when no earning waits. A multiplier of 0 is accepted: the
// earning is used up and nothing is credited.
std::optional<cCurrencyTier> cCurrencyManager::ConsumeOfflineEarning(float multiplier, bool fromAd)
{
    if (!m_OfflineEarning)
    {
        return std::nullopt;
    }
    if (!std::isfinite(multiplier) || multiplier < 0.0f)
    {
        Log::Error("cCurrencyManager.ConsumeOfflineEarning: multiplier {} cannot be used; collecting at 1",
                   multiplier);
        // Falls back to the plain amount, so a bad multiplier does not cost the player the
        // earning.
        multiplier = 1.0f;
    }
    const cCurrencyTier credit = *m_OfflineEarning * multiplier;
    // Cleared before the credit, because AddCurrency raises events and a listener that collects
    // again would otherwise be paid twice.
    m_OfflineEarning.reset();
    AddCurrency(eCurrencies::COINS, credit);
    CountOfflineEarning(credit, multiplier, fromAd);
    return credit;
}

void cCurrencyManager::CountOfflineEarning(const cCurrencyTier& credit, float multiplier, bool fromAd) const
{
    cAnalyticsManager* analytics = cAnalyticsManager::Current();
    // Without analytics the log line below is left out too.
    if (analytics == nullptr)
    {
        return;
    }
    // A source of coins with the item type REWARD, carrying the coins credited.
    analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SOURCE,
                                   cAnalyticsManager::eCustomResourceItemType::REWARD,
                                   WelcomeBackItemId(multiplier, fromAd), 1,
                                   cAnalyticsManager::eCustomResourceCurrency::COINS, 0, credit);
    Log::Info("cCurrencyManager: offline earning of {} collected", credit.GenerateText(false));
}

// A multiplier of 1 gives "WelcomeBack" even with fromAd set; a multiplier of 2 gives
// "WelcomeBackAd" with it and "WelcomeBackGems" without.
std::string cCurrencyManager::WelcomeBackItemId(float multiplier, bool fromAd)
{
    std::string id = "WelcomeBack";
    if (multiplier > 1.0f)
    {
        id += fromAd ? "Ad" : "Gems";
    }
    return id;
}

// A forecast that leaves m_OfflineEarning alone. nullopt means the figure cannot be worked out
// yet; a zero amount means it can, but nothing would be paid.
std::optional<cCurrencyTier> cCurrencyManager::CalculateEarningsOverTime(float seconds) const
{
    if (!m_Income.m_EarnPerSecond || Main::VIPPassManager == nullptr)
    {
        return std::nullopt;
    }
    const cCurrencyTier rate = m_Income.m_EarnPerSecond(true, true);
    // The negated comparison also turns away a time that is not a number.
    if (rate.m_Tier < 0 || !IsPositive(rate) || !(seconds >= 1.0f))
    {
        return cCurrencyTier();
    }
    return CalculateBandedEarnings(rate, seconds, m_OfflineEarnings) * GetOfflineEarningsIncrease();
}

// Spends the time away band by band, x being a band's length in hours and y its factor. With bands
// {2, 1.0} and {4, 0.5} and a rate of 10 per second, 3 hours pay 7200 * 10 * 1.0 = 72000 plus 3600
// * 10 * 0.5 = 18000, together 90000. An empty list or a time of 0 or less pays nothing.
cCurrencyTier cCurrencyManager::CalculateBandedEarnings(const cCurrencyTier& rate, double seconds,
                                                        std::span<const cOfflineBand> bands)
{
    cCurrencyTier total;
    double remaining = std::isfinite(seconds) ? seconds : 0.0;
    for (std::size_t i = 0; i < bands.size() && remaining > 0.0; ++i)
    {
        // Cut to whole seconds. A band of length 0 is passed over unless it is the last.
        const double length = std::trunc(NonNegative(bands[i].x) * SECONDS_PER_HOUR);
        const float factor = static_cast<float>(NonNegative(bands[i].y));
        const bool last = i + 1 == bands.size();
        // The last band has no end: its length is not used, and it takes all the time that
        // remains. In the example above, 10 hours away pay the final 8 at 0.5.
        if (remaining > length && !last)
        {
            total = total + (rate * static_cast<float>(length)) * factor;
            remaining -= length;
        }
        else
        {
            total = total + (rate * static_cast<float>(remaining)) * factor;
            break;
        }
    }
    return total;
}

float cCurrencyManager::GetOfflineEarningsIncrease() const
{
    if (Main::VIPPassManager == nullptr)
    {
        return 1.0f;
    }
    const float increase = Main::VIPPassManager->GetOfflineEarningsIncrease();
    // A factor of 0, below 0 or not finite becomes 1, so a bad pass value leaves the earning as it
    // is instead of wiping it out.
    return std::isfinite(increase) && increase > 0.0f ? increase : 1.0f;
}

// ---- analytics figures ----

float cCurrencyManager::GetTopTierPercent(int currency, bool bTotal) const
{
    // Takes a plain number, so it is tested here; an unknown one gives 0 without a log line.
    if (currency < 0 || currency >= CURRENCY_COUNT)
    {
        return 0.0f;
    }
    const cCurrencyData& balance = bTotal ? m_TotalCurrencyData[static_cast<std::size_t>(currency)]
                                          : m_CurrencyData[static_cast<std::size_t>(currency)];
    const int highest = balance.GetHighestTier();
    const double multiplier = static_cast<double>(m_TierMultiplier);
    double sum = 0.0;
    double scale = 1.0;
    // Sums at most the three highest tiers in units of the highest one. With a multiplier of 1000
    // and buckets 250, 30 and 4 from tier 0 up, the sum is 4 + 0.03 + 0.00025 = 4.03025, and the
    // result about 0.403.
    for (int tier = highest; tier >= 0 && tier > highest - 3; --tier)
    {
        const std::size_t index = static_cast<std::size_t>(tier);
        // GetHighestTier gives 0 even when there are no buckets, so the index has to be tested.
        if (index < balance.m_CurrencyTiers.size())
        {
            sum += balance.m_CurrencyTiers[index].m_Currency / scale;
        }
        scale *= multiplier;
    }
    return static_cast<float>(sum / 10.0);
}

std::int32_t cCurrencyManager::GetFullAmountOfTotalLikesEver() const
{
    const cCurrencyData& total = m_TotalCurrencyData[Index(eCurrencies::LIKES)];
    // The figure is in units of the total's own highest tier: 12.7 at tier 2 gives 12.
    return TruncateToInt(total.GetTotalCurrencyAtTier(total.GetHighestTier()));
}

std::int32_t cCurrencyManager::GetFullAmountOfTotalDislikesEver() const
{
    const cCurrencyData& total = m_TotalCurrencyData[Index(eCurrencies::LIKES)];
    const cCurrencyData& current = m_CurrencyData[Index(eCurrencies::LIKES)];
    return TruncateToInt(total.GetTotalCurrencyAtTier(total.GetHighestTier()) -
                         current.GetTotalCurrencyAtTier(current.GetHighestTier()));
}

// ---- developer operations ----

void cCurrencyManager::DebugGiveCoins(eCurrencies currency)
{
    // Tested first so that an unknown currency is logged once, not again by each call below.
    if (!IsValid(currency))
    {
        return;
    }
    const cCurrencyTier& balance = GetCurrency(currency);
    // Credits the balance to itself, which doubles it; an empty balance gets 100 at tier 0, as
    // doubling 0 would give nothing.
    AddCurrency(currency, IsPositive(balance) ? cCurrencyTier(balance) : cCurrencyTier(0, 100.0, true));
}

void cCurrencyManager::DebugGiveLikes(eCurrencies currency)
{
    // The amount goes to whichever currency is passed, so COINS receives 100 coins.
    AddCurrency(currency, cCurrencyTier(0, 100.0, true));
}

void cCurrencyManager::DebugGiveGems()
{
    if (Main::Gems != nullptr)
    {
        // Gems are kept by their own account, so no balance or event of this manager is involved.
        Main::Gems->DepositReward(100, "Debug");
    }
}
