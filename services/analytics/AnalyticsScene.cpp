/*
 * Adds two objects to the scene, one carrying the analytics manager and the other the tuning
 * assets' helper.
 */
#include "services/analytics/AnalyticsScene.h"

#include "core/remotedata/cGameAnalyticsHelper.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "services/analytics/cAnalyticsManager.h"

void AddAnalytics(Scene& scene)
{
    scene.CreateObject("AnalyticsManager")->AddComponent<cAnalyticsManager>();
    scene.CreateObject("GameAnalyticsHelper")->AddComponent<cGameAnalyticsHelper>();
}
