/*
 * Keeps notification channels and two lists of notifications, scheduled and displayed, and mirrors
 * them to a JSON file so that a restart finds them again. The constructor loads that file, and
 * each method that changes the state writes all of it back. A channel must be registered before a
 * notification can be sent to it. A sent notification waits in the scheduled list until a Deliver
 * call whose time has reached its fire time moves it to the displayed list. Nothing here runs on a
 * timer, so the caller has to keep calling Deliver.
 */
#include "native/LocalNotifications.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace
{
// The limit Load passes when it reads the file: 4 shifted left by 20 bits is 4,194,304 bytes.
constexpr std::size_t MAX_FILE_BYTES = 4u << 20;
// More than this many pending notifications is not something a phone keeps for one app.
constexpr std::size_t MAX_SCHEDULED = 500;

// Readers of one member that give the default for a member of another type (the file is outside data).
std::string Text(const nlohmann::json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Flag(const nlohmann::json& j, const char* key, bool fallback)
{
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

int Whole(const nlohmann::json& j, const char* key, int fallback)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
    {
        return fallback;
    }
    const std::int64_t value = it->get<std::int64_t>();
    // The range is checked while the value is still 64 bits wide, so 3,000,000,000 gives the
    // fallback instead of being cut down to some other int.
    return value >= -1'000'000'000 && value <= 1'000'000'000 ? static_cast<int>(value) : fallback;
}

nlohmann::json NotificationToJson(const PostedNotification& n)
{
    nlohmann::json color = nlohmann::json::array();
    for (float c : n.m_Color)
    {
        // JSON has no form for NaN or infinity and the library would write null, so such a
        // component is stored as 0.
        color.push_back(std::isfinite(c) ? c : 0.0f);
    }
    return {{"id", n.m_iId},
            {"channel", n.m_sChannelId},
            {"title", n.m_sTitle},
            {"text", n.m_sText},
            {"small_icon", n.m_sSmallIcon},
            {"large_icon", n.m_sLargeIcon},
            {"color", color},
            {"auto_cancel", n.m_bShouldAutoCancel},
            {"fire_time", n.m_FireTime.ToIsoString()},
            {"fire_time_unix", n.m_FireTime.ToUniversal().ToUnixSeconds()}};
}

// Only a numeric fire_time_unix is required; without it the entry is refused before n is touched.
// The other members fall back one by one, and the fire_time text is not read back at all.
bool NotificationFromJson(const nlohmann::json& j, PostedNotification& n)
{
    if (!j.is_object() || !j.contains("fire_time_unix") || !j["fire_time_unix"].is_number())
    {
        return false;
    }
    n.m_iId = Whole(j, "id", 0);
    n.m_sChannelId = Text(j, "channel");
    n.m_sTitle = Text(j, "title");
    n.m_sText = Text(j, "text");
    n.m_sSmallIcon = Text(j, "small_icon");
    n.m_sLargeIcon = Text(j, "large_icon");
    n.m_bShouldAutoCancel = Flag(j, "auto_cancel", true);
    // A colour that is not an array of exactly four leaves n's own default in place; within a
    // proper array, a component that is not a number becomes 0.
    if (auto color = j.find("color"); color != j.end() && color->is_array() && color->size() == 4)
    {
        for (std::size_t i = 0; i < 4; ++i)
        {
            n.m_Color[i] = (*color)[i].is_number() ? (*color)[i].get<float>() : 0.0f;
        }
    }
    // The stored seconds name a moment independent of time zone, so after a zone change the
    // notification still fires at the same instant, shown in the new local time.
    n.m_FireTime = DateTime::FromUnixSeconds(j["fire_time_unix"].get<double>()).ToLocal();
    return true;
}
} // namespace

LocalNotifications::LocalNotifications(std::string path) : m_sPath(std::move(path))
{
    Load();
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel)
{
    // A value out of range is only logged; the channel is still stored with it.
    if (channel.m_iImportance < 0 || channel.m_iImportance > 5)
    {
        Log::Warning("Notifications: channel {} has importance {}, outside Android's 0 to 5", channel.m_sId,
                     channel.m_iImportance);
    }
    // Matching by id keeps one entry per channel, and an update stays at its old place in the
    // list.
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(),
                           [&](const NotificationChannel& c) { return c.m_sId == channel.m_sId; });
    if (it != m_Channels.end())
    {
        *it = channel; // registering again updates the channel, as Android does
    }
    else
    {
        m_Channels.push_back(channel);
    }
    Save();
}

int LocalNotifications::SendNotification(PostedNotification notification, const std::string& channelId)
{
    const bool known = std::any_of(m_Channels.begin(), m_Channels.end(),
                                   [&](const NotificationChannel& c) { return c.m_sId == channelId; });
    if (!known)
    {
        Log::Warning("Notifications: no channel {} registered; \"{}\" not posted", channelId,
                     notification.m_sTitle);
        return -1;
    }
    // Only waiting notifications count towards the limit, so delivering or cancelling some makes
    // room. Like the unknown channel above, a refusal returns -1 without using up an id or writing
    // the file.
    if (m_Scheduled.size() >= MAX_SCHEDULED)
    {
        Log::Warning("Notifications: {} already scheduled; \"{}\" not posted", m_Scheduled.size(),
                     notification.m_sTitle);
        return -1;
    }
    // The counter is saved with the lists and cancelling does not reset it, so ids go on rising
    // after a restart that reads the file back.
    notification.m_iId = m_iNextId++;
    notification.m_sChannelId = channelId;
    Log::Info("Notifications: \"{}\" scheduled for {} on {}", notification.m_sTitle,
              notification.m_FireTime.ToIsoString(), channelId);
    m_Scheduled.push_back(std::move(notification));
    Save();
    // The parameter was moved from above, so the id is read from the stored entry.
    return m_Scheduled.back().m_iId;
}

