/*
 * Null entries in either list are skipped, and an object in both lists ends up off.
 */
#include "interface/pages/cOnEnable.h"

#include "engine/GameObject.h"

void cOnEnable::OnEnable()
{
    for (GameObject* object : m_EnableObjects)
    {
        if (object != nullptr)
        {
            object->SetActive(true);
        }
    }
    for (GameObject* object : m_DisableObjects)
    {
        if (object != nullptr)
        {
            object->SetActive(false);
        }
    }
}
