/*
 * Logs the game's social SDK calls: each one except the IsInitialized query goes through Write,
 * which stamps the line, appends it to the optional file and keeps it in memory.
 */
#include "native/SocialRecorder.h"

#include "engine/Clock.h"
#include "engine/Settings.h"

namespace
{
constexpr std::size_t MAX_LINES = 1000;
} // namespace

SocialRecorder::SocialRecorder(const std::string& path)
{
    if (!path.empty())
    {
        m_File = std::make_unique<JsonLinesFile>(path);
    }
}

void SocialRecorder::Write(const char* call, nlohmann::ordered_json args)
{
    nlohmann::ordered_json line;
    line["time"] = Clock::UtcNow().ToIsoString();
    line["unix"] = Clock::UnixSecondsPrecise();
    line["call"] = call;
    for (auto& [key, value] : args.items())
    {
        line[key] = value;
    }
    if (m_File)
    {
        m_File->Append(line);
    }
    // Comes after the file write because the line is moved away here. Once 1000 lines are kept,
    // memory holds the oldest and later ones go only to the file.
    if (m_Lines.size() < MAX_LINES)
    {
        m_Lines.push_back(std::move(line));
    }
}

void SocialRecorder::SetAutoLogAppEventsEnabled(bool enabled)
{
    Write("SetAutoLogAppEventsEnabled", {{"enabled", enabled}});
}

void SocialRecorder::Init(std::function<void()> onInitComplete)
{
    Write("Init");
    // Set before the callback, so code in it already sees IsInitialized() as true.
    m_bInitialized = true;
    if (onInitComplete)
    {
        onInitComplete();
    }
}

void SocialRecorder::ActivateApp()
{
    Write("ActivateApp");
    m_bActivated = true;
}

std::string SocialRecorder::GetAppLinkUrl()
{
    const std::string link = Settings::Get("app.link");
    Write("GetAppLink", {{"url", link}});
    return link;
}
