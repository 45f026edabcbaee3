/*
 * Sends log lines to standard error, subject to a minimum level and an on/off switch, and to the
 * registered listeners whatever the level. One shared State, guarded by its mutex, holds the
 * settings and the listeners. Capture registers itself as a listener for its lifetime and searches
 * the lines it has gathered.
 */
#include "engine/Log.h"

#include "engine/EnumNames.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace Log
{
namespace
{
struct State
{
    std::mutex mutex;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
    eLevel echoLevel = eLevel::INFO;
    bool echo = true;
};

// Built on first use, so code that logs during static initialisation finds it ready.
State& GetState()
{
    static State state;
    return state;
}

constexpr EnumName<eLevel> LEVEL_NAMES[] = {
    {eLevel::INFO, "info"},
    {eLevel::WARNING, "warning"},
    {eLevel::ERROR, "error"},
};

const char* LevelName(eLevel level)
{
    return EnumNames::Name(LEVEL_NAMES, level);
}
} // namespace

void Write(eLevel level, std::string_view message)
{
    State& state = GetState();
    // Copied under the lock and called after it, so a listener added or removed by another
    // listener takes effect from the next Write.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(state.mutex);
        if (state.echo && level >= state.echoLevel)
        {
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                         message.data());
        }
        listeners.reserve(state.listeners.size());
        for (auto& entry : state.listeners)
        {
            listeners.push_back(entry.second);
        }
    }
    // Listeners run outside the lock so that they may log themselves.
    for (auto& listener : listeners)
    {
        listener(level, message);
    }
}

int AddListener(Listener listener)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void RemoveListener(int id)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void SetEchoLevel(eLevel level)
{
    std::lock_guard lock(GetState().mutex);
    GetState().echoLevel = level;
}

void SetEcho(bool enabled)
{
    std::lock_guard lock(GetState().mutex);
    GetState().echo = enabled;
}

Capture::Capture()
{
    // The listener holds this object's address, so the object must stay in place until the
    // destructor removes it.
    m_iId = AddListener([this](eLevel level, std::string_view text)
                        { m_Lines.emplace_back(level, std::string(text)); });
}

Capture::~Capture()
{
    RemoveListener(m_iId);
}

bool Capture::Contains(std::string_view text) const
{
    return Count(text) > 0;
}

int Capture::Count(std::string_view text) const
{
    int n = 0;
    for (const auto& line : m_Lines)
    {
        // A line counts once however often the text occurs in it; an empty text matches each line.
        if (line.second.find(text) != std::string::npos)
        {
            ++n;
        }
    }
    return n;
}
} // namespace Log
