#pragma once
// The no-video popup (page NO_ADVERTS_SCREEN, popup NO_AD_POPUP; Main.NoAdScreen): says that no video
// can be shown, or offers the fallback of a video that failed. A fallback counts down its wait on the
// popup; when the wait is over the advert manager pays the fallback's reward and the popup closes.
// Closing the popup before then ends the fallback unpaid, so no offer stays pending.
//
// The texts are optional: what the page does not hold is skipped.

#include "core/Main.h"
#include "engine/Component.h"
#include "services/adverts/cVideoAdsManager.h"

#include <string>

class GameObject;
class Text;

class cNoAdScreen : public Component
{
public:
    Text* m_AltDescriptionText = nullptr;
    Text* m_TimerText = nullptr;
    GameObject* m_TimerPanel = nullptr;
    GameObject* m_NoTimerPanel = nullptr;
    cVideoAdsManager::eAdType m_AdType = cVideoAdsManager::eAdType::NONE;
    float m_fTime = 0.0f;

    // Prepares the popup for a type (NONE: no video at all) with its description.
    void SetupPopup(cVideoAdsManager::eAdType adType, const std::string& description);
    // The skip button: a fallback whose skip costs nothing is paid at once.
    void AttemptToGiveReward();
    void GiveReward();

    // Finds the page's texts ("Message", "TimerText") under an object.
    void FindParts(GameObject& pageObject);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowTimer(bool shown);
};
