#include "platform/prompts/PromptsScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "platform/prompts/cRateMeManager.h"
#include "platform/prompts/cUserNotificationManager.h"

void AddPlayerPrompts(Scene& scene)
{
    // The rules first: the manager finds them on its object when it is created.
    GameObject* notifications = scene.CreateObject("UserNotificationManager");
    notifications->AddComponent<Trevalk::cLocalNotificationRules>();
    notifications->AddComponent<cUserNotificationManager>();
    scene.CreateObject("RateMeManager")->AddComponent<cRateMeManager>();
}
