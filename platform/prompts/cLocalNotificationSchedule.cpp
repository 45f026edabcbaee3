/*
 * Works out when a reminder fires and what it says. Delay turns a slot's units into a number of
 * seconds and, if the slot has rules, draws a random moment inside the window they describe.
 * Passes answers a notification's conditions with fixed results, and Resolve turns terms into
 * translated text. Apply then fills in the tokens; SetFireTime has to come before it when a text
 * forecasts earnings, because the forecast runs up to that time and is kept for later texts.
 */
#include "platform/prompts/cLocalNotificationSchedule.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "core/utils/cLocalization.h"
#include "devtools/DebugExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Trevalk
{
namespace
{
constexpr std::int64_t SECONDS_PER_DAY = 86400;

double TimeOfDay(const DateTime& time)
{
    return time.SecondsSince(time.Date());
}

std::int32_t ClampToInt32(double seconds)
{
    // Both limits are exact as doubles, so the cast after the clamp stays in range.
    constexpr double top = std::numeric_limits<std::int32_t>::max();
    constexpr double bottom = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::clamp(std::trunc(seconds), bottom, top));
}

void ReplaceAll(std::string& text, std::string_view token, std::string_view value)
{
    // The search resumes behind the inserted value, so a value that contains its own token cannot
    // loop forever.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    {
        text.replace(at, token.size(), value);
    }
}
} // namespace

std::string cLocalNotificationChannel::ChannelIdName(NotificationChannels channel)
{
    return channel == NotificationChannels::Upgrades ? "Upgrades" : "General";
}

std::string cLocalNotificationChannel::Name() const
{
    return NotificationTerms::Resolve(ChannelName);
}

std::string cLocalNotificationChannel::Description() const
{
    return NotificationTerms::Resolve(ChannelDescription);
}

std::int64_t cLocalNotificationSchedule::BaseDelaySeconds() const
{
    // The factors are widened first because large units exceed 32 bits: 4000 weeks are
    // 2,419,200,000 seconds.
    return std::int64_t{m_Weeks} * 604800 + std::int64_t{m_Days} * SECONDS_PER_DAY +
           std::int64_t{m_Hours} * 3600 + std::int64_t{m_Minutes} * 60 + std::int64_t{m_Seconds};
}

std::optional<std::int32_t> cLocalNotificationSchedule::Delay(const DateTime& nowLocal, Random& random) const
{
    const std::int32_t base = ClampToInt32(static_cast<double>(BaseDelaySeconds()));
    if (m_Rules.empty())
    {
        return base;
    }
    // The window belongs to the day the target falls on, not to today.
    DateTime target = nowLocal.AddSeconds(base);
    const DateTime dayStart = target.Date();
    DateTime earliest = dayStart;
    DateTime latest = dayStart.AddSeconds(SECONDS_PER_DAY);
    double within = 0.0;
    // When two rules are of the same kind, the later one in the list wins.
    for (const cScheduleRules& rule : m_Rules)
    {
        switch (rule.m_Rule)
        {
        case cScheduleRules::eScheduleRule::DONT_SHOW_BEFORE:
            earliest = dayStart.AddSeconds(rule.m_Time);
            break;
        case cScheduleRules::eScheduleRule::DONT_SHOW_AFTER:
            latest = dayStart.AddSeconds(rule.m_Time);
            break;
        case cScheduleRules::eScheduleRule::DONT_SHOW_WITHIN:
            within = rule.m_Time;
            break;
        }
    }
    // Midnight edges stay inside the target's day: 00:00:01 to 23:59:59.
    if (earliest.Hour() == 0 && earliest.Minute() == 0)
    {
        earliest = earliest.AddSeconds(1);
    }
    if (latest.Hour() == 0 && latest.Minute() == 0)
    {
        // Left at midnight, the closing edge would have a time of day of 0, and each target after
        // the opening would count as too late.
        latest = latest.AddSeconds(-1);
    }
    // A reminder a day or more away that would land after the window opens moves to its opening.
    if (target.SecondsSince(nowLocal) >= static_cast<double>(SECONDS_PER_DAY) &&
        target.Hour() > earliest.Hour())
    {
        // Only hours are compared: with an opening at 10:00, a target at 10:45 stays and one at
        // 11:00 moves. The moved target takes the first branch below, so the draw covers the whole
        // window. Pausing at 18:00 with a one-day delay and a 10:00 to 20:00 window gives 57600 to
        // 93600 seconds.
        target = earliest;
    }
    // The soonest moment a slot that waits for its opening may fire; without a DONT_SHOW_WITHIN
    // rule this is now.
    const DateTime limit = nowLocal.AddSeconds(within);
    DateTime start;
    double span = 0.0;
    // A target at or before the opening may land anywhere in the window, less the part that lies
    // before the limit.
    if (TimeOfDay(target) <= TimeOfDay(earliest))
    {
        if (latest < limit)
        {
            return std::nullopt;
        }
        if (earliest <= limit)
        {
            earliest = limit;
        }
        start = earliest;
        span = latest.SecondsSince(earliest);
    }
    else
    {
        // Past the opening, the draw starts at the target itself, so the result is not shorter
        // than the base delay.
        if (TimeOfDay(target) > TimeOfDay(latest) || latest < limit)
        {
            return std::nullopt;
        }
        start = target;
        span = latest.SecondsSince(target);
    }
    // A window that closes before it opens (an "after" earlier than a "before") fires at its start.
    const std::int32_t wholeSpan = std::max(0, ClampToInt32(span));
    // Adding 1 to the largest 32-bit value would overflow, so that span is passed as it is.
    const std::int32_t draw = wholeSpan == std::numeric_limits<std::int32_t>::max()
                                  ? random.Range(0, wholeSpan)
                                  : random.Range(0, wholeSpan + 1);
    return ClampToInt32(start.AddSeconds(draw).SecondsSince(nowLocal));
}

