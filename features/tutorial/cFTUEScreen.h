#pragma once
// The tutorial overlay (Main.FTUEScreen): the finger a tutorial stage points with, by finger type
// (0 is none); HideFinger takes it away.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"

#include <cstdint>

class cFTUEScreen : public Component
{
public:
    void SetFinger(std::int32_t fingerType) { m_FingerType = fingerType; }
    void HideFinger() { m_FingerType = 0; }
    std::int32_t FingerType() const { return m_FingerType; }
    bool IsFingerActive() const { return m_FingerType != 0; }

    void Awake() override { Main::FTUEScreen = this; }
    void OnDestroy() override
    {
        if (Main::FTUEScreen == this)
        {
            Main::FTUEScreen = nullptr;
        }
    }

private:
    std::int32_t m_FingerType = 0;
};
