#pragma once
// One attention badge, on the button or tab it marks. A page's object named "CTA_<type>" (for
// example "CTA_SPINNER") gets one when its page is created (AddToPage); its children "Content" (the
// normal look) and "Free" (the free offer's look) are the looks, each optional.
//
// Rules:
// - Registers with the badge manager when its page is created, deregisters when destroyed.
// - A wheel animator that is active and enabled takes the badge's state alone (trigger "CTA" or
//   "Idle"); otherwise the looks show it.

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "features/badges/cCTAManager.h"

class Animator;
class GameObject;

class cCTAItem : public Component, public IAwake
{
public:
    static constexpr const char* NAME_PREFIX = "CTA_";

    cCTAManager::eCTAType m_Type = cCTAManager::eCTAType::UNUSED;
    GameObject* m_ContentHolder = nullptr;
    GameObject* m_FreeHolder = nullptr;
    Animator* m_SpinnerAnimator = nullptr;

    // Shows the badge's state.
    void SetActive(bool active, bool free);
    // Whether the badge shows now (either look).
    bool IsShown() const;

    // Gives every object named "CTA_<type>" at or below the page object its badge.
    static void AddToPage(GameObject& pageObject);

    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;
};
