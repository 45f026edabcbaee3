// The player record's timers and stamps: every span that must survive a restart is kept as a
// stored moment and compared with the device clock, never as a running counter.

#include "core/Main.h"
#include "core/savedata/Saturating.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"

#include <algorithm>

namespace
{
using eStats = cSaveDataStats::eStats;

constexpr std::int32_t SECONDS_PER_DAY = 86400;

DateTime Now()
{
    return Clock::Now();
}

void CountStat(eStats stat)
{
    if (cSaveDataStats* stats = Main::SaveDataStats())
        stats->IncreaseStat(stat, std::int32_t{1}, true);
}
} // namespace

DateTime cSaveDataPlayer::ReadStamp(std::int64_t binary)
{
    const DateTime moment = DateTime::FromBinary(binary);
    return moment.m_Kind == DateTime::eKind::UTC ? moment.ToLocal() : moment;
}

DateTime cSaveDataPlayer::AddWholeSeconds(const DateTime& moment, std::int64_t seconds)
{
    // Whole ticks, not AddSeconds' double: a stamp keeps its exact value. Once the seconds are
    // clamped the sum stays far inside 64 bits.
    constexpr std::int64_t maxSeconds = DateTime::MAX_TICKS / DateTime::TICKS_PER_SECOND;
    seconds = std::clamp(seconds, -maxSeconds, maxSeconds);
    const std::int64_t ticks = std::clamp(moment.m_iTicks + seconds * DateTime::TICKS_PER_SECOND,
                                          std::int64_t{0}, DateTime::MAX_TICKS);
    return DateTime{ticks, moment.m_Kind};
}

// ---- Session and save stamps ----

void cSaveDataPlayer::CreateFirstSessionTimeStamp()
{
    if (m_FirstSessionTimeStamp == 0)
        m_FirstSessionTimeStamp = Now().m_iTicks;
}

void cSaveDataPlayer::CreateTimeStamp()
{
    // The stamp is the latest device time the game has seen, so time away is counted from there:
    // a clock set back and then forward again hands over only the time past that moment, and no
    // span is paid twice.
    const DateTime now = Now();
    if (m_TimeStamp != 0 && ReadStamp(m_TimeStamp).ToUniversal() > now.ToUniversal())
        return;
    m_TimeStamp = now.ToBinary();
}

// ---- Bonus income ----

void cSaveDataPlayer::AddBonusIncomeTime(std::int32_t seconds, std::span<const std::int32_t> timeIncreases)
{
    const auto steps = static_cast<std::int32_t>(std::min<std::size_t>(timeIncreases.size(), INT32_MAX));
    // A level below 0 (a damaged file) counts as the first step; with no steps at all nothing can
    // be bought.
    if (std::max(m_iBonusIncomeLevel, 0) >= steps)
        return;
    DateTime start;
    if (m_BonusIncomeTimeStamp != 0)
    {
        CheckBonusIncomeTime();
        start = ReadStamp(m_BonusIncomeTimeStamp);
    }
    else
    {
        m_iBonusIncomeLevel = 0;
        start = Now();
        m_BonusIncomeTimeStamp = start.ToBinary();
    }
    const std::int32_t level = std::clamp(m_iBonusIncomeLevel, 0, steps - 1);
    if (seconds <= 0)
        seconds = timeIncreases[static_cast<std::size_t>(level)];
    m_BonusIncomeTimeStamp = AddWholeSeconds(start, seconds).ToBinary();
    m_iBonusIncomeLevel = std::min(Saturating::Add(level, 1), steps);
    switch (m_iBonusIncomeLevel)
    {
    case 1:
        CountStat(eStats::DOUBLE_INCOME_TIER_1_VIDEO_WATCHED);
        break;
    case 2:
        CountStat(eStats::DOUBLE_INCOME_TIER_2_VIDEO_WATCHED);
        break;
    case 3:
        CountStat(eStats::DOUBLE_INCOME_TIER_3_VIDEO_WATCHED);
        break;
    case 4:
        CountStat(eStats::DOUBLE_INCOME_TIER_4_VIDEO_WATCHED);
        break;
    default:
        break;
    }
}

bool cSaveDataPlayer::CheckBonusIncomeTime()
{
    // Asked every frame: the clock is read only for a stamp that is set.
    if (m_BonusIncomeTimeStamp == 0)
        return false;
    const DateTime now = Now();
    if (!(ReadStamp(m_BonusIncomeTimeStamp) < now))
        return false;
    m_iBonusIncomeLevel = 0;
    m_BonusIncomeTimeStamp = now.ToBinary();
    return true;
}

DateTime cSaveDataPlayer::GetBonusIncomeTimeStamp() const
{
    return m_BonusIncomeTimeStamp == 0 ? Now() : ReadStamp(m_BonusIncomeTimeStamp);
}

bool cSaveDataPlayer::HasBonusIncome() const
{
    // Never set: the stamp stands for now, which is not later than now.
    return m_BonusIncomeTimeStamp != 0 && ReadStamp(m_BonusIncomeTimeStamp) > Now();
}

// ---- Super bonus income ----

