#pragma once
// The decor clock: turns its hands with the device's local time. The hour hand turns 30 degrees an
// hour and half a degree a minute, the minute hand 6 degrees a minute, both clockwise seen from the
// front (negative angles about the hand's Y axis); the hands are touched only when an angle changed.

#include "engine/Component.h"

class GameObject;

class cClock : public Component
{
public:
    GameObject* m_Hour = nullptr;
    GameObject* m_Minute = nullptr;
    float m_fCurrentHour = 0.0f;   // degrees last applied
    float m_fCurrentMinute = 0.0f; // degrees last applied

    // The angles of the hands at that time of day.
    static float HourAngle(int hour, int minute)
    {
        return -(30.0f * static_cast<float>(hour) + 0.5f * static_cast<float>(minute));
    }
    static float MinuteAngle(int minute) { return -6.0f * static_cast<float>(minute); }

    // Applies the angles of that time of day (the frame step passes the local time).
    void SetTime(int hour, int minute);

    void Update() override;
};
