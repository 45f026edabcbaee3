#pragma once
// What the quality switches ask of a drawn object on low-end levels: a cheaper shader and no
// shadows. The floor's renderer components implement it; objects without one are left alone.

#include <string>

class IQualityRenderer
{
public:
    virtual ~IQualityRenderer() = default;
    // Replaces the shader of the object's shared material (every object sharing it changes too).
    virtual void SwapSharedShader(const std::string& shader) = 0;
    // Stops or restores casting and receiving shadows.
    virtual void SetShadows(bool enabled) = 0;
};
