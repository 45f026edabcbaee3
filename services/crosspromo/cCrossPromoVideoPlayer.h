#pragma once
// The cross-promotion video on the title screen: the press of its button. There is no instance, so a
// press does nothing.

#include "engine/Log.h"

#include <functional>
#include <string>

class cCrossPromoVideoPlayer
{
public:
    // Told the pressed video's name, the last active location and the store address.
    using PressedAction = std::function<void(const std::string& video, const std::string& location,
                                             const std::string& storeUrl)>;

    inline static cCrossPromoVideoPlayer* Instance = nullptr;

    void OnButtonPressed(const PressedAction& /*action*/)
    {
        Log::Info("cCrossPromoVideoPlayer.OnButtonPressed: nothing to do");
    }
};
