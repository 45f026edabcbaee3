#pragma once
// Whether the shop's cards and popups may offer a rewarded video of a type: the one place the shop
// asks the video manager. Without a video manager no video is offered, and every card and popup shows
// its other way to pay.

#include "core/Main.h"
#include "services/adverts/cVideoAdsManager.h"

inline bool CanShowRewardedVideo(cVideoAdsManager::eAdType type)
{
    constexpr bool SUPPRESS_LOGS = true; // asked every frame by the cards
    return Main::VideoAdsManager != nullptr && Main::VideoAdsManager->CanShowVideoAd(type, SUPPRESS_LOGS);
}
