#pragma once
// The advert developer pages. The test page (cAdsTestScreen, ADVERTS_TEST_SCREEN) shows once a
// second the advert library's counters for the "TestAd" interstitial, the "Continue" video and
// banners. The placement page (cDebugAdLocationScreen, AD_LOCATION_SCREEN, Main.AdLocationsScreen)
// has one row (cDebugAdLocationItem) per listed placement with its skip count, its wait and the
// advert manager's verdict and reason, and switches between an interstitial and a video list.

#include "core/Main.h"
#include "engine/Component.h"

#include <optional>
#include <string>

class GameObject;
class Text;
class cDebugFPSScreenItem;
class cDebugFPSScreenTitle;

class cAdsTestScreen : public Component
{
public:
    Text* m_StatInfo_Interstitial = nullptr;
    Text* m_StatInfo_Videos = nullptr;
    Text* m_StatInfo_Banners = nullptr;
    Text* m_StatInfo_Misc = nullptr;
    std::string m_StringBuilder;
    float m_UpdateTimer = 0.0f;

    cAdsTestScreen() { m_StringBuilder.reserve(512); }
    void FindParts(const GameObject& pageObject);
    void Update() override;
    // One frame of dt seconds: the texts are rebuilt once a second.
    void Step(float dt);
    void Refresh();
};

class cDebugAdLocationItem : public Component
{
public:
    Text* m_LocationText = nullptr;
    Text* m_SkipCountText = nullptr;
    Text* m_BlockTimeText = nullptr;
    Text* m_ReasonText = nullptr;
    std::optional<std::string> m_Location; // none: the row is idle
    bool m_bIntersititial = true;

    // A row's parts are its children "Location", "SkipCount", "BlockTime" and "Reason".
    void FindParts();
    void Setup(const std::string& location, bool interstitial);
    void Update() override;

    // A wait in seconds in the hours:minutes:seconds form (days in front, a minus sign when negative).
    static std::string TimeSpan(int seconds);
};

class cDebugAdLocationScreen : public Component
{
public:
    GameObject* m_InterstitialContentHolder = nullptr;
    GameObject* m_VideosContentHolder = nullptr;
    cDebugFPSScreenTitle* m_PanelTitle = nullptr;
    Text* m_ButtonText = nullptr;
    cDebugFPSScreenItem* m_LastLocation = nullptr;
    cDebugFPSScreenItem* m_LastReason = nullptr;
    bool m_LastInterstitialSucceeded = true;
    bool m_LastVideoSucceeded = true;
    std::string m_LastInterstitialLocation;
    std::string m_LastInterstitialReason;
    std::string m_LastVideoLocation;
    std::string m_LastVideoReason;
    bool m_bShowingInterstitials = true;

    void FindParts(const GameObject& pageObject);
    void Toggle();
    void UpdateLastLocationAndReason();
    void OnShowInterstitial(const std::string& location);
    void FailedInterstitlial(const std::string& reason);
    void OnShowVideo(const std::string& location);
    void FailedVideo(const std::string& reason);

    void Awake() override { Main::AdLocationsScreen = this; }
    void OnDestroy() override
    {
        if (Main::AdLocationsScreen == this)
        {
            Main::AdLocationsScreen = nullptr;
        }
    }
};
