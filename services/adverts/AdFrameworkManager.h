#pragma once
// The game's advert manager. For now only its audio event, which the audio manager listens to; the
// manager itself (rewarded videos, the banner, the native library's callbacks) joins with adverts.

#include "core/cEvent.h"
#include "engine/Component.h"

class AdFrameworkManager : public Component
{
public:
    // Raised with true while a library advert on screen plays sound, with false when it stops.
    inline static cEvent<bool> AdvertsHaveAudio;
    // Raised for every banner message of the library: a banner is showing, it is at the top, its
    // height in screen pixels (false, false, 0 for a message that cannot be read).
    inline static cEvent<bool, bool, int> BannerAdvertOpened;
};
