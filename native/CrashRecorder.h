#pragma once
// The crash-reporting SDK on a desktop: every report and call becomes one JSON line in the
// recorder's file (NativeServices uses Paths::Persistent() + "/crashes.jsonl") and one entry in memory:
//   {"time": UTC ISO, "unix": seconds, "call": ..., ...its arguments..., "collection": on or off}
// While collection is off, reports are kept (as the SDK keeps them on the device until it may send)
// and marked "collection": false. The dependency check answers the setting "crash.dependency_status"
// (default "0", available), read when the recorder is made.
//
// Reports may come from any thread: they are serialised, and a report from another thread than the
// one that made the recorder takes its time from the system clock, since the device clock belongs to
// the main thread.

#include "native/CrashSdk.h"
#include "native/JsonLinesFile.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CrashRecorder : public CrashSdk
{
public:
    static constexpr const char* FILE_NAME = "crashes.jsonl";

    // Records to the file at this path (empty: memory only).
    explicit CrashRecorder(const std::string& path);

    int CheckAndFixDependencies() override;
    void SetCrashlyticsCollectionEnabled(bool enabled) override;
    void LogException(const std::string& type, const std::string& message,
                      const std::string& stackTrace) override;
    void Log(const std::string& message) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& userId) override;

    // Stand-in controls and views (any thread).
    void SetDependencyStatus(int status);
    std::vector<nlohmann::ordered_json> Lines() const;
    int ExceptionCount() const;
    bool IsCollectionEnabled() const;

private:
    nlohmann::ordered_json Line(const char* call) const;
    void Write(nlohmann::ordered_json line);

    std::thread::id m_MainThread;
    std::unique_ptr<JsonLinesFile> m_File;
    mutable std::mutex m_Mutex;
    std::vector<nlohmann::ordered_json> m_Lines;
    int m_iDependencyStatus = 0;
    bool m_bCollectionEnabled = true;
    int m_iExceptions = 0;
};
