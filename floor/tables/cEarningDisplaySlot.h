#pragma once
// A table as the shop shows it: the table top, the served cake on it (which shrinks away while it
// is eaten), the effects of a placement, of the VIP customer and of a newly opened table, and the
// props shown while the table is on or off.
//
// Rules:
// - The table is drawn facing the camera, so its height on the screen is world y: the tap squash
//   works on the y scale of this visual (the table's own scale belongs to its slot).
// - Switching on shows the hidden active props and takes away the shown inactive ones (with their
//   exit animation when animated); switching off does the reverse. Nothing happens when the table
//   is already in that state.
// - The highlight (a glow behind the top) shows while the board has picked this table for the
//   dragged cake (its slot's m_bScaledUp), so the player sees where a release sends the cake.

#include "core/cGameplayConfiguration.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

#include <vector>

class cProp;
class cSlot;
class cTableEffect;

class cEarningDisplaySlot : public Component
{
public:
    SpriteRenderer* m_SpriteRenderer = nullptr; // the served cake
    SpriteRenderer* m_Highlight = nullptr;      // the glow of the table a dragged cake would go to
    cTableEffect* m_PlacementPFX = nullptr;
    cTableEffect* m_PremiumPFX = nullptr;
    cTableEffect* m_AddPFX = nullptr;
    std::vector<cProp*> m_ActiveProps;
    std::vector<cProp*> m_InactiveProps;
    Vec3 m_StartScale{1.0f, 1.0f, 1.0f};
    AnimationCurve m_SquidgeY;
    float m_fSquidgeTime = 0.0f;
    float m_fSquidgeTimer = -1.0f;
    bool m_bActive = true;
    // "_Consume" of the cake picture: 1 shows the whole cake, 0 nothing.
    float m_fConsume = 1.0f;
    // The cake picture's size at m_fConsume 1.
    Vec2 m_CakeSize{0.3f, 0.22f};

    // Squash curve source; none means the game manager's configuration (m_CakeSquidge).
    const cGameplayConfiguration* m_Configuration = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetActive(bool active, bool animate);
    // Shows a cake picture on the table, or clears it (none).
    void SetSprite(const Sprite* sprite);
    bool HasSprite() const { return m_SpriteRenderer != nullptr && m_SpriteRenderer->m_bHasSprite; }
    void OnPlacement();
    // The eaten share 0..1: the cake shrinks away.
    void SetConsumed(float amount);
    void PlayPremiumEffect(bool play);
    void Squidge();

private:
    void ApplyConsume();
    void UpdateHighlight();

    cSlot* m_Slot = nullptr; // the table this visual shows (its parent's slot)
};
