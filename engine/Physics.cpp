/*
 * Finds which colliders a ray meets. Colliders enter a shared list in OnEnable and leave it in
 * OnDisable; both ray casts walk that list, filter by activity and layer, then ask the remaining
 * shapes for a distance through Intersect. Raycast keeps the nearest hit, while RaycastAll gathers
 * and sorts them.
 */
#include "engine/Physics.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace
{
// Holds plain pointers without owning them, so a collider has to be taken out before it is
// destroyed.
std::vector<Collider*>& EnabledColliders()
{
    static std::vector<Collider*> colliders;
    return colliders;
}

bool OnLayers(const Collider& collider, std::uint32_t layerMask)
{
    return LayerMask::Contains(layerMask, collider.GetGameObject()->Layer());
}
} // namespace

void Collider::OnEnable()
{
    // A second entry for the same collider would make RaycastAll report it twice.
    if (std::find(EnabledColliders().begin(), EnabledColliders().end(), this) == EnabledColliders().end())
    {
        EnabledColliders().push_back(this);
    }
}

void Collider::OnDisable()
{
    std::erase(EnabledColliders(), this);
}

const std::vector<Collider*>& Collider::AllColliders()
{
    return EnabledColliders();
}

Vec3 Collider::WorldCenter() const
{
    const GameObject* object = GetGameObject();
    const Vec3 scale = object->WorldScale();
    return object->WorldPosition() + Vec3{m_Center.x * scale.x, m_Center.y * scale.y, m_Center.z * scale.z};
}

bool SphereCollider::Intersect(const Ray& ray, float& distance) const
{
    const Vec3 scale = GetGameObject()->WorldScale();
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const float r = m_fRadius * s;
    const Vec3 toCenter = WorldCenter() - ray.m_Origin;
    const float along = Vec3::Dot(toCenter, ray.m_Direction);
    // Squared distance from the centre to the ray's line, by Pythagoras, which needs a direction
    // of unit length. With the centre at (3, 0, 10), radius 5 and a ray from the origin along z,
    // along is 10, d2 is 9 and half is 4, so the ray enters at 6 and leaves at 14.
    const float d2 = toCenter.SqrLength() - along * along;
    if (r <= 0.0f || d2 > r * r)
    {
        return false;
    }
    const float half = std::sqrt(r * r - d2);
    const float nearT = along - half;
    const float farT = along + half;
    if (farT < 0.0f)
    {
        return false;
    }
    distance = nearT >= 0.0f ? nearT : 0.0f; // a ray starting inside hits at its origin
    return true;
}

bool BoxCollider::Intersect(const Ray& ray, float& distance) const
{
    const Vec3 scale = GetGameObject()->WorldScale();
    const Vec3 c = WorldCenter();
    // Absolute values keep lo from exceeding hi when a scale is negative.
    const Vec3 half{std::fabs(m_Size.x * scale.x) * 0.5f, std::fabs(m_Size.y * scale.y) * 0.5f,
                    std::fabs(m_Size.z * scale.z) * 0.5f};
    const float origin[3] = {ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z};
    const float dir[3] = {ray.m_Direction.x, ray.m_Direction.y, ray.m_Direction.z};
    const float lo[3] = {c.x - half.x, c.y - half.y, c.z - half.z};
    const float hi[3] = {c.x + half.x, c.y + half.y, c.z + half.z};
    // The stretch of the ray inside the box so far; starting at 0 rejects boxes behind the origin
    // and gives 0 for a ray that starts inside.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to this pair of faces misses unless it starts between them; handling it
        // here also avoids dividing by almost 0.
        if (std::fabs(dir[axis]) < 1e-8f)
        {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis])
            {
                return false;
            }
            continue;
        }
        float t1 = (lo[axis] - origin[axis]) / dir[axis];
        float t2 = (hi[axis] - origin[axis]) / dir[axis];
        // A negative direction meets the high face first: from 10 towards a box spanning 4 to 6,
        // t1 is 6 and t2 is 4.
        if (t1 > t2)
        {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
        {
            return false;
        }
    }
    distance = tMin;
    return true;
}

namespace Physics
{
void RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, std::uint32_t layerMask)
{
    hits.clear();
    for (Collider* collider : EnabledColliders())
    {
        float distance = 0.0f;
        if (collider->IsActiveAndEnabled() && OnLayers(*collider, layerMask) &&
            collider->Intersect(ray, distance) && distance <= maxDistance)
        {
            hits.push_back({collider, ray.GetPoint(distance), distance});
        }
    }
    // Stable, so hits at equal distance stay in list order, the first being the one Raycast
    // returns.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.m_fDistance < b.m_fDistance; });
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask)
{
    // Keeps the caller's old distance in hit from being compared; on a miss hit is left as it was.
    bool found = false;
    for (Collider* collider : EnabledColliders())
    {
        float distance = 0.0f;
        if (collider->IsActiveAndEnabled() && OnLayers(*collider, layerMask) &&
            collider->Intersect(ray, distance) && distance <= maxDistance &&
            (!found || distance < hit.m_fDistance))
        {
            hit = {collider, ray.GetPoint(distance), distance};
            found = true;
        }
    }
    return found;
}
} // namespace Physics
