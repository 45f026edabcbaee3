/*
 * Makes copies of a prefab in two forms: placed under a parent or in a scene, or detached and
 * owned by the caller.
 */
#include "engine/Prefab.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

GameObject* Prefab::Instantiate(GameObject* parent, Scene* scene, bool active) const
{
    GameObject* object = nullptr;
    // A parent takes precedence; the scene is used only without one.
    if (parent != nullptr)
    {
        // Built inactive so that every component is in place before the first one wakes.
        object = parent->CreateChild(m_sName, false);
    }
    else if (scene != nullptr)
    {
        object = scene->CreateObject(m_sName, false);
    }
    else
    {
        Log::Error("Prefab {} needs a parent or a scene", m_sName);
        return nullptr;
    }
    // An empty m_Build is allowed and leaves a bare object; calling it would throw.
    if (m_Build)
    {
        m_Build(*object);
    }
    object->SetActive(active);
    return object;
}

std::unique_ptr<GameObject> Prefab::InstantiateDetached() const
{
    auto object = std::make_unique<GameObject>(m_sName, nullptr);
    object->SetActive(false);
    if (m_Build)
    {
        m_Build(*object);
    }
    return object;
}
