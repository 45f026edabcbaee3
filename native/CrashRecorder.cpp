/*
 * Records crash SDK calls from several threads into one file and one bounded list. Each call
 * builds its line without the lock, then Write takes m_Mutex once to stamp the collection flag,
 * append to the file and store the line, so both hold the lines in the same order. The mutex is
 * not recursive: a method must release it before it calls Write, which is why the locks sit in
 * small scopes.
 */
#include "native/CrashRecorder.h"

#include "engine/Clock.h"
#include "engine/Settings.h"

#include <charconv>
#include <chrono>

namespace
{
constexpr std::size_t MAX_LINES = 5000;
// Stack traces and messages beyond this are cut: one report must not swamp the file.
constexpr std::size_t MAX_TEXT = 64u << 10;

std::string Cut(const std::string& text)
{
    // The limit counts bytes: a text of exactly 65536 is kept whole, and a longer one becomes its
    // first 65536 plus three dots.
    return text.size() <= MAX_TEXT ? text : text.substr(0, MAX_TEXT) + "...";
}
} // namespace

CrashRecorder::CrashRecorder(const std::string& path) : m_MainThread(std::this_thread::get_id())
{
    if (!path.empty())
    {
        m_File = std::make_unique<JsonLinesFile>(path);
    }
    const std::string status = Settings::Get("crash.dependency_status", "0");
    int value = 0;
    auto [end, ec] = std::from_chars(status.data(), status.data() + status.size(), value);
    // The whole setting must be an integer that fits: "12" gives 12, while "12x" stops early and
    // gives 0.
    m_iDependencyStatus = ec == std::errc() && end == status.data() + status.size() ? value : 0;
}

nlohmann::ordered_json CrashRecorder::Line(const char* call) const
{
    nlohmann::ordered_json line;
    if (std::this_thread::get_id() == m_MainThread)
    {
        line["time"] = Clock::UtcNow().ToIsoString();
        line["unix"] = Clock::UnixSecondsPrecise();
    }
    else
    {
        const double seconds =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        line["time"] = DateTime::FromUnixSeconds(seconds).ToIsoString();
        line["unix"] = seconds;
        line["thread"] = "other";
    }
    line["call"] = call;
    return line;
}

void CrashRecorder::Write(nlohmann::ordered_json line)
{
    std::lock_guard lock(m_Mutex);
    // Stamped under the lock, so it tells the state when the line is written, not when the call
    // began.
    line["collection"] = m_bCollectionEnabled;
    if (m_File)
    {
        m_File->Append(line);
    }
    if (m_Lines.size() >= MAX_LINES)
    {
        // At 5000 lines the oldest 500 go together, which keeps the costly shift rare.
        m_Lines.erase(m_Lines.begin(), m_Lines.begin() + MAX_LINES / 10);
    }
    m_Lines.push_back(std::move(line));
}

int CrashRecorder::CheckAndFixDependencies()
{
    int status;
    {
        std::lock_guard lock(m_Mutex);
        status = m_iDependencyStatus;
    }
    nlohmann::ordered_json line = Line("CheckAndFixDependencies");
    line["status"] = status;
    Write(std::move(line));
    return status;
}

void CrashRecorder::SetCrashlyticsCollectionEnabled(bool enabled)
{
    {
        std::lock_guard lock(m_Mutex);
        // Changed before the line is written, so this call's own line already shows the new state.
        m_bCollectionEnabled = enabled;
    }
    nlohmann::ordered_json line = Line("SetCrashlyticsCollectionEnabled");
    line["enabled"] = enabled;
    Write(std::move(line));
}

void CrashRecorder::LogException(const std::string& type, const std::string& message,
                                 const std::string& stackTrace)
{
    nlohmann::ordered_json line = Line("LogException");
    line["type"] = type;
    line["message"] = Cut(message);
    line["stack_trace"] = Cut(stackTrace);
    {
        std::lock_guard lock(m_Mutex);
        // Counted apart from the list, so the count survives trimming. It may briefly run ahead of
        // Lines, as the lock is released before Write.
        ++m_iExceptions;
    }
    Write(std::move(line));
}

void CrashRecorder::Log(const std::string& message)
{
    nlohmann::ordered_json line = Line("Log");
    line["message"] = Cut(message);
    Write(std::move(line));
}

void CrashRecorder::SetCustomKey(const std::string& key, const std::string& value)
{
    nlohmann::ordered_json line = Line("SetCustomKey");
    line["key"] = key;
    line["value"] = Cut(value);
    Write(std::move(line));
}

void CrashRecorder::SetUserId(const std::string& userId)
{
    nlohmann::ordered_json line = Line("SetUserId");
    line["user_id"] = userId;
    Write(std::move(line));
}

void CrashRecorder::SetDependencyStatus(int status)
{
    std::lock_guard lock(m_Mutex);
    m_iDependencyStatus = status;
}

std::vector<nlohmann::ordered_json> CrashRecorder::Lines() const
{
    std::lock_guard lock(m_Mutex);
    // Returns a copy, because another thread may add or trim lines as soon as the lock is gone.
    return m_Lines;
}

int CrashRecorder::ExceptionCount() const
{
    std::lock_guard lock(m_Mutex);
    return m_iExceptions;
}

bool CrashRecorder::IsCollectionEnabled() const
{
    std::lock_guard lock(m_Mutex);
    return m_bCollectionEnabled;
}
