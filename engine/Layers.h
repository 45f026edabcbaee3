#pragma once
// Layers sort scene objects into up to 32 groups by number. Every object is on exactly one layer
// (Default when made at the root of a scene; a child starts on its parent's layer). Cameras draw
// only the layers in their culling mask, and ray casts (the shop's physics and the interface's
// event system) only reach the layers in the mask they are given. A mask holds one bit per layer.
//
// The layers are a fixed table of names; an unknown name has no layer (-1) and no mask bit.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Layers
{
constexpr int COUNT = 32;

constexpr int DEFAULT = 0;
constexpr int TRANSPARENT_FX = 1;
constexpr int IGNORE_RAYCAST = 2;
constexpr int UI = 5;

// The layer with that name, or -1.
int NameToLayer(std::string_view name);
// The name of a layer; empty for a layer without one or outside 0..31.
std::string_view LayerToName(int layer);
} // namespace Layers

// A set of layers, one bit per layer.
namespace LayerMask
{
constexpr std::uint32_t NOTHING = 0u;
constexpr std::uint32_t EVERYTHING = ~0u;
// What a ray cast reaches unless told otherwise: every layer but "Ignore Raycast".
constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << Layers::IGNORE_RAYCAST);

// The bit of one layer; none for a layer outside 0..31.
constexpr std::uint32_t Of(int layer)
{
    return layer >= 0 && layer < Layers::COUNT ? 1u << static_cast<unsigned>(layer) : 0u;
}
constexpr bool Contains(std::uint32_t mask, int layer)
{
    return (mask & Of(layer)) != 0u;
}
// The mask of the named layers; unknown names add nothing.
std::uint32_t GetMask(std::initializer_list<std::string_view> names);
} // namespace LayerMask
