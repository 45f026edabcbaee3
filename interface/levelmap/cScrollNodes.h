#pragma once
// The level map's nodes and placeholders. Hand-placed placeholders (cScrollNodeHolder) mark where a
// node of each kind belongs; the pooler (cScrollNodePooler) puts a pooled node of that kind on the
// placeholders near the visible window. A node is filled through Setup before it is switched on.

#include "engine/Component.h"

#include <cstdint>
#include <string>

class RectTransform;

class cScrollNodeBase : public Component
{
public:
    enum class eType : std::int32_t
    {
        LEVEL = 0,
        GATE = 1,
        UNLOCKABLE = 2,
    };
    static constexpr int TYPE_COUNT = 3;

    enum class eState : std::int32_t
    {
        LOCKED = 0,
        UNLOCKING = 1,
        UNLOCKED = 2,
    };

    eType m_Type = eType::LEVEL;
    eState m_State = eState::LOCKED;

    // Changes the state; the state it already has is a warning and changes nothing.
    virtual void SetState(eState newState);
    // Fills the node for its placeholder.
    virtual void Setup(int /*generalIndex*/, int /*typeIndex*/) {}

    static const char* TypeName(eType type);
};

class cScrollLevelNode : public cScrollNodeBase
{
public:
    int m_nLevelIndex = -1;
    std::string m_LevelNumberText;

    int m_nLevelNumber() const { return m_nLevelIndex + 1; }
    void Setup(int generalIndex, int typeIndex) override;
};

// A placeholder: where a node of its kind goes. The first placeholder made under a parent numbers
// every placeholder under that parent, in hierarchy order.
class cScrollNodeHolder : public Component
{
public:
    cScrollNodeBase::eType m_Type = cScrollNodeBase::eType::LEVEL;
    int m_nGeneralIndex = -1;
    int m_nTypeIndex = -1;

    RectTransform* m_RectTrans();
    void Awake() override;
    // Numbers every placeholder under this one's parent, active or not.
    void AssignIndexes();

private:
    RectTransform* m_RectTransformComponent = nullptr;
};
