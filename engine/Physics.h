#pragma once
// A small ray cast for the shop floor: spheres and axis-aligned boxes on scene objects. Colliders
// follow their object's world position and scale (rotations are for facing only, see Transform).
// Only enabled colliders on active objects are hit, and only those on the layers of the cast's mask
// (every layer but "Ignore Raycast" unless told otherwise).

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Math.h"

#include <cstdint>
#include <limits>
#include <vector>

class Collider : public Component
{
public:
    // Offset of the shape's centre from the object, in the object's local units.
    Vec3 m_Center;

    // The distance along the ray to the first point of the shape, if the ray meets it.
    virtual bool Intersect(const Ray& ray, float& distance) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Collider*>& AllColliders();

protected:
    Vec3 WorldCenter() const;
};

class SphereCollider : public Collider
{
public:
    float m_fRadius = 0.5f; // scaled by the largest axis of the object's world scale
    bool Intersect(const Ray& ray, float& distance) const override;
};

class BoxCollider : public Collider
{
public:
    Vec3 m_Size{1.0f, 1.0f, 1.0f}; // scaled by the object's world scale
    bool Intersect(const Ray& ray, float& distance) const override;
};

struct RaycastHit
{
    Collider* m_Collider = nullptr;
    Vec3 m_Point;
    float m_fDistance = 0.0f;
};

namespace Physics
{
// Every collider the ray meets within the distance, nearest first. The list is cleared first.
void RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits,
                float maxDistance = std::numeric_limits<float>::infinity(),
                std::uint32_t layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS);
// The nearest hit, if any.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
             std::uint32_t layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS);
} // namespace Physics
