#pragma once
// A scene: a named set of root objects, built by a registered function. A scene is built first and
// started later (its components' creation steps run when it starts), so that a scene can be loaded
// in the background and held until it may be shown.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

class Scene
{
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_sName; }
    // Creates a root object of this scene.
    GameObject* CreateObject(std::string name, bool active = true);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_Roots; }
    // The first object with this name, searched depth first (inactive ones only when asked).
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    // True once the scene's components have been started.
    bool IsStarted() const { return m_bStarted; }
    bool IsUnloading() const { return m_bUnloading; }
    // The scene of objects kept across loads (World::DontDestroyOnLoad).
    bool IsPersistent() const { return m_bPersistent; }

private:
    friend class World;
    friend class GameObject;

    std::string m_sName;
    bool m_bStarted = false;
    bool m_bUnloading = false;
    bool m_bPersistent = false;
    std::vector<std::unique_ptr<GameObject>> m_Roots;
};
