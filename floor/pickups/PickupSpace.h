#pragma once
// The three spaces rewards move through, and the one place that converts between them:
// - the shop: the 3D world seen through the main camera (Camera::Main());
// - the screen: reference pixels, origin top left, y down (Input, Render);
// - the interface: the interface camera's world, canvas units with y up from the bottom left, in
//   which flying pickups and coin popups keep their positions.
// Without a main camera the shop cannot be mapped: the helpers say so (false / none) and callers
// skip the step; without an interface camera the interface is the canvas at its reference size.

#include "engine/Math.h"

#include <optional>

class GameObject;
class RectTransform;

namespace PickupSpace
{
// A shop point on the screen, through the main camera; none without one.
std::optional<Vec3> ShopToScreen(const Vec3& shop);
// Interface positions and screen points (z is kept).
Vec3 InterfaceToScreen(const Vec3& interfacePosition);
Vec3 ScreenToInterface(const Vec3& screen);
// A shop point in the interface (screen, then the interface camera); none without a main camera.
std::optional<Vec3> ShopToInterface(const Vec3& shop);
// Where an object is in the interface: an interface element's pivot, else its world position.
Vec3 InterfacePositionOf(const GameObject& object);
// Moves an interface element so its pivot sits at an interface position, anchoring it at its
// parent's pivot (so that its anchored position is the offset from the parent's pivot).
void PlaceAtInterfacePosition(RectTransform& rect, const Vec3& interfacePosition);
} // namespace PickupSpace