void cSaveDataPlayer::AddSuperBonusIncomeTime(std::int32_t seconds)
{
    DateTime start;
    if (m_SuperBonusIncomeTimeStamp != 0)
    {
        CheckSuperBonusIncomeTime();
        start = ReadStamp(m_SuperBonusIncomeTimeStamp);
    }
    else
    {
        start = Now();
        m_SuperBonusIncomeTimeStamp = start.ToBinary();
    }
    m_SuperBonusIncomeTimeStamp = AddWholeSeconds(start, seconds).ToBinary();
}

bool cSaveDataPlayer::CheckSuperBonusIncomeTime()
{
    // Asked every frame: the clock is read only for a stamp that is set.
    if (m_SuperBonusIncomeTimeStamp == 0)
        return false;
    const DateTime now = Now();
    if (!(ReadStamp(m_SuperBonusIncomeTimeStamp) < now))
        return false;
    m_SuperBonusIncomeTimeStamp = now.ToBinary();
    return true;
}

DateTime cSaveDataPlayer::GetSuperBonusIncomeTimeStamp() const
{
    return m_SuperBonusIncomeTimeStamp == 0 ? Now() : ReadStamp(m_SuperBonusIncomeTimeStamp);
}

bool cSaveDataPlayer::HasSuperBonusIncome() const
{
    // Never set: the stamp stands for now, which is not later than now.
    return m_SuperBonusIncomeTimeStamp != 0 && ReadStamp(m_SuperBonusIncomeTimeStamp) > Now();
}

// ---- Premium customer ----

void cSaveDataPlayer::SetVIPCustomerTimeStamp(double seconds)
{
    m_VIPTimeStamp = Now().AddSeconds(seconds).ToBinary();
    CountStat(eStats::PREMIUM_CUSTOMERS_ACTIVATED);
}

double cSaveDataPlayer::GetVIPCustomerTimeRemaining() const
{
    if (m_VIPTimeStamp == 0)
        return 0.0;
    return ReadStamp(m_VIPTimeStamp).SecondsSince(Now());
}

float cSaveDataPlayer::DecreaseVIPCustomerWalkInTime(float frameTime)
{
    m_fVIPCustomerWalkinTime = std::max(m_fVIPCustomerWalkinTime - frameTime, 0.0f);
    return m_fVIPCustomerWalkinTime;
}

// ---- VIP daily gems ----

bool cSaveDataPlayer::CanVIPDailyGiveReward() const
{
    if (m_VIPDailyRewardTimeStamp == 0)
        return true;
    return Now().Date() > ReadStamp(m_VIPDailyRewardTimeStamp).Date();
}

void cSaveDataPlayer::SetVIPDailyRewardTimeStamp(bool clear)
{
    m_VIPDailyRewardTimeStamp = clear ? 0 : Now().ToBinary();
}

// ---- Daily missions and upgrades ----

void cSaveDataPlayer::SetDailyMissionTimeStamp(std::int32_t dailyPlayTime)
{
    const std::int32_t period = std::clamp(dailyPlayTime, 0, SECONDS_PER_DAY);
    const DateTime now = Now();
    DateTime next;
    if (m_DailyMissionTimeStamp != 0 && period == SECONDS_PER_DAY)
    {
        // Tomorrow at the time of day of the stored reset.
        const DateTime stored = ReadStamp(m_DailyMissionTimeStamp);
        const std::int64_t timeOfDay = stored.m_iTicks - stored.Date().m_iTicks;
        next = DateTime{now.Date().m_iTicks + timeOfDay, now.m_Kind};
        next = AddWholeSeconds(next, SECONDS_PER_DAY);
    }
    else
    {
        next = AddWholeSeconds(now, period);
    }
    m_DailyMissionTimeStamp = next.ToBinary();
}

void cSaveDataPlayer::SetUpgradeItemUnlockStart(std::int32_t id)
{
    if (cUpgradeItem* item = GetUpgradeItem(id))
        item->m_UnlockStartTime = Now().ToBinary();
}

// ---- Free gifts ----

cSaveDataPlayer::FreeGiftData cSaveDataPlayer::GetLastFreeGiftData() const
{
    const std::int32_t now = Saturating::FromDouble(static_cast<double>(Clock::UnixSeconds()));
    return {m_LastFreeGiftGiven, Saturating::Add(now, -std::int64_t{m_LastFreeGiftGiven}),
            m_LastFreeGiftIndex};
}

void cSaveDataPlayer::SetLastFreeGiftData(std::int32_t index)
{
    m_LastFreeGiftIndex = index;
    m_LastFreeGiftGiven = Saturating::FromDouble(static_cast<double>(Clock::UnixSeconds()));
}

void cSaveDataPlayer::IncreaseFreeGiftRecieved()
{
    m_FreeGiftsRecieved = Saturating::Add(m_FreeGiftsRecieved, 1);
}

void cSaveDataPlayer::IncreaseNumberOfFreeGiftWheelSpins()
{
    m_iNumberOfFreeGiftWheelSpins = Saturating::Add(m_iNumberOfFreeGiftWheelSpins, 1);
}

void cSaveDataPlayer::IncreaseNumberOfFreeGiftMultiplierSpins()
{
    m_iNumberOfFreeGiftMultiplierSpins = Saturating::Add(m_iNumberOfFreeGiftMultiplierSpins, 1);
}
