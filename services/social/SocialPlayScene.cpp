/*
 * Wires social play into a scene at setup.
 */
#include "services/social/SocialPlayScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "services/social/AndroidGameServicesManager.h"
#include "services/social/SocialPlay.h"

void AddSocialPlay(Scene& scene)
{
    scene.CreateObject("SocialPlayManager")->AddComponent<DefaultSocialPlayManager>();
    // Must come second: it receives no manager or scene, so the manager has to exist already.
    AndroidGameServicesManager::AddToSocialPlayManager();
}
