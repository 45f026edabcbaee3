#pragma once
// The game's advert manager: its audio event, which the audio manager listens to. No advert is
// shown, so the event is never raised.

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
