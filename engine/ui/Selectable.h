#pragma once
// The base of elements the player presses (buttons, sliders). It knows whether it can be used now
// (its own flag and every canvas group above it) and tints its target graphic for the state it is
// in: normal, pressed (held down with the finger still over it) or disabled. The tint is applied
// in the end-of-frame step, so a state change shows in the frame it happens.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

class CanvasGroup;
class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler
{
public:
    static constexpr std::uint8_t LOOKUP_KIND = LOOKUP_SELECTABLE;
    using LookupKindClass = Selectable;

    enum class eState
    {
        NORMAL,
        HIGHLIGHTED,
        PRESSED,
        DISABLED,
    };

    enum class eTransition
    {
        NONE,
        COLOR_TINT,
    };

    struct ColorBlock
    {
        Color m_Normal{1.0f, 1.0f, 1.0f, 1.0f};
        Color m_Highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        Color m_Pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color m_Disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    eTransition m_Transition = eTransition::COLOR_TINT;
    ColorBlock m_Colors;

    bool Interactable() const { return m_bInteractable; }
    void SetInteractable(bool interactable) { m_bInteractable = interactable; }
    // Its own flag and the canvas groups above it allow use.
    bool IsInteractable() const;

    // The graphic that is tinted (the first graphic on this object unless set).
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { m_TargetGraphic = graphic; }

    eState CurrentState() const;
    bool IsPressed() const { return m_bPointerDown && m_bPointerInside; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // Applies the tint for the current state now.
    void ApplyTint();

private:
    bool m_bInteractable = true;
    bool m_bPointerDown = false;
    bool m_bPointerInside = false;
    Graphic* m_TargetGraphic = nullptr;
    // The state, given whether it can be used now.
    eState StateFor(bool interactable) const;
    // The canvas groups at and above it and its own first graphic, looked for again only when the
    // hierarchy changes (an object moved, made or freed, a component added or taken off): the tint
    // is applied every frame, and walking the parents for groups each time was most of its cost.
    void FindAround() const;
    void FindAroundNow(long long version) const;
    mutable long long m_iFoundVersion = -1;
    mutable std::vector<const CanvasGroup*> m_GroupsAbove;
    mutable Graphic* m_OwnGraphic = nullptr;
};
