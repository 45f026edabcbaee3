/*
 * Gives the log console, the user history and the debug menu a scene object each, with the
 * component added as soon as its object exists.
 */
#include "devtools/DevToolsScene.h"

#include "devtools/cDebugConsoleManager.h"
#include "devtools/cDebugMenu.h"
#include "devtools/cUserHistoryManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

void AddDeveloperTools(Scene& scene)
{
    scene.CreateObject("DebugConsole")->AddComponent<cDebugConsoleManager>();
    scene.CreateObject("UserHistoryManager")->AddComponent<cUserHistoryManager>();
    scene.CreateObject("DebugMenu")->AddComponent<cDebugMenu>();
}
