#pragma once
// A number shown on screen that glides to each new value instead of jumping: after an optional
// delay it eases from the value shown when the change came to the new one over the smooth time.
// The owner calls Tick once a frame.

#include <functional>

class cSmoothValue
{
public:
    // Starts idle, showing value.
    cSmoothValue(float value, float smoothTime);

    // Starts a glide to the new value (nothing when it is the value already aimed at).
    void SetValue(float value);
    // Advances by this frame's scaled time.
    void Tick();
    // Advances by the given seconds.
    void Tick(float deltaTime);
    // The value shown now.
    float GetValue() const { return mf_DynamicValue; }
    // The value aimed at.
    float GetActualValue() const { return m_fActualValue; }
    // How far the glide has come, 0 to 1; 1 when idle.
    float GetProgress() const;
    bool IsBusy() const { return !m_bIsIdle; }
    bool IsDone() const { return m_bIsIdle; }
    // Jumps to the value aimed at and goes idle.
    void Skip();

    // Seconds a change waits before the glide starts (0 unless set).
    void SetDelay(float seconds) { m_fSetDelay = seconds; }
    // The easing of the glide: progress 0..1 to blend 0..1 (ease-in-out unless set).
    void SetCurve(std::function<float(float)> curve);

    // The default easing: ease-in-out from (0, 0) to (1, 1) with flat ends.
    static float EaseInOut(float t);

private:
    float m_fActualValue;
    float mf_DynamicValue;
    float m_fFromValue;
    float m_fSetDelay = 0.0f;
    float m_fDelayTimer = 0.0f;
    float m_fSmoothTime;
    float m_fSmoothTimeTimer = 0.0f;
    bool m_bIsIdle = true;
    std::function<float(float)> m_SmoothingCurve = &cSmoothValue::EaseInOut;
};
