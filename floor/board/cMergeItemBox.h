#pragma once
// The box a new cake arrives in. A box is on (m_bBusy) from Activate until its opening animation
// has ended (OnDisappearFinished); a cake without a box ends at once. Tapping a closed box opens it;
// a tap while it is already opening does nothing more (the opening is counted once).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SpriteRenderer.h"

#include <cstdint>
#include <vector>

class Animator;
class GameObject;
class Image;
class cMergeItem;

class cMergeItemBox : public Component
{
public:
    enum class eBoxType : std::int32_t
    {
        NONE = -1, // no box
        STANDARD = 0,
        SHOP_BOUGHT = 1,
        MYSTERY = 2,
        COUNT = 3,
    };
    // The enumerator name ("MYSTERY"), or "?" outside the table.
    static const char* BoxTypeName(eBoxType type);

    // One picture pair per box kind.
    struct cBoxInfo
    {
        Sprite m_BoxTop;
        Sprite m_BoxSides;
    };

    Animator* m_Animator = nullptr; // trigger "Open"; off while no box is shown
    Image* m_CakeImage = nullptr;
    Image* m_BoxTop = nullptr;
    Image* m_BoxSides = nullptr;
    GameObject* m_BoxObject = nullptr;
    std::vector<cBoxInfo> m_BoxInfos; // indexed by eBoxType; exactly COUNT entries after Awake
    GameObject* m_ArrivalPFX = nullptr;
    GameObject* m_OpenPFX = nullptr;
    cMergeItem* m_MergeItem = nullptr;
    std::int32_t m_iCurrentCakeLevel = 0;
    eBoxType m_BoxType = eBoxType::NONE;
    bool m_bBusy = false;
    // The box has been tapped and its opening animation runs.
    bool m_bOpening = false;
    // Length of the opening when no animator drives it (seconds); its end calls OnDisappearFinished.
    float m_fOpenTime = 0.35f;
    float m_fOpenTimer = 0.0f;
    Vec2 m_LidStart; // the lid's resting place

    // Shows a box of that kind around a cake of that level; NONE ends at once.
    void Activate(eBoxType boxType, std::int32_t cakeLevel);
    // Opens the box (a tap on a closed box).
    void OnTap();
    // The end of the opening: ResetBox, then cEventManager::OnNewCakeAvailable(level).
    void OnDisappearFinished();
    // Animator off, box object off, not busy, cake picture reset, the cake's ResetPosition.
    void ResetBox();
    bool IsBusy() const { return m_bBusy; }
    bool IsOpening() const { return m_bOpening; }
    void TriggerOpenPFX();
    void TriggerArrivalPFX();

    void Awake() override;
    void Update() override;
};
