#pragma once
// The frame-rate text counter (cFPS) and the label-and-value rows of the developer pages. None of
// them affects play.

#include "engine/Component.h"
#include "engine/Math.h"

#include <string_view>

class Text;

// The named colours of the developer rows.
namespace DebugColours
{
inline constexpr Color YELLOW{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};
} // namespace DebugColours

class cFPS : public Component
{
public:
    float updateInterval = 0.5f;
    Text* m_FPSText = nullptr;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;

    // The colour of a rate: red below 10, yellow from 10 to below 30, green from 30 up.
    static Color ColourFor(float fps);

    void Update() override;
    // One frame of dt seconds; the first frame shows at once (timeleft starts at 0).
    void Step(float dt);
    void UpdateFPS(float fps);
};

class cDebugFPSScreenItem : public Component
{
public:
    Text* m_Label = nullptr;
    Text* m_Value = nullptr;

    void SetLabel(std::string_view text);
    void SetValue(std::string_view text);
    void SetValue(int value);
    void SetValue(int value, int of);
    void CheckRules(bool success);
    void CheckRules(float current, float required);
    void SetRed() { Paint(DebugColours::RED); }
    void SetYellow() { Paint(DebugColours::YELLOW); }
    void SetGreen() { Paint(DebugColours::GREEN); }

private:
    void Paint(const Color& colour);
};

class cDebugFPSScreenTitle : public Component
{
public:
    Text* m_Text = nullptr;

    // Takes the first text among its children.
    void Awake() override;
    void SetText(std::string_view text);
};

// An empty component of the HUD's developer layer.
class cHUDFPS : public Component
{
};
