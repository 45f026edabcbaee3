/*
 * Maps points between the shop, the screen and the interface, with the screen as the common step:
 * a shop point goes through the main camera to the screen, then through the interface camera.
 * Without an interface camera the conversion is only a flip of y at the reference height.
 */
#include "floor/pickups/PickupSpace.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/ui/RectTransform.h"

namespace PickupSpace
{
std::optional<Vec3> ShopToScreen(const Vec3& shop)
{
    const Camera* camera = Camera::Main();
    if (camera == nullptr)
    {
        return std::nullopt;
    }
    return camera->WorldToScreenPoint(shop);
}

Vec3 InterfaceToScreen(const Vec3& interfacePosition)
{
    if (const Camera* camera = Camera::Interface())
    {
        Vec3 screen = camera->WorldToScreenPoint(interfacePosition);
        // The z is carried over instead of projected, so a trip to the screen and back returns the
        // caller's z.
        screen.z = interfacePosition.z;
        return screen;
    }
    // The two y axes run opposite ways: were the height 1000, interface y 100 would be screen y
    // 900.
    return {interfacePosition.x, Render::REFERENCE_HEIGHT - interfacePosition.y, interfacePosition.z};
}

Vec3 ScreenToInterface(const Vec3& screen)
{
    if (const Camera* camera = Camera::Interface())
    {
        Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
        world.z = screen.z;
        return world;
    }
    return {screen.x, Render::REFERENCE_HEIGHT - screen.y, screen.z};
}

std::optional<Vec3> ShopToInterface(const Vec3& shop)
{
    const std::optional<Vec3> screen = ShopToScreen(shop);
    if (!screen)
    {
        return std::nullopt;
    }
    // The camera's z is dropped here; the result has z 0.
    return ScreenToInterface({screen->x, screen->y, 0.0f});
}

Vec3 InterfacePositionOf(const GameObject& object)
{
    if (const auto* rect = object.GetComponent<RectTransform>())
    {
        const Vec2 screen = rect->LocalToScreen(Vec2{});
        return ScreenToInterface({screen.x, screen.y, 0.0f});
    }
    return object.WorldPosition();
}

void PlaceAtInterfacePosition(RectTransform& rect, const Vec3& interfacePosition)
{
    const Vec3 screen = InterfaceToScreen(interfacePosition);
    const RectTransform* parent = rect.ParentRect();
    if (parent == nullptr)
    {
        // Laid out against the whole screen: anchored at its centre.
        rect.m_AnchorMin = rect.m_AnchorMax = {0.5f, 0.5f};
        // Anchored y points up while screen y points down, hence the swapped subtraction: the top
        // edge (y 0) gives plus half the height.
        rect.m_AnchoredPosition = {screen.x - Render::REFERENCE_WIDTH * 0.5f,
                                   Render::REFERENCE_HEIGHT * 0.5f - screen.y};
        return;
    }
    // Equal anchors make a single reference point, so the parent's local point can serve directly
    // as the offset.
    rect.m_AnchorMin = rect.m_AnchorMax = parent->m_Pivot;
    rect.m_AnchoredPosition = parent->ScreenToLocal({screen.x, screen.y});
}
} // namespace PickupSpace
