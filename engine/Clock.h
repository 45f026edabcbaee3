#pragma once
// The device's wall clock and its time zone. Game rules never read the system clock directly: they
// ask this clock, which tests and the headless driver set and advance ("the phone slept an hour").
//
// DateTime mirrors the 64-bit date-time form the save files keep: 100-ns ticks since
// 0001-01-01 00:00, with a kind (unspecified, UTC, local). The binary form puts the kind in the top
// two bits (01 UTC, 10 local); a local moment is stored with the ticks of the same instant in UTC
// and read back in the device's current time zone.

#include <cstdint>
#include <string>

struct DateTime
{
    enum class eKind
    {
        UNSPECIFIED = 0,
        UTC = 1,
        LOCAL = 2,
    };

    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86400;
    // Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    // Ticks of the reading in its own kind: a local moment holds local wall-clock ticks.
    std::int64_t m_iTicks = 0;
    eKind m_Kind = eKind::UNSPECIFIED;

    static DateTime FromUnixSeconds(double seconds); // a UTC moment
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              eKind kind = eKind::UNSPECIFIED);
    // Parses "YYYY-MM-DDTHH:MM:SS" (with an optional trailing "Z" for UTC; local otherwise).
    static bool TryParseIso(const std::string& text, DateTime& out);

    // The 64-bit binary form (kind bits + ticks; local moments as UTC ticks).
    std::int64_t ToBinary() const;
    // Reads the binary form; a local moment comes back in the device's current time zone.
    static DateTime FromBinary(std::int64_t binary);

    DateTime ToUniversal() const;
    DateTime ToLocal() const;
    double ToUnixSeconds() const;

    DateTime AddSeconds(double seconds) const;
    // Seconds from other to this, on the raw ticks (as two readings of the same kind compare).
    double SecondsSince(const DateTime& other) const
    {
        return static_cast<double>(m_iTicks - other.m_iTicks) / TICKS_PER_SECOND;
    }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // The date at midnight, same kind.
    DateTime Date() const;
    std::string ToIsoString() const;

    bool operator==(const DateTime& other) const = default;
    auto operator<=>(const DateTime& other) const { return m_iTicks <=> other.m_iTicks; }
};

namespace Clock
{
// Current moment as UTC and as local time.
DateTime UtcNow();
DateTime Now();
// Whole seconds since 1970-01-01 UTC.
std::int64_t UnixSeconds();
double UnixSecondsPrecise();

// Fixes the clock at a moment (UTC seconds since 1970); it then moves only when advanced.
void Set(double unixSeconds);
void Advance(double seconds);
// Back to the system clock (the default).
void UseSystem();
bool IsFixed();

// The device's time zone as an IANA name ("Europe/Paris"); empty means the system's.
void SetTimeZone(const std::string& zone);
// Whether the system knows the zone: a name of its zone database (TZDIR or /usr/share/zoneinfo),
// or a POSIX rule such as "CET-1CEST". The C library reads any other text as UTC without a word.
bool IsKnownTimeZone(const std::string& zone);
const std::string& TimeZone();
// Offset of local time from UTC at a UTC moment, in seconds.
std::int64_t UtcOffsetSeconds(double unixSeconds);
} // namespace Clock
