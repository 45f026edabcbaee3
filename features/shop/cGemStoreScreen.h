#pragma once
// The gem store page (Main.GemStoreScreen). For now only its social-page like button; the page
// joins this class with the in-game shop.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cGemStoreScreen : public Component
{
public:
    void OnFacebookLikePressed() { Log::Info("cGemStoreScreen.OnFacebookLikePressed (not built yet)"); }

    void Awake() override { Main::GemStoreScreen = this; }
    void OnDestroy() override
    {
        if (Main::GemStoreScreen == this)
        {
            Main::GemStoreScreen = nullptr;
        }
    }
};
