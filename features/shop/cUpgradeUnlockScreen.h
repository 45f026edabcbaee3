#pragma once
// The upgrade-unlock popup (Main.UpgradeUnlockScreen, popup UPGRADE_UNLOCKED): opens when a decor
// level is bought while upgrade timers are not skipped, shows the countdown of its timed unlock,
// and finishes it for gems or shortens it by a rewarded video. Closing leaves the timer running;
// the upgrade table's finish test completes the level later.
//
// Rules:
// - Show marks the level UNLOCKING at once, so that a popup waiting in the queue never leaves its
//   level on sale a second time; every opening restamps the start of the level's timer.
// - The parts are found by name below the page's script object when the page creates it:
//   "UpgradeName", "Description", "TimeRemaining", "GemCost", "SkipDuration", "LikesReached" texts,
//   "Icon" and "NextIcon" images, and the objects "CloseButton", "VideoButton",
//   "DisabledVideoButton", "GemButton".

#include "core/utils/IAwake.h"
#include "engine/Component.h"

#include <string>

class GameObject;
class Image;
class Text;
class cUpgradeLevelData;

class cUpgradeUnlockScreen : public Component, public IAwake
{
public:
    Text* m_UpgradeName = nullptr;
    Text* m_Description = nullptr;
    Image* m_Icon = nullptr;
    Image* m_NextIcon = nullptr;
    Text* m_TimeRemaining = nullptr;
    Text* m_GemCost = nullptr;
    Text* m_SkipDuration = nullptr;
    Text* m_LikesReachedText = nullptr;
    GameObject* m_CloseButton = nullptr;
    GameObject* m_VideoButton = nullptr;
    GameObject* m_DisabledVideoButton = nullptr;
    GameObject* m_GemButton = nullptr;
    cUpgradeLevelData* m_Upgrade = nullptr;
    cUpgradeLevelData* m_NextUpgrade = nullptr;

    // Holds the level (and the table's next one) and asks for the popup with queue and priority.
    void Show(cUpgradeLevelData& upgrade, cUpgradeLevelData* next);
    // The page has finished sliding in: the close button shows.
    void OnTransitionedIn();
    // The gem control: finishes the timed unlock for the level's skip cost.
    void Buy();
    // The video control: asks for an upgrade-timer video.
    void WatchVideo();
    // An upgrade-timer video paid out while this popup is current.
    void OnVideoAdWatchedSuccessfully();
    // The countdown text, the skip text and the video buttons.
    void RefreshTimer();

    // "{0:00}:{1:00}:{2:00}" of the hours component (0..23), minutes and seconds; "00:00:00" once no
    // time remains.
    static std::string TimerText(double secondsRemaining);

    void OnAwake() override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindParts();
};
