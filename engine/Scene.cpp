/*
 * Creates and owns a scene's root objects and searches their trees by name.
 */
#include "engine/Scene.h"

#include "engine/GameObject.h"

Scene::Scene(std::string name) : m_sName(std::move(name)) {}

// Defined here because destroying m_Roots needs the complete GameObject type.
Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name, bool active)
{
    auto object = std::make_unique<GameObject>(std::move(name), this);
    object->m_bActive = active;
    // The scene keeps ownership; callers get a borrowed pointer.
    GameObject* raw = object.get();
    m_Roots.push_back(std::move(object));
    return raw;
}

namespace
{
GameObject* FindIn(GameObject& object, std::string_view name, bool includeInactive)
{
    // An inactive object hides its whole subtree, even children that are active themselves.
    if (!includeInactive && !object.ActiveSelf())
    {
        return nullptr;
    }
    // A destroyed object is not returned, but its children are still searched.
    if (object.Name() == name && !object.IsDestroyed())
    {
        return &object;
    }
    for (const auto& child : object.Children())
    {
        if (GameObject* found = FindIn(*child, name, includeInactive))
        {
            return found;
        }
    }
    return nullptr;
}
} // namespace

GameObject* Scene::Find(std::string_view name, bool includeInactive) const
{
    for (const auto& root : m_Roots)
    {
        if (GameObject* found = FindIn(*root, name, includeInactive))
        {
            return found;
        }
    }
    return nullptr;
}
