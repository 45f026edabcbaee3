/*
 * Supplies dates as tick counts with a kind (UTC, local or unspecified) and a clock that is either
 * the system's or held fixed. Now and UtcNow take seconds from UnixSecondsPrecise, FromUnixSeconds
 * makes them ticks, and ToLocal adds the offset from UtcOffsetSeconds, which asks the C library.
 * One shared state holds the fixed time and the zone; applying a zone raises a counter, and the
 * per-thread caches of the local time and the offset are used only while that counter stands where
 * they saw it. Tick results out of range are clamped, not reported.
 */
#include "engine/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <string_view>

namespace
{
struct ClockState
{
    bool fixed = false;
    double fixedSeconds = 0.0;
    std::string zone;
    bool zoneApplied = false;
    // Counts the time-zone changes, so remembered offsets are not used across one.
    std::atomic<std::uint64_t> zoneChanges{0};
};

ClockState& State()
{
    static ClockState state;
    return state;
}

constexpr std::int64_t QUARTER_HOUR = 15 * 60;

std::optional<std::int64_t> OffsetAt(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (localtime_r(&t, &parts) == nullptr)
    {
        return std::nullopt;
    }
    return parts.tm_gmtoff;
}

void ApplyZone()
{
    ClockState& state = State();
    if (state.zoneApplied)
    {
        return;
    }
    if (!state.zone.empty())
    {
        setenv("TZ", state.zone.c_str(), 1);
    }
    // localtime_r need not read TZ again by itself, so the change takes effect through this call.
    tzset();
    state.zoneApplied = true;
    // Raised after the zone is in force, so an answer stored under the new count comes from the
    // new zone.
    state.zoneChanges.fetch_add(1, std::memory_order_relaxed);
}

// Days since 0001-01-01 for a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d)
{
    // Howard Hinnant's algorithm, shifted from 1970 to year 1.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so a negative year is shifted first to round down: year -1
    // gives (-1 - 399) / 400 = -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Years start in March here, so a leap day is the last of its year and moves no other: 1 March
    // is day 0 and 1 January day 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years always has 146097 days. For 1970-01-01 the year counts as 1969: era 4,
    // day 135080 of it, and 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t daysSince1970 = era * 146097 + doe - 719468;
    return daysSince1970 + 719162; // days from 0001-01-01 to 1970-01-01
}

void CivilFromDays(std::int64_t days, int& y, int& m, int& d)
{
    // The two constants differ by 306, the days from 1 March of year 0 to 1 January of year 1, so
    // day 0 enters as 306 and comes out as 0001-01-01.
    std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365; the last term matters only on the era's
    // final day, which would otherwise start a 401st year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

std::int64_t ClampTicks(std::int64_t ticks)
{
    if (ticks < 0)
    {
        return 0;
    }
    if (ticks > DateTime::MAX_TICKS)
    {
        return DateTime::MAX_TICKS;
    }
    return ticks;
}
} // namespace

DateTime DateTime::FromUnixSeconds(double seconds)
{
    double ticks = std::floor(seconds * TICKS_PER_SECOND) + static_cast<double>(UNIX_EPOCH_TICKS);
    // Written as a negated test so that NaN also becomes 0; the limits come before the cast, where
    // a double out of range would be undefined.
    if (!(ticks > 0.0))
    {
        ticks = 0.0;
    }
    if (ticks > static_cast<double>(MAX_TICKS))
    {
        ticks = static_cast<double>(MAX_TICKS);
    }
    return DateTime{static_cast<std::int64_t>(ticks), eKind::UTC};
}

// The parts are taken as they come; only the final tick count is clamped, so a caller with outside
// input checks them first, as TryParseIso does.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, eKind kind)
{
    std::int64_t days = DaysFromCivil(year, month, day);
    std::int64_t ticks = days * TICKS_PER_DAY +
                         (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * TICKS_PER_SECOND;
    return DateTime{ClampTicks(ticks), kind};
}

bool DateTime::TryParseIso(const std::string& text, DateTime& out)
{
    // Exactly "YYYY-MM-DDTHH:MM:SS" with an optional "Z": digits where digits belong, nothing
    // after, and a date that exists (30 February is refused, not rolled into March).
    if (text.size() != 19 && !(text.size() == 20 && text.back() == 'Z'))
    {
        return false;
    }
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:dd";
    // The length test above keeps text[i] in bounds; a trailing Z lies past the pattern and was
    // checked there.
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i])
        {
            return false;
        }
    }
    auto number = [&text](std::size_t at, std::size_t length)
    {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
        {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int y = number(0, 4), mo = number(5, 2), d = number(8, 2);
    const int h = number(11, 2), mi = number(14, 2), s = number(17, 2);
    if (y < 1 || mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 59)
    {
        return false;
    }
    constexpr int DAYS_IN_MONTH[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int days = DAYS_IN_MONTH[mo - 1] + (mo == 2 && leap ? 1 : 0);
    if (d < 1 || d > days)
    {
        return false;
    }
    // Written only here, so a refused text leaves out unchanged; the Z alone decides between UTC
    // and local.
    out = FromParts(y, mo, d, h, mi, s, text.size() == 20 ? eKind::UTC : eKind::LOCAL);
    return true;
}

std::int64_t DateTime::ToBinary() const
{
    if (m_Kind == eKind::LOCAL)
    {
        std::int64_t utcTicks = ToUniversal().m_iTicks;
        // Local times are stored as their UTC instant with the value 2 in the top two bits, so
        // reading in another zone gives the same moment in that zone's wall time.
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | (2ull << 62));
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(m_iTicks) |
                                     (static_cast<std::uint64_t>(m_Kind) << 62));
}

DateTime DateTime::FromBinary(std::int64_t binary)
{
    std::uint64_t raw = static_cast<std::uint64_t>(binary);
    std::uint64_t kindBits = raw >> 62;
    std::int64_t ticks = static_cast<std::int64_t>(raw & ((1ull << 62) - 1));
    ticks = ClampTicks(ticks);
    if (kindBits == 2 || kindBits == 3)
    {
        return DateTime{ticks, eKind::UTC}.ToLocal();
    }
    return DateTime{ticks, kindBits == 1 ? eKind::UTC : eKind::UNSPECIFIED};
}

double DateTime::ToUnixSeconds() const
{
    return static_cast<double>(ToUniversal().m_iTicks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND;
}

DateTime DateTime::ToUniversal() const
{
    // An unspecified time is taken as UTC already: its ticks stay and only the kind changes.
    if (m_Kind != eKind::LOCAL)
    {
        return DateTime{m_iTicks, eKind::UTC};
    }
    // Local wall clock → UTC: guess with the offset at the local reading taken as UTC, then correct
    // with the offset at the guessed instant (right across daylight-saving changes).
    double local = static_cast<double>(m_iTicks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND;
    std::int64_t offset = Clock::UtcOffsetSeconds(local);
    // Where clocks go from +1 h to +2 h at 01:00 UTC, a local 01:30 that day first gets +2 h, is
    // tried at 23:30 UTC the day before, gets +1 h there and ends at 00:30 UTC.
    std::int64_t offset2 = Clock::UtcOffsetSeconds(local - static_cast<double>(offset));
    return DateTime{ClampTicks(m_iTicks - offset2 * TICKS_PER_SECOND), eKind::UTC};
}

DateTime DateTime::ToLocal() const
{
    if (m_Kind == eKind::LOCAL)
    {
        return *this;
    }
    double utc = static_cast<double>(m_iTicks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND;
    std::int64_t offset = Clock::UtcOffsetSeconds(utc);
    return DateTime{ClampTicks(m_iTicks + offset * TICKS_PER_SECOND), eKind::LOCAL};
}

DateTime DateTime::AddSeconds(double seconds) const
{
    double ticks = static_cast<double>(m_iTicks) + seconds * TICKS_PER_SECOND;
    if (!(ticks > 0.0))
    {
        ticks = 0.0;
    }
    if (ticks > static_cast<double>(MAX_TICKS))
    {
        ticks = static_cast<double>(MAX_TICKS);
    }
    return DateTime{static_cast<std::int64_t>(ticks), m_Kind};
}

int DateTime::Year() const
{
    int y, m, d;
    CivilFromDays(m_iTicks / TICKS_PER_DAY, y, m, d);
    return y;
}

int DateTime::Month() const
{
    int y, m, d;
    CivilFromDays(m_iTicks / TICKS_PER_DAY, y, m, d);
    return m;
}

int DateTime::Day() const
{
    int y, m, d;
    CivilFromDays(m_iTicks / TICKS_PER_DAY, y, m, d);
    return d;
}

int DateTime::Hour() const
{
    return static_cast<int>((m_iTicks % TICKS_PER_DAY) / (TICKS_PER_SECOND * 3600));
}
int DateTime::Minute() const
{
    return static_cast<int>((m_iTicks / (TICKS_PER_SECOND * 60)) % 60);
}
int DateTime::Second() const
{
    return static_cast<int>((m_iTicks / TICKS_PER_SECOND) % 60);
}

DateTime DateTime::Date() const
{
    return DateTime{m_iTicks - m_iTicks % TICKS_PER_DAY, m_Kind};
}

std::string DateTime::ToIsoString() const
{
    // Fractions of a second are dropped. Only UTC gets the Z, so an unspecified time written here
    // is read back by TryParseIso as local.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}", Year(), Month(), Day(), Hour(), Minute(),
                       Second(), m_Kind == eKind::UTC ? "Z" : "");
}

namespace Clock
{
double UnixSecondsPrecise()
{
    ClockState& state = State();
    if (state.fixed)
    {
        return state.fixedSeconds;
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

std::int64_t UnixSeconds()
{
    // Floor, not a plain cast: a cast would turn -0.5 into 0 instead of -1.
    return static_cast<std::int64_t>(std::floor(UnixSecondsPrecise()));
}

DateTime UtcNow()
{
    return DateTime::FromUnixSeconds(UnixSecondsPrecise());
}

DateTime Now()
{
    // The game asks for local time many times a frame while the clock stands still (a fixed clock
    // moves only when advanced): the last answer serves again for the same moment in the same zone.
    struct Last
    {
        double m_fSeconds = 0.0;
        std::uint64_t m_iZone = 0;
        DateTime m_Local;
        bool m_bValid = false;
    };
    thread_local Last last;
    const double seconds = UnixSecondsPrecise();
    if (last.m_bValid && last.m_fSeconds == seconds &&
        last.m_iZone == State().zoneChanges.load(std::memory_order_relaxed))
    {
        return last.m_Local;
    }
    const DateTime local = DateTime::FromUnixSeconds(seconds).ToLocal();
    // The zone is read after the conversion, which applies a zone set before it.
    last = Last{seconds, State().zoneChanges.load(std::memory_order_relaxed), local, true};
    return local;
}

void Set(double unixSeconds)
{
    State().fixed = true;
    State().fixedSeconds = unixSeconds;
}

void Advance(double seconds)
{
    if (!State().fixed)
    {
        // Advancing a running clock first freezes it at the present moment.
        Set(UnixSecondsPrecise());
    }
    State().fixedSeconds += seconds;
}

void UseSystem()
{
    // The fixed time is left in place but unread; a later Advance starts from the system's time
    // again.
    State().fixed = false;
}

bool IsFixed()
{
    return State().fixed;
}

void SetTimeZone(const std::string& zone)
{
    State().zone = zone;
    State().zoneApplied = false;
    if (zone.empty())
    {
        // Clears what an earlier zone put in TZ, which ApplyZone would leave alone for an empty
        // name.
        unsetenv("TZ");
    }
    ApplyZone();
}

namespace
{
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A POSIX rule: a name of three letters or more (or one of three or more letters, digits and signs
// in angle brackets), an optional sign, a digit, then anything up to the end but a line break. Read
// by hand: a regular expression took a million instructions to build at every start.
bool IsPosixRule(std::string_view name)
{
    // "EST5EDT" passes: three letters, then a digit. "UTC" and "Etc/UTC" fail for want of a digit
    // and are looked up as files instead.
    std::size_t at = 0;
    if (!name.empty() && name[0] == '<')
    {
        at = 1;
        while (at < name.size() &&
               (IsAsciiLetter(name[at]) || IsAsciiDigit(name[at]) || name[at] == '+' || name[at] == '-'))
        {
            ++at;
        }
        if (at - 1 < 3 || at == name.size() || name[at] != '>')
        {
            return false;
        }
        ++at;
    }
    else
    {
        while (at < name.size() && IsAsciiLetter(name[at]))
        {
            ++at;
        }
        if (at < 3)
        {
            return false;
        }
    }
    if (at < name.size() && (name[at] == '+' || name[at] == '-'))
    {
        ++at;
    }
    if (at == name.size() || !IsAsciiDigit(name[at]))
    {
        return false;
    }
    return name.find_first_of("\r\n", at) == std::string_view::npos;
}
} // namespace

bool IsKnownTimeZone(const std::string& zone)
{
    std::string name = !zone.empty() && zone.front() == ':' ? zone.substr(1) : zone;
    if (name.empty())
    {
        return false;
    }
    if (IsPosixRule(name))
    {
        return true;
    }
    std::error_code error;
    if (name.front() == '/')
    {
        return std::filesystem::is_regular_file(name, error);
    }
    if (name.find("..") != std::string::npos)
    {
        return false;
    }
    const char* folder = std::getenv("TZDIR");
    const std::filesystem::path database =
        folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo";
    return std::filesystem::is_regular_file(database / name, error);
}

const std::string& TimeZone()
{
    return State().zone;
}

std::int64_t UtcOffsetSeconds(double unixSeconds)
{
    // Applied before the counter is read, so the cache key belongs to the zone the offsets come
    // from.
    ApplyZone();
    const std::int64_t t = static_cast<std::int64_t>(std::floor(unixSeconds));
    // The game asks for the offset many times a frame; it changes only at a zone's transitions,
    // which fall on quarter hours, so one answer serves a whole quarter hour in which it holds.
    struct Cache
    {
        std::uint64_t m_iZone = 0;
        std::int64_t m_iQuarter = 0;
        std::int64_t m_iOffset = 0;
        bool m_bValid = false;
    };
    thread_local Cache cache;
    // Rounds down for times before 1970 as well: t = -1 gives (-1 - 900 + 1) / 900 = -1, the
    // quarter hour that ends where 1970 begins.
    const std::int64_t quarter = t >= 0 ? t / QUARTER_HOUR : (t - QUARTER_HOUR + 1) / QUARTER_HOUR;
    const std::uint64_t zone = State().zoneChanges.load(std::memory_order_relaxed);
    if (cache.m_bValid && cache.m_iZone == zone && cache.m_iQuarter == quarter)
    {
        return cache.m_iOffset;
    }
    const std::optional<std::int64_t> offset = OffsetAt(t);
    const std::int64_t start = quarter * QUARTER_HOUR;
    // Kept only if the quarter's first and last second give the same offset too; otherwise each
    // call asks again.
    if (offset && OffsetAt(start) == offset && OffsetAt(start + QUARTER_HOUR - 1) == offset)
    {
        cache = Cache{zone, quarter, *offset, true};
    }
    // An offset that cannot be found counts as 0 and is not cached.
    return offset.value_or(0);
}
} // namespace Clock
