/*
 * Keeps a list of plain pointers to scene objects and finds free or used ones by their active
 * state alone. No record of loans exists, so switching an object on or off is what takes it or
 * gives it back. The pool owns only its detached template: destroying the pool or removing an
 * entry leaves the scene objects alone. The static helpers work on any object, pooled or not.
 */
#include "core/utils/cObjectPool.h"

#include "core/utils/cGlobalData.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <algorithm>
#include <cmath>

cObjectPool::cObjectPool() = default;
cObjectPool::~cObjectPool() = default;
cObjectPool::cObjectPool(cObjectPool&&) noexcept = default;
cObjectPool& cObjectPool::operator=(cObjectPool&&) noexcept = default;

cObjectPool::cObjectPool(GameObject* parent, const Prefab& prefab, int copies)
    : m_Prefab(prefab), m_Template(prefab.InstantiateDetached())
{
    // A negative count would turn into a huge size in the cast, so it is raised to 0; the loop
    // then makes nothing.
    m_Pool.reserve(static_cast<std::size_t>(std::max(0, copies)));
    for (int i = 0; i < copies; ++i)
    {
        GameObject* copy = prefab.Instantiate(parent, nullptr, true);
        if (copy == nullptr)
        {
            // Stops at the first failed copy, so the pool can hold fewer objects than asked for
            // but never a null one.
            break;
        }
        copy->SetActive(false);
        m_Pool.push_back(copy);
    }
}

void cObjectPool::Add(GameObject* object)
{
    if (object != nullptr)
    {
        m_Pool.push_back(object);
    }
}

void cObjectPool::Remove(GameObject* object)
{
    // Erases every entry equal to object, also when it was added twice.
    std::erase(m_Pool, object);
}

// Nothing is marked as taken: a second call before the caller switches the object on returns the
// same one.
GameObject* cObjectPool::GetFree() const
{
    for (GameObject* o : m_Pool)
    {
        if (!o->ActiveInHierarchy())
        {
            return o;
        }
    }
    return nullptr;
}

// To walk all used objects, start at 0 and add 1 to index after each hit, or the same object comes
// back. When none is left, index stays unchanged.
GameObject* cObjectPool::GetNextUsed(int& index) const
{
    for (int i = std::max(0, index); i < static_cast<int>(m_Pool.size()); ++i)
    {
        if (m_Pool[static_cast<std::size_t>(i)]->ActiveInHierarchy())
        {
            index = i;
            return m_Pool[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

bool cObjectPool::AreAnyActive() const
{
    return std::any_of(m_Pool.begin(), m_Pool.end(), [](GameObject* o) { return o->ActiveInHierarchy(); });
}

void cObjectPool::Restart()
{
    for (GameObject* o : m_Pool)
    {
        o->SetActive(false);
    }
}

bool cObjectPool::Contains(const GameObject* object) const
{
    if (object == nullptr)
    {
        return false;
    }
    // The template counts as contained although it is not in m_Pool and GetFree cannot return it.
    return object == m_Template.get() || std::find(m_Pool.begin(), m_Pool.end(), object) != m_Pool.end();
}

void cObjectPool::SetObjectsLayer(GameObject* object, std::string_view layerName)
{
    const int layer = Layers::NameToLayer(layerName);
    if (layer < 0)
    {
        Log::Warning("cObjectPool: no layer is named \"{}\"", layerName);
        return;
    }
    cGlobalData::SetLayerRecursively(object, layer);
}

GameObject* cObjectPool::FindTransformChild(GameObject* parent, std::string_view name)
{
    if (parent == nullptr)
    {
        return nullptr;
    }
    for (const auto& child : parent->Children())
    {
        if (child->Name() == name)
        {
            return child.get();
        }
    }
    // Deeper levels are searched only after all direct children failed, so a direct child wins
    // over a grandchild that comes earlier in the tree.
    for (const auto& child : parent->Children())
    {
        if (GameObject* found = FindTransformChild(child.get(), name))
        {
            return found;
        }
    }
    return nullptr;
}

void cObjectPool::RandomiseRotation(GameObject* object, eAxis axis, float increment)
{
    if (object == nullptr)
    {
        return;
    }
    float angle = Random::Shared().Range(0.0f, 360.0f);
    if (increment > 0.0f)
    {
        // Rounds down to a whole step: with increment 90, a draw of 200 gives 2 * 90 = 180. An
        // increment of 0 or less skips this and keeps the raw angle.
        angle = std::trunc(angle / increment) * increment;
    }
    Vec3& euler = object->GetTransform().m_LocalEulerAngles;
    (axis == eAxis::X ? euler.x : axis == eAxis::Y ? euler.y : euler.z) = angle;
}

void cObjectPool::RandomiseRotation(const std::vector<GameObject*>& objects, eAxis axis, float increment)
{
    // Each object gets its own draw, so the angles differ; null entries are skipped by the
    // single-object form.
    for (GameObject* o : objects)
    {
        RandomiseRotation(o, axis, increment);
    }
}
