/*
 * Translates layer names to numbers and back through one table whose index is the layer number,
 * and combines named layers into a bit mask.
 */
#include "engine/Layers.h"

#include <array>

namespace
{
// The named layers; the others are free and unnamed.
constexpr std::array<std::string_view, Layers::COUNT> NAMES = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
};
} // namespace

namespace Layers
{
int NameToLayer(std::string_view name)
{
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty())
    {
        return -1;
    }
    for (int i = 0; i < COUNT; ++i)
    {
        if (NAMES[static_cast<std::size_t>(i)] == name)
        {
            return i;
        }
    }
    return -1;
}

std::string_view LayerToName(int layer)
{
    return layer >= 0 && layer < COUNT ? NAMES[static_cast<std::size_t>(layer)] : std::string_view{};
}
} // namespace Layers

namespace LayerMask
{
std::uint32_t GetMask(std::initializer_list<std::string_view> names)
{
    std::uint32_t mask = NOTHING;
    for (std::string_view name : names)
    {
        // An unknown name arrives as -1 and adds 0; "Water" and "UI" give 16 | 32 = 48.
        mask |= Of(Layers::NameToLayer(name));
    }
    return mask;
}
} // namespace LayerMask