void LocalNotifications::CancelAllNotifications()
{
    m_Scheduled.clear();
    m_Displayed.clear();
    Save();
}

void LocalNotifications::CancelAllScheduledNotifications()
{
    m_Scheduled.clear();
    Save();
}

void LocalNotifications::CancelAllDisplayedNotifications()
{
    m_Displayed.clear();
    Save();
}

int LocalNotifications::Deliver(const DateTime& nowUtc)
{
    // Both sides are compared as UTC seconds, since fire times loaded from the file are local. A
    // notification due at exactly this time counts: fire time 1000 with now 1000 is shown.
    const double now = nowUtc.ToUniversal().ToUnixSeconds();
    int moved = 0;
    for (auto it = m_Scheduled.begin(); it != m_Scheduled.end();)
    {
        if (it->m_FireTime.ToUniversal().ToUnixSeconds() <= now)
        {
            Log::Info("Notifications: showing \"{}\": {}", it->m_sTitle, it->m_sText);
            // The entry must be moved out before erase destroys its slot; erase then returns the
            // next element, which is why only the other branch advances the iterator.
            m_Displayed.push_back(std::move(*it));
            it = m_Scheduled.erase(it);
            ++moved;
        }
        else
        {
            ++it;
        }
    }
    // Without this test a caller that polls often would rewrite the file each time, even with
    // nothing due.
    if (moved > 0)
    {
        Save();
    }
    return moved;
}

// Load reads these same keys back, so a key renamed here must be renamed there too, or the saved
// data is dropped at the next start.
nlohmann::json LocalNotifications::ToJson() const
{
    nlohmann::json channels = nlohmann::json::array();
    for (const NotificationChannel& c : m_Channels)
    {
        channels.push_back({{"id", c.m_sId},
                            {"name", c.m_sName},
                            {"description", c.m_sDescription},
                            {"importance", c.m_iImportance}});
    }
    nlohmann::json scheduled = nlohmann::json::array();
    for (const PostedNotification& n : m_Scheduled)
    {
        scheduled.push_back(NotificationToJson(n));
    }
    nlohmann::json displayed = nlohmann::json::array();
    for (const PostedNotification& n : m_Displayed)
    {
        displayed.push_back(NotificationToJson(n));
    }
    return {
        {"next_id", m_iNextId}, {"channels", channels}, {"scheduled", scheduled}, {"displayed", displayed}};
}

void LocalNotifications::Save() const
{
    if (m_sPath.empty())
    {
        return;
    }
    // Invalid UTF-8 in a title or text is replaced, because the default error handler would throw
    // and nothing would be saved.
    Files::WriteAtomic(m_sPath,
                       ToJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void LocalNotifications::Load()
{
    if (m_sPath.empty() || !Files::Exists(m_sPath))
    {
        return;
    }
    auto text = Files::ReadText(m_sPath, MAX_FILE_BYTES);
    nlohmann::json data;
    std::string error;
    // The order matters: the text is parsed only once it is known to exist. An empty error after a
    // successful read means that the text parsed but holds something other than an object, such as
    // an array.
    if (!text || !Json::Parse(*text, data, error) || !data.is_object())
    {
        Log::Warning("Notifications: {} is unreadable ({}); moved aside, starting with none", m_sPath,
                     !text           ? std::string("cannot read or too large")
                     : error.empty() ? std::string("not a JSON object")
                                     : error);
        // The next Save writes to this same path, so the unreadable file is renamed to keep its
        // content from being overwritten.
        Files::Move(m_sPath, m_sPath + ".bad");
        return;
    }
    // Ids start at 1 or above: a missing counter, one of another type, or a value such as -5 all
    // give 1.
    m_iNextId = std::max(1, Whole(data, "next_id", 1));
    if (auto channels = data.find("channels"); channels != data.end() && channels->is_array())
    {
        for (const auto& c : *channels)
        {
            // The id is what SendNotification looks up, so a channel without a text id is skipped;
            // a missing importance becomes 3.
            if (c.is_object() && c.contains("id") && c["id"].is_string())
            {
                m_Channels.push_back(NotificationChannel{Text(c, "id"), Text(c, "name"),
                                                         Text(c, "description"), Whole(c, "importance", 3)});
            }
        }
    }
    for (const char* list : {"scheduled", "displayed"})
    {
        auto entries = data.find(list);
        if (entries == data.end() || !entries->is_array())
        {
            continue;
        }
        for (const auto& entry : *entries)
        {
            // Made anew for each entry, so a member missing from one cannot take its value from
            // the entry before.
            PostedNotification n;
            if (NotificationFromJson(entry, n))
            {
                (std::string_view(list) == "scheduled" ? m_Scheduled : m_Displayed).push_back(std::move(n));
            }
        }
    }
}
