#pragma once
// The rewarded-video flow (Main.VideoAdsManager): the advert types and the attempt the interface's
// offers start. No video is ever available, so an attempt plays nothing.

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "interface/pages/cPage.h"

#include <cstdint>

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

    // Starts an attempt to watch a video of that type (does nothing).
    void AttemptToWatchVideo(eAdType type, cGameManager::eState onSuccessState, cPage::ePage controllingPage)
    {
        Log::Info("cVideoAdsManager.AttemptToWatchVideo {} {} {}: nothing to do", static_cast<int>(type),
                  cGameManager::StateName(onSuccessState), cPage::PageName(controllingPage));
    }

    void Awake() override { Main::VideoAdsManager = this; }
    void OnDestroy() override
    {
        if (Main::VideoAdsManager == this)
        {
            Main::VideoAdsManager = nullptr;
        }
    }
};
