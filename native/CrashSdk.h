#pragma once
// The crash-reporting SDK of the mobile app platform as the game calls it: the dependency check that
// gates the whole platform SDK, the collection switch, exception reports (an unhandled exception, a
// logged assertion or a logged exception, each with its message and stack-trace text), breadcrumb
// lines, custom keys and the user identifier. CrashRecorder stands in for it.
//
// Exception reports may come from any thread (an unhandled exception is reported on the failing
// thread); everything else from the main thread.

#include <string>

class CrashSdk
{
public:
    virtual ~CrashSdk() = default;

    // The dependency check-and-fix result: 0 when the SDK is available, another status otherwise.
    virtual int CheckAndFixDependencies() = 0;
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
    // type is the exception's kind ("LoggedException", "LoggedAssert", an exception class name).
    virtual void LogException(const std::string& type, const std::string& message,
                              const std::string& stackTrace) = 0;
    virtual void Log(const std::string& message) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
};
