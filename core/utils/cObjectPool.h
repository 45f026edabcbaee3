#pragma once
// A fixed set of inactive copies of one template object. Pooled objects are switched on and off,
// never destroyed: GetFree hands out the first copy that is off (the caller switches it on), and
// returning a copy means switching it off. The pool does not grow by itself.

#include "engine/GameObject.h"
#include "engine/Prefab.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class cObjectPool
{
public:
    enum class eAxis
    {
        X = 0,
        Y = 1,
        Z = 2,
    };

    // An empty pool without a template.
    cObjectPool();
    // Makes `copies` instances of the template under parent; each is switched on and straight off
    // again, so that its creation steps have run before it is first handed out.
    cObjectPool(GameObject* parent, const Prefab& prefab, int copies);
    ~cObjectPool();
    cObjectPool(cObjectPool&&) noexcept;
    cObjectPool& operator=(cObjectPool&&) noexcept;

    void Add(GameObject* object);
    void Remove(GameObject* object);
    // The first pooled object that is not active in the hierarchy, or none.
    GameObject* GetFree() const;
    // The first pooled object at or after index that is active; index is set to its position.
    GameObject* GetNextUsed(int& index) const;
    bool AreAnyActive() const;
    // The template (a copy that belongs to no scene and never runs), or none.
    GameObject* GetTemplate() const { return m_Template.get(); }
    const Prefab* GetPrefab() const { return m_Prefab ? &*m_Prefab : nullptr; }
    // Switches every pooled object off.
    void Restart();
    bool Contains(const GameObject* object) const;
    const std::vector<GameObject*>& Objects() const { return m_Pool; }

    // Each pooled object's T (or none); empty when the template has no T.
    template <class T> std::optional<std::vector<T*>> GetComponents() const
    {
        if (m_Template == nullptr || m_Template->GetComponent<T>() == nullptr)
        {
            return std::nullopt;
        }
        std::vector<T*> out;
        out.reserve(m_Pool.size());
        for (GameObject* o : m_Pool)
        {
            out.push_back(o->GetComponent<T>());
        }
        return out;
    }

    // Puts the object and all its descendants on the layer of that name; an unknown name changes
    // nothing (with a warning).
    static void SetObjectsLayer(GameObject* object, std::string_view layerName);
    // The parent's child of that name, else a depth-first search of each child's subtree.
    static GameObject* FindTransformChild(GameObject* parent, std::string_view name);
    // Turns the object's local angle on one axis to a random whole number of increments of 0..360.
    static void RandomiseRotation(GameObject* object, eAxis axis, float increment);
    static void RandomiseRotation(const std::vector<GameObject*>& objects, eAxis axis, float increment);

private:
    std::optional<Prefab> m_Prefab;
    std::unique_ptr<GameObject> m_Template;
    std::vector<GameObject*> m_Pool;
};
