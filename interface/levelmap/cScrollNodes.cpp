/*
 * Numbers the placeholders, turns a placeholder's number into a level node's label and keeps a
 * node's lock state. The first placeholder to wake without a number walks its whole parent and
 * numbers its siblings too, so those find their indexes set when they wake. The pooler later
 * passes both indexes to the node's Setup.
 */
#include "interface/levelmap/cScrollNodes.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <vector>

namespace
{
bool IsKnown(cScrollNodeBase::eState state)
{
    return state == cScrollNodeBase::eState::LOCKED || state == cScrollNodeBase::eState::UNLOCKING ||
           state == cScrollNodeBase::eState::UNLOCKED;
}
} // namespace

const char* cScrollNodeBase::TypeName(eType type)
{
    switch (type)
    {
    case eType::LEVEL:
        return "LEVEL";
    case eType::GATE:
        return "GATE";
    case eType::UNLOCKABLE:
        return "UNLOCKABLE";
    }
    // Reached only by values cast from outside the enum, so log messages still get a name.
    return "UNKNOWN";
}

void cScrollNodeBase::SetState(eState newState)
{
    if (newState == m_State)
    {
        Log::Warning("[cScrollNodeBase] SetState: Trying to set a state which is already active. ()");
        return;
    }
    if (!IsKnown(m_State))
    {
        Log::Error("[cScrollNodeBase] SetState: Unhandled previous state: {}!", static_cast<int>(m_State));
    }
    // Stored even when either state is unknown; the errors only report it.
    m_State = newState;
    if (!IsKnown(newState))
    {
        Log::Error("[cScrollNodeBase] SetState: Unhandled new state: {}!", static_cast<int>(newState));
    }
}

void cScrollLevelNode::Setup(int /*generalIndex*/, int typeIndex)
{
    m_nLevelIndex = typeIndex;
    // The index within the kind counts from 0 and the label from 1, so the third level shows "3"
    // however many gates lie before it.
    m_LevelNumberText = std::to_string(typeIndex + 1);
}

RectTransform* cScrollNodeHolder::m_RectTrans()
{
    if (m_RectTransformComponent == nullptr)
    {
        // Looked up once and kept; while none is found the result is null and the next call
        // searches again.
        m_RectTransformComponent = GetGameObject()->GetComponent<RectTransform>();
    }
    return m_RectTransformComponent;
}

void cScrollNodeHolder::Awake()
{
    m_RectTrans();
    // A placeholder added later still has -1 and so renumbers everything under the parent, itself
    // included.
    if (m_nGeneralIndex < 0)
    {
        AssignIndexes();
    }
}

void cScrollNodeHolder::AssignIndexes()
{
    GameObject* parent = GetGameObject()->Parent();
    if (parent == nullptr)
    {
        m_nGeneralIndex = 0;
        m_nTypeIndex = 0;
        return;
    }
    std::vector<cScrollNodeHolder*> holders;
    parent->GetComponentsInChildren(holders, true);
    std::array<int, cScrollNodeBase::TYPE_COUNT> perType{};
    int general = 0;
    for (cScrollNodeHolder* holder : holders)
    {
        const int type = static_cast<int>(holder->m_Type);
        holder->m_nGeneralIndex = general++;
        // Each kind has its own counter: LEVEL, GATE, LEVEL get general indexes 0, 1, 2 and type
        // indexes 0, 0, 1. An unknown kind gets 0, as it has no counter.
        holder->m_nTypeIndex = type >= 0 && type < cScrollNodeBase::TYPE_COUNT ? perType[type]++ : 0;
    }
}
