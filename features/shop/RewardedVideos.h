#pragma once
// Whether the shop's cards and popups may offer a rewarded video of a type. The video manager
// answers no availability query, so no video is offered and every card and popup shows its other
// way to pay; this is the one place the shop asks.

#include "services/adverts/cVideoAdsManager.h"

inline bool CanShowRewardedVideo(cVideoAdsManager::eAdType /*type*/)
{
    return false;
}
