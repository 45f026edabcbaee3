/*
 * Creates the currency manager's object and loads its data at once, before returning to the
 * caller.
 */
#include "core/currency/CurrencyScene.h"

#include "core/currency/cCurrencyManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

void AddCurrencies(Scene& scene)
{
    GameObject* object = scene.CreateObject("CurrencyManager");
    object->AddComponent<cCurrencyManager>()->LoadData();
}
