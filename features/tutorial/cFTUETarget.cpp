/*
 * Guards a pointer to a scene object by searching the live scenes for its address whenever the
 * world's count of freed objects has changed.
 */
#include "features/tutorial/cFTUETarget.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace
{
bool IsAtOrBelow(const GameObject& root, const GameObject* object)
{
    if (&root == object)
        return true;
    for (const auto& child : root.Children())
    {
        if (IsAtOrBelow(*child, object))
            return true;
    }
    return false;
}

bool IsLive(const GameObject* object)
{
    for (const auto& scene : World::Get().Scenes())
    {
        for (const auto& root : scene->Roots())
        {
            if (IsAtOrBelow(*root, object))
                return true;
        }
    }
    return false;
}
} // namespace

// The count is taken now, so the object must be live when it is handed over; only later frees
// trigger a search.
cFTUETarget::cFTUETarget(GameObject* object) : m_Object(object), m_iFreedSeen(World::Get().FreedObjectCount())
{
}

GameObject* cFTUETarget::Get() const
{
    // Loss is final: once m_bLost is set no search runs again, so a new object at the old address
    // cannot revive it.
    if (m_Object == nullptr || m_bLost)
        return nullptr;
    const long long freed = World::Get().FreedObjectCount();
    if (freed != m_iFreedSeen)
    {
        // Compared by address only: the pointer is not followed until it is known to be live.
        m_iFreedSeen = freed;
        m_bLost = !IsLive(m_Object);
    }
    if (!m_bLost && m_Object->IsDestroyed())
        m_bLost = true;
    return m_bLost ? nullptr : m_Object;
}

bool cFTUETarget::IsLost() const
{
    return m_Object != nullptr && Get() == nullptr;
}
