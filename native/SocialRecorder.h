#pragma once
// The social SDK on a desktop: every call becomes one JSON line in the recorder's file (NativeServices
// uses Paths::Persistent() + "/social.jsonl") and one entry in memory:
//   {"time": device clock UTC ISO, "unix": seconds, "call": ..., ...its arguments...}
// Start-up completes at once. The launch app link is the setting "app.link" (`--app-link LINK`).
//
// Main thread only.

#include "native/JsonLinesFile.h"
#include "native/SocialSdk.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class SocialRecorder : public SocialSdk
{
public:
    static constexpr const char* FILE_NAME = "social.jsonl";

    // Records to the file at this path (empty: memory only).
    explicit SocialRecorder(const std::string& path);

    void SetAutoLogAppEventsEnabled(bool enabled) override;
    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() const override { return m_bInitialized; }
    void ActivateApp() override;
    std::string GetAppLinkUrl() override;

    const std::vector<nlohmann::ordered_json>& Lines() const { return m_Lines; }
    bool IsActivated() const { return m_bActivated; }

private:
    void Write(const char* call, nlohmann::ordered_json args = nlohmann::ordered_json::object());

    std::unique_ptr<JsonLinesFile> m_File;
    std::vector<nlohmann::ordered_json> m_Lines;
    bool m_bInitialized = false;
    bool m_bActivated = false;
};
