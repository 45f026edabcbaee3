#pragma once
// The notification-permission prompt (Main.UserNotificationManager): the answers of the prompt's
// buttons. The prompt is never asked and no choice is stored.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cUserNotificationManager : public Component
{
public:
    void PlayerResponse_AllowNotifications()
    {
        Log::Info("cUserNotificationManager.PlayerResponse_AllowNotifications: nothing to do");
    }
    void PlayerResponse_DenyNotifications()
    {
        Log::Info("cUserNotificationManager.PlayerResponse_DenyNotifications: nothing to do");
    }

    void Awake() override { Main::UserNotificationManager = this; }
    void OnDestroy() override
    {
        if (Main::UserNotificationManager == this)
        {
            Main::UserNotificationManager = nullptr;
        }
    }
};
