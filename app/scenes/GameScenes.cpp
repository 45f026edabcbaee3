#include "app/GameSession.h"

#include "engine/Scene.h"
#include "engine/World.h"

// The game's scenes as code: each builder makes the scene's objects in their creation order.
void RegisterGameScenes()
{
    World::Get().RegisterScene("Main", [](Scene& /*scene*/) {});
}

const char* FirstSceneName()
{
    return World::Get().HasScene("Loading") ? "Loading" : "Main";
}
