#pragma once
// Engine log: information, warning and error lines. Every line goes to standard error and to any
// listeners (tests capture lines through a listener; the crash reporter stand-in listens later).
// Lines are plain text; categorised developer lines add their own "$!$Category$!$" prefix on top.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Log
{
enum class eLevel
{
    INFO,
    WARNING,
    ERROR,
};

using Listener = std::function<void(eLevel, std::string_view)>;

// Writes one line at the given level.
void Write(eLevel level, std::string_view message);

inline void Info(std::string_view message)
{
    Write(eLevel::INFO, message);
}
inline void Warning(std::string_view message)
{
    Write(eLevel::WARNING, message);
}
inline void Error(std::string_view message)
{
    Write(eLevel::ERROR, message);
}

template <class... Args> void Info(fmt::format_string<Args...> f, Args&&... args)
{
    Write(eLevel::INFO, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Warning(fmt::format_string<Args...> f, Args&&... args)
{
    Write(eLevel::WARNING, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Error(fmt::format_string<Args...> f, Args&&... args)
{
    Write(eLevel::ERROR, fmt::format(f, std::forward<Args>(args)...));
}

// Adds a listener; returns an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);

// Minimum level echoed to standard error (tests and benchmarks quieten the log).
void SetEchoLevel(eLevel level);
// Turns the standard error echo off or on entirely.
void SetEcho(bool enabled);

// Test helper: collects every line written while it lives.
class Capture
{
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // True when any captured line contains the text.
    bool Contains(std::string_view text) const;
    // Number of captured lines that contain the text.
    int Count(std::string_view text) const;
    const std::vector<std::pair<eLevel, std::string>>& Lines() const { return m_Lines; }
    void Clear() { m_Lines.clear(); }

private:
    int m_iId;
    std::vector<std::pair<eLevel, std::string>> m_Lines;
};
} // namespace Log
