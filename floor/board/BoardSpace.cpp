/*
 * Converts points both ways through the interface camera or, without one, by flipping y at the
 * reference height, so 100 becomes 1820 and back.
 */
#include "floor/board/BoardSpace.h"

#include "engine/Camera.h"
#include "engine/Render.h"

namespace BoardSpace
{
Vec3 ScreenToWorld(const Vec2& screen, float z)
{
    if (const Camera* camera = Camera::Interface())
    {
        // The depth of 1 serves only this conversion; the caller's z replaces the resulting depth.
        const Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 1.0f});
        return {world.x, world.y, z};
    }
    return {screen.x, Render::REFERENCE_HEIGHT - screen.y, z};
}

Vec2 WorldToScreen(const Vec3& world)
{
    if (const Camera* camera = Camera::Interface())
    {
        const Vec3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    return {world.x, Render::REFERENCE_HEIGHT - world.y};
}
} // namespace BoardSpace
