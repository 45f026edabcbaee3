#pragma once
// The balloon page (Main.BalloonScreen, page BALLOON_SCREEN): the mystery boxes a popped balloon
// offers, for a few gems (BALLOON_PURCHASE) or a rewarded video (BALLOON_WATCH_AD, or a tap on the
// box). The close button shows only once the page has finished sliding in.
//
// The parts are found by name below the script's object when the page is created:
// "MysteryBoxAmountText", "CostAmountText", "VideoWatchButton", "DisabledVideoButton",
// "CloseButton" and "TappableBox".

#include "core/utils/IAwake.h"
#include "engine/Component.h"

class GameObject;
class Text;

class cBalloonScreen : public Component, public IAwake
{
public:
    Text* m_MysteryBoxAmountText = nullptr;
    Text* m_CostAmountText = nullptr;
    GameObject* m_VideoWatchButton = nullptr;
    GameObject* m_DisabledVideoButton = nullptr;
    GameObject* m_CloseButton = nullptr;
    GameObject* m_TappableBox = nullptr;

    void OnAwake() override;
    // The page has finished appearing: the close button shows.
    void OnTransitionedIn();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};
