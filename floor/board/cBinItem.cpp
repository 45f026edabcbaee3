/*
 * Shows the bin at one of two sizes and reports where it is. It registers with the bin manager in
 * Start; the manager then sets its state, and Update turns that state into a scale each time it
 * runs.
 */
#include "floor/board/cBinItem.h"

#include "core/Main.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cBinManager.h"

namespace
{
constexpr EnumName<cBinItem::eState> STATE_NAMES[] = {
    {cBinItem::eState::IDLE, "IDLE"},
    {cBinItem::eState::HOVERING, "HOVERING"},
    {cBinItem::eState::REMOVAL, "REMOVAL"},
};
} // namespace

const char* cBinItem::StateName(eState state)
{
    return EnumNames::Name(STATE_NAMES, state);
}

Vec3 cBinItem::GetPosition() const
{
    if (const auto* rect = GetGameObject()->GetComponent<RectTransform>())
        return BoardSpace::ScreenToWorld(rect->ScreenRect().Center());
    return GetGameObject()->WorldPosition();
}

Vec2 cBinItem::GetSize() const
{
    // Without a RectTransform the size is zero, while GetPosition falls back to the object's world
    // position.
    if (const auto* rect = GetGameObject()->GetComponent<RectTransform>())
    {
        const Rect screen = rect->ScreenRect();
        return {screen.w, screen.h};
    }
    return {};
}

void cBinItem::Start()
{
    if (Main::BinManager != nullptr)
        Main::BinManager->RegisterBin(this);
}

void cBinItem::Update()
{
    // REMOVAL shares the resting scale with IDLE; only HOVERING enlarges.
    const Vec3& scale = m_State == eState::HOVERING ? m_ScaledUp : m_StartScale;
    // The interface scales in x and y only; depth keeps 1 so the element never collapses.
    GetGameObject()->GetTransform().m_LocalScale = {scale.x, scale.y, 1.0f};
}

void cBinItem::OnDestroy()
{
    // The comparison keeps a bin registered later from being dropped when this one goes.
    if (Main::BinManager != nullptr && Main::BinManager->m_Bin == this)
        Main::BinManager->DeRegisterBin();
}
