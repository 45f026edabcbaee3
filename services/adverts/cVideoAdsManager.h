#pragma once
// The rewarded-video flow (Main.VideoAdsManager). Every video offer of the game names an advert type;
// a fixed table gives each type the location and the reward currency the advert library knows it by.
// An attempt asks the advert manager for the video (or its fallback offer), shows the loading page
// while it plays, reads the outcome in the first frame the advert manager is no longer active, and
// pays a completed video by calling the screen that owns the type.
//
// Rules:
// - One attempt at a time: a request while an advert, a fallback or an attempt is up is ignored.
// - Only the outcome of the running attempt is read, under its type's currency; an attempt is paid
//   at most once (the advert manager drops every other reward message).
// - A reward message that never comes reads as a video closed early: the attempt ends, nothing is
//   paid, and the game never waits for it.

#include "core/cGameManager.h"
#include "engine/Component.h"
#include "interface/pages/cPage.h"

#include <cstdint>
#include <string>

class cVideoAdsManager : public Component
{
public:
    enum class eAdType : std::int32_t
    {
        NONE = 0,
        DISABLE_ADS = 1,
        BONUS_INCOME = 2,
        WELCOME_BACK = 3,
        BALLOON_MYSTERY_BOXES = 4,
        PURCHASE_UPGRADE = 5,
        FREE_ITEM = 6,
        SPINNER = 7,
        UPGRADE_TIMER = 8,
        INVALID_LOCATION = 9,
        FALLBACK_VIDEO = 10,
        TEST_VIDEO = 11,
    };

    // A type's location and currency in the advert library.
    struct sAdsData
    {
        std::string m_Location;
        std::string m_Currency;
    };

    // Starts an attempt to watch a video of that type (see the rules above). onSuccessState: the game
    // state started after a paid reward (NONE for none); controllingPage: the page hidden while the
    // video plays and shown again when it ends unpaid (NOT_SET for none).
    void AttemptToWatchVideo(eAdType type, cGameManager::eState onSuccessState, cPage::ePage controllingPage);
    // Whether the library could show a video at the type's location now; bSuppressLogs keeps the
    // library's video log messages off for the question.
    bool CanShowVideoAd(eAdType type, bool bSuppressLogs) const;
    // The advert manager is active, or an attempt is under way.
    bool IsBusy() const;
    // An attempt of that type is under way.
    bool ViewAttempted(eAdType adType) const { return m_ViewAttempted && m_CurrentAdType == adType; }
    bool IsViewAttempted() const { return m_ViewAttempted; }
    bool WasFallback() const { return m_WasFallback; }
    eAdType CurrentAdType() const { return m_CurrentAdType; }
    // Pays the reward of a finished video of that type (the receivers' table), then counts it.
    void GiveVideoReward(eAdType adType, std::int32_t nReward);

    static const sAdsData& Data(eAdType type);
    static const std::string& GetLocation(eAdType type) { return Data(type).m_Location; }
    static const std::string& GetCurrency(eAdType type) { return Data(type).m_Currency; }
    static const char* TypeName(eAdType type);
    const std::string& GetCurrentLocation() const { return GetLocation(m_CurrentAdType); }
    const std::string& GetCurrentCurrency() const { return GetCurrency(m_CurrentAdType); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // AdvertsHaveAudio: the loading page goes once the advert plays its sound.
    void OnAdvertsHaveAudio(bool haveAudio);
    void ShowFallbackPopup();
    void ShowNoVideoPopup();
    void Finish();
    // The design event of a video's step ("Video:Requested:" + location ...).
    void ReportVideoEvent(const std::string& step, const std::string& location) const;

    bool m_ViewAttempted = false;
    cGameManager::eState m_OnSuccessState = cGameManager::eState::NONE;
    eAdType m_CurrentAdType = eAdType::NONE;
    cPage::ePage m_ControllingPage = cPage::ePage::NOT_SET;
    bool m_WasFallback = false;
    bool m_bPolling = false;
};