bool cNotificationRule::Passes() const
{
    using eRule = eNotificationRule;
    // Conditions that ask for something absent pass and those that ask for something present fail.
    // Both the top and the not-top leaderboard conditions fail, since each needs a leaderboard. An
    // unknown value passes.
    switch (m_Rules)
    {
    case eRule::REQUIRE_FACEBOOK_LOGIN:
    case eRule::REQUIRE_NO_FRIENDS_ON_FACEBOOK:
    case eRule::REQUIRE_AT_LEAST_1_FACEBOOK_FRIEND:
    case eRule::REQUIRE_TOP_OF_FACEBOOK_LEADERBOARD:
    case eRule::REQUIRE_NOT_TOP_OF_FACEBOOK_LEADERBOARD:
        return false;
    case eRule::REQUIRE_ANY_SOCIAL_LOGIN:  // needs two connected services
    case eRule::REQUIRE_WEEKLY_TOURNAMENT: // needs a leaderboard mode
    case eRule::REQUIRE_AT_LEAST_1_FRIEND_ON_ANY_SERVICE:
    case eRule::REQUIRE_TOP_OF_LEADERBOARD:
    case eRule::REQUIRE_NOT_TOP_OF_LEADERBOARD:
        return false;
    case eRule::REQUIRE_NO_FACEBOOK_LOGIN:
    case eRule::REQUIRE_NO_SOCIAL_LOGIN:
    case eRule::REQUIRE_NO_FRIENDS_AT_ALL_IN_ANY_SERVICE:
    default:
        return true;
    }
}

void NotificationTextSubstitutions::SetFireTime(const DateTime& fireTime)
{
    // The forecast holds for one fire time. Setting the same time again keeps it, so the title and
    // body of one notification show the same amount.
    if (!(fireTime == _fireTime))
    {
        _predictedEarningsText.reset();
    }
    _fireTime = fireTime;
}

std::string NotificationTextSubstitutions::Apply(const std::string& text)
{
    std::string result = text;
    if (!PlayerName.empty())
    {
        ReplaceAll(result, PlayerToken, PlayerName);
    }
    ReplaceAll(result, AppNameToken, AppName);
    if (!FriendName.empty())
    {
        ReplaceAll(result, FriendToken, FriendName);
    }
    // Texts without the token return here and so do not depend on the currency manager.
    if (result.find(PredictedEarningsToken) == std::string::npos)
    {
        return result;
    }
    if (!_predictedEarningsText)
    {
        const cCurrencyManager* currencies = Main::CurrencyManager;
        if (currencies == nullptr)
        {
            DebugExtensions::LogNotification(
                "Can't schedule earnings notification as CurrencyManager is not yet loaded");
            return {};
        }
        const double seconds = std::trunc(_fireTime.SecondsSince(Clock::Now()));
        const std::optional<cCurrencyTier> earned =
            currencies->CalculateEarningsOverTime(static_cast<float>(seconds));
        if (!earned)
        {
            DebugExtensions::LogNotification(
                "Can't schedule earnings notification as a related manager is not yet loaded");
            return {};
        }
        // Stored on success alone, so a text that failed while a manager was loading is worked out
        // again at the next call.
        _predictedEarningsText = earned->GenerateText(true);
    }
    ReplaceAll(result, PredictedEarningsToken, *_predictedEarningsText);
    return result;
}

std::string NotificationTerms::Resolve(const std::string& term)
{
    if (term.empty() || !cLocalization::HasTranslation(term))
    {
        return {};
    }
    return std::string(cLocalization::GetTranslation(term));
}
} // namespace Trevalk
