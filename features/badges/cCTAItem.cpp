/*
 * Turns page objects named after a badge type into badges and shows each badge's on/off and free
 * state. AddToPage walks the page's tree and fills in type, looks and animator; the badge then
 * registers with the badge manager, whose refresh calls SetActive. The manager keeps plain
 * pointers, so a badge must deregister before it is gone.
 */
#include "features/badges/cCTAItem.h"

#include "core/Main.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "interface/screens/ScreenParts.h"

#include <string_view>

namespace
{
using eCTAType = cCTAManager::eCTAType;

// UNUSED is left out on purpose of the lookup: an object named "CTA_UNUSED" is logged as unknown
// and gets no badge.
constexpr EnumName<eCTAType> TYPE_NAMES[] = {
    {eCTAType::CAKE_SHOP_BUTTON, "CAKE_SHOP_BUTTON"},
    {eCTAType::MISSION_BUTTON, "MISSION_BUTTON"},
    {eCTAType::DAILY_MISSION_TAB, "DAILY_MISSION_TAB"},
    {eCTAType::MISSION_TAB, "MISSION_TAB"},
    {eCTAType::SPINNER, "SPINNER"},
};

// Handles the object, then its children at any depth. An object that already has a badge is passed
// over but its children are still visited, so a second walk adds no duplicates.
void AddBelow(GameObject& object)
{
    const std::string_view name = object.Name();
    if (name.starts_with(cCTAItem::NAME_PREFIX) && object.GetComponent<cCTAItem>() == nullptr)
    {
        const auto type =
            EnumNames::Parse(TYPE_NAMES, name.substr(std::string_view(cCTAItem::NAME_PREFIX).size()));
        if (!type)
        {
            Log::Error("cCTAItem: no badge type is called '{}'", name);
        }
        else
        {
            auto* item = object.AddComponent<cCTAItem>();
            item->m_Type = *type;
            item->m_ContentHolder = ScreenParts::FindObject(object, "Content");
            item->m_FreeHolder = ScreenParts::FindObject(object, "Free");
            item->m_SpinnerAnimator = object.GetComponent<Animator>();
        }
    }
    for (const auto& child : object.Children())
    {
        AddBelow(*child);
    }
}
} // namespace

void cCTAItem::AddToPage(GameObject& pageObject)
{
    AddBelow(pageObject);
}

void cCTAItem::SetActive(bool active, bool free)
{
    if (m_SpinnerAnimator != nullptr && m_SpinnerAnimator->IsActiveAndEnabled())
    {
        // The opposite trigger is cleared first, so one left over from an earlier refresh cannot
        // compete with the new state.
        m_SpinnerAnimator->ResetTrigger(active ? "Idle" : "CTA");
        m_SpinnerAnimator->SetTrigger(active ? "CTA" : "Idle");
        return;
    }
    if (free && m_FreeHolder == nullptr)
    {
        return;
    }
    // At most one look is on: a free state switches Content off whatever active says, a normal
    // state switches Free off.
    ScreenParts::SetActive(m_ContentHolder, free ? false : active);
    ScreenParts::SetActive(m_FreeHolder, free ? active : false);
}

bool cCTAItem::IsShown() const
{
    return (m_ContentHolder != nullptr && m_ContentHolder->ActiveSelf()) ||
           (m_FreeHolder != nullptr && m_FreeHolder->ActiveSelf());
}

void cCTAItem::OnAwake()
{
    if (Main::CTAManager != nullptr)
    {
        Main::CTAManager->RegisterCTAItem(this);
    }
}

void cCTAItem::Start()
{
    OnAwake(); // a badge made before the manager registers on its first frame (once: the list is a set)
}

void cCTAItem::OnDestroy()
{
    if (Main::CTAManager != nullptr)
    {
        Main::CTAManager->DeRegisterCTAItem(this);
    }
}
