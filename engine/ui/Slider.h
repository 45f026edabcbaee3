#pragma once
// A slider: a value between a minimum and a maximum (optionally whole numbers only), shown by a
// fill rectangle and a handle whose anchors follow the value, and set by pressing and dragging
// along its axis while interactable. Every change of the value runs the value-changed listeners
// once; setting the value it already has runs nothing.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler
{
public:
    enum class eDirection
    {
        LEFT_TO_RIGHT,
        RIGHT_TO_LEFT,
        BOTTOM_TO_TOP,
        TOP_TO_BOTTOM,
    };

    eDirection m_Direction = eDirection::LEFT_TO_RIGHT;
    // The fill stretches from the start to the value; the handle sits at the value. Either may be
    // none. Their parents' rectangles are the track the pointer is measured against.
    RectTransform* m_FillRect = nullptr;
    RectTransform* m_HandleRect = nullptr;
    UIEvent<float> m_OnValueChanged;

    float MinValue() const { return m_fMinValue; }
    float MaxValue() const { return m_fMaxValue; }
    bool WholeNumbers() const { return m_bWholeNumbers; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);

    float Value() const { return m_fValue; }
    // Sets the value (clamped, rounded for whole numbers) and tells the listeners if it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // Moves the fill and handle to the value.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override;

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void UpdateFromPointer(const Vec2& screen);
    RectTransform* Track() const;
    bool IsReversed() const;
    int Axis() const;

    float m_fMinValue = 0.0f;
    float m_fMaxValue = 1.0f;
    bool m_bWholeNumbers = false;
    float m_fValue = 0.0f;
    Vec2 m_PressOffset; // where on the handle the press began, so the handle does not jump
};
