/*
 * On Awake, hands the component's own object to the world's DontDestroyOnLoad.
 */
#include "interface/pages/cDontDestroyOnLoad.h"

#include "engine/GameObject.h"
#include "engine/World.h"

void cDontDestroyOnLoad::Awake()
{
    World::Get().DontDestroyOnLoad(*GetGameObject());
}
