#pragma once
// The notification-permission prompt (Main.UserNotificationManager). For now only the answers of
// the prompt's buttons; asking and storing the choice join this class with the prompt.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cUserNotificationManager : public Component
{
public:
    void PlayerResponse_AllowNotifications()
    {
        Log::Info("cUserNotificationManager.PlayerResponse_AllowNotifications (not built yet)");
    }
    void PlayerResponse_DenyNotifications()
    {
        Log::Info("cUserNotificationManager.PlayerResponse_DenyNotifications (not built yet)");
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
