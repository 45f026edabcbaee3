/*
 * Creates four scene objects with one component each. The order of the calls is the order of
 * creation, which callers rely on, so keep it when adding another object.
 */
#include "core/remotedata/RemoteDataScene.h"

#include "core/cI2GlobalParametersManager.h"
#include "core/cRemoteDataObjectManager.h"
#include "core/cTweakablesManager.h"
#include "core/remotedata/cRemoteDataComponent.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

void AddRemoteData(Scene& scene)
{
    scene.CreateObject("RemoteDataManager")->AddComponent<cRemoteDataComponent>();
    scene.CreateObject("TweakablesManager")->AddComponent<cTweakablesManager>();
    scene.CreateObject("RemoteDataObjectManager")->AddComponent<cRemoteDataObjectManager>();
    scene.CreateObject("I2GlobalParametersManager")->AddComponent<cI2GlobalParametersManager>();
}
