#pragma once
// A recipe for a scene object, as an editor's prefab is: a name and a function that gives a fresh
// object its components and children. Pools and spawners make their copies from one.

#include <functional>
#include <memory>
#include <string>

class GameObject;
class Scene;

struct Prefab
{
    std::string m_sName;
    std::function<void(GameObject&)> m_Build;

    // Makes a copy as a child of parent (or a root of the scene when parent is null).
    GameObject* Instantiate(GameObject* parent, Scene* scene = nullptr, bool active = true) const;
    // Makes a copy that belongs to no scene: it is never woken and never runs (a template to read).
    std::unique_ptr<GameObject> InstantiateDetached() const;
};
