/*
 * Connects the character to the engine and to its looks. Awake gathers the animator, mood and
 * request bubble, Update feeds frame time to Step, and animation events return by name to the
 * matching callbacks. Animator calls pass through small wrappers that do nothing, or return a
 * neutral value, when nothing can animate. Reactions check m_State first, so most outside calls
 * have no effect unless the customer is seated. Colour schemes are drawn at random, stored as
 * copies and pushed to the materials from there.
 */
#include "floor/customers/cCharacter.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "features/xp/cUnlockingManager.h"
#include "floor/board/cSlot.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/customers/cDestination.h"
#include "floor/requests/cMergeItemRequest.h"

#include <algorithm>
#include <cmath>

// The character as a component: its names, what it is and where, its start and frame, the
// animator it drives, its mood and its colours. The state machine is in cCharacterStates.cpp, the
// table events and requests in cCharacterRequests.cpp.

const int cCharacter::Walk = Animator::StringToHash("Walk");
// Hashed once so that AnimatorIn compares integers. The strings have to match the controller's
// state names exactly.
const int cCharacter::Walk_To_Stop = Animator::StringToHash("Walk_To_Stop");
const int cCharacter::Sit_BlendTree = Animator::StringToHash("Sit_BlendTree");
const int cCharacter::Sad_BlendTree = Animator::StringToHash("Sad_BlendTree");
const int cCharacter::ZombieEat_BlendTree = Animator::StringToHash("ZombieEat_BlendTree");

namespace
{
using eCharacterType = cCharacter::eType;
using eCharacterState = cCharacter::eState;

// Searched by value, so a new eType needs a row here, and a new eState one in the table below.
constexpr EnumName<eCharacterType> TYPE_NAMES[] = {
    {eCharacterType::CUSTOMER, "CUSTOMER"},
    {eCharacterType::PREMIUM, "PREMIUM"},
    {eCharacterType::WAITER_LEVEL_1, "WAITER_LEVEL_1"},
    {eCharacterType::WAITER_LEVEL_2, "WAITER_LEVEL_2"},
};
constexpr EnumName<eCharacterState> STATE_NAMES[] = {
    {eCharacterState::INACTIVE, "INACTIVE"},         {eCharacterState::WALKING_IN, "WALKING_IN"},
    {eCharacterState::SLOWING_DOWN, "SLOWING_DOWN"}, {eCharacterState::SITTING_DOWN, "SITTING_DOWN"},
    {eCharacterState::SITTING, "SITTING"},           {eCharacterState::EATING, "EATING"},
    {eCharacterState::GETTING_UP, "GETTING_UP"},     {eCharacterState::STANDING, "STANDING"},
    {eCharacterState::WORKING, "WORKING"},           {eCharacterState::TURNING_ROUND, "TURNING_ROUND"},
    {eCharacterState::WALKING_OUT, "WALKING_OUT"},
};
} // namespace

const char* cCharacter::TypeName(eType type)
{
    return EnumNames::Name(TYPE_NAMES, type);
}

const char* cCharacter::StateName(eState state)
{
    return EnumNames::Name(STATE_NAMES, state);
}

// ---- derived ----

bool cCharacter::CanLeave() const
{
    // The settled states: SITTING and EATING for customers, STANDING and WORKING for waiters. A
    // character walking, sitting down or already leaving is refused.
    return m_State == eState::SITTING || m_State == eState::EATING || m_State == eState::STANDING ||
           m_State == eState::WORKING;
}

cSlot* cCharacter::GetTable() const
{
    return m_Destination != nullptr ? m_Destination->m_Slot : nullptr;
}

bool cCharacter::HasMergeItem() const
{
    const cSlot* table = GetTable();
    // A character without a table counts as having no cake, so callers need no table check of
    // their own.
    return table != nullptr && table->GetCurrentMergeItem() != nullptr;
}

const cGameplayConfiguration& cCharacter::Configuration() const
{
    return cGameManager::ActiveConfiguration(m_Configuration);
}

// ---- engine ----

void cCharacter::Awake()
{
    GameObject* object = GetGameObject();
    // Has to come before the searches below, because the mood and request bubble may exist only in
    // this copy.
    if (m_BubblesTemplate != nullptr && m_ThumbHolder != nullptr)
    {
        m_BubblesTemplate->Instantiate(m_ThumbHolder);
    }
    m_Animator = object->GetComponent<Animator>();
    // A mood or request assigned beforehand is kept; the search only fills gaps, and both may stay
    // null.
    if (m_Mood == nullptr)
    {
        m_Mood = object->GetComponentInChildren<cMood>(true);
    }
    if (m_ItemRequest == nullptr)
    {
        m_ItemRequest = object->GetComponentInChildren<cMergeItemRequest>(true);
    }
    for (cCharacterMaterial& material : m_CharacterMaterials)
    {
        material.Setup();
    }
    for (cCharacterMaterial& material : m_CharacterSkinMaterials)
    {
        material.Setup();
    }
    // The handler captures this, so it must be removed before the character goes away; OnDestroy
    // does so with the same key.
    cUnlockingManager::OnUnlock.Add(
        this, 0, [this](cUnlockingManager::eUnlockType type) { OnUnlock(static_cast<std::int32_t>(type)); });
    m_bSubscribedToUnlock = true;
}

void cCharacter::OnDestroy()
{
    // The flag skips the removal when Awake never subscribed.
    if (m_bSubscribedToUnlock)
    {
        cUnlockingManager::OnUnlock.Remove(this, 0);
        m_bSubscribedToUnlock = false;
    }
}

void cCharacter::Update()
{
    Step(Time::DeltaTime());
}

void cCharacter::OnAnimationEvent(const AnimationEvent& event)
{
    // Names are compared exactly, including case, and an event with any other name is ignored.
    // Renaming an event in a clip therefore means changing it here too.
    if (event.m_sFunction == "OnGetUp")
    {
        OnGetUp();
    }
    else if (event.m_sFunction == "OnFinishedWorking")
    {
        OnFinishedWorking();
    }
    else if (event.m_sFunction == "OnTurnedAround")
    {
        OnTurnedAround();
    }
}

// ---- animator access (every call is harmless without an animator) ----

bool cCharacter::HasAnimation() const
{
    // Null is tested first because the other two checks use the pointer. A disabled animator
    // counts as no animation, even if it has a controller.
    return m_Animator != nullptr && m_Animator->HasController() && m_Animator->IsActiveAndEnabled();
}

bool cCharacter::AnimatorIn(int stateHash) const
{
    // False can mean another state or no animation at all. Code that waits for a state should also
    // check HasAnimation, or it could wait forever.
    if (!HasAnimation())
    {
        return false;
    }
    return m_Animator->GetCurrentAnimatorStateInfo().m_iNameHash == stateHash;
}

void cCharacter::SetTrigger(const char* name)
{
    // A trigger sent while nothing can animate is dropped, not kept for later.
    if (HasAnimation())
    {
        m_Animator->SetTrigger(name);
    }
}

void cCharacter::SetBool(const char* name, bool value)
{
    if (HasAnimation())
    {
        m_Animator->SetBool(name, value);
    }
}

void cCharacter::SetFloat(const char* name, float value)
{
    if (HasAnimation())
    {
        m_Animator->SetFloat(name, value);
    }
}

int cCharacter::GetInteger(const char* name) const
{
    // Zero is also what a parameter set to 0 gives, so callers cannot tell the two cases apart.
    return HasAnimation() ? m_Animator->GetInteger(name) : 0;
}

// ---- mood and reactions ----

void cCharacter::BoostMood()
{
    // The cake check means a seated customer still waiting for its order gets no boost.
    if ((m_State == eState::SITTING || m_State == eState::EATING) && m_Mood != nullptr && HasMergeItem())
    {
        m_Mood->BoostMood();
    }
}

void cCharacter::PlayConfused()
{
    if (m_State == eState::SITTING || m_State == eState::EATING)
    {
        SetTrigger("Confused");
    }
}

void cCharacter::OnMoodChanged(cMood::eMood mood)
{
    // Moods other than SAD and HAPPY, such as UNDECIDED and DECIDING, pass through without a
    // trigger.
    if (mood == cMood::eMood::SAD)
    {
        DrawSadTime();
        SetTrigger("Sad");
    }
    else if (mood == cMood::eMood::HAPPY)
    {
        SetTrigger("Happy");
    }
}

void cCharacter::OnUnlock(std::int32_t unlockType)
{
    if (unlockType != static_cast<std::int32_t>(cUnlockingManager::eUnlockType::LIKESYSTEM_UPGRADES))
    {
        return;
    }
    // Only an UNDECIDED mood is moved on, so a customer already deciding or decided is not started
    // over. Waiters, and customers not yet seated, are left unchanged here.
    if (IsCustomer() && m_Mood != nullptr && m_Mood->GetMood() == cMood::eMood::UNDECIDED &&
        (m_State == eState::SITTING || m_State == eState::EATING))
    {
        m_Mood->SetMood(cMood::eMood::DECIDING);
    }
}

void cCharacter::RefreshColours(bool newColour)
{
    // With the flag off, nothing is drawn or applied and the materials keep the colours they have.
    if (!m_RefreshColours)
    {
        return;
    }
    // False reapplies the stored schemes, for example to restore the same look; true draws new
    // ones. The old schemes are cleared first, so a failed draw leaves that scheme empty and its
    // materials untouched instead of bringing back the old choice.
    if (newColour)
    {
        m_SkinHairColourScheme.reset();
        m_ColourScheme.reset();
        if (const cCharacterManager* manager = Main::CharacterManager)
        {
            if (const cSkinHairColourScheme* scheme = manager->GetRandomSkinHairColourScheme())
            {
                m_SkinHairColourScheme = *scheme;
            }
            // The outfit depends on the character's type, while the skin and hair draw above does
            // not.
            if (const cCharacterColourScheme* scheme = manager->GetRandomColourScheme(m_Type))
            {
                m_ColourScheme = *scheme;
            }
        }
    }
    if (m_ColourScheme)
    {
        for (cCharacterMaterial& material : m_CharacterMaterials)
        {
            // The property numbers do not follow the order of the scheme's fields: the second
            // detail goes to _Color06 and the shoes to _Color04. Check the pairs when adding a
            // colour.
            material.SetColour("_Color01", ToColor(m_ColourScheme->m_TopColour));
            material.SetColour("_Color02", ToColor(m_ColourScheme->m_BottomColour));
            material.SetColour("_Color03", ToColor(m_ColourScheme->m_Detail01Colour));
            material.SetColour("_Color06", ToColor(m_ColourScheme->m_Detail02Colour));
            material.SetColour("_Color04", ToColor(m_ColourScheme->m_ShoesColour));
            material.SetColour("_Color07", ToColor(m_ColourScheme->m_EyesColour));
            // Hair comes from the other scheme. Without it, _Color05 is not set and the rest of
            // the outfit is still applied.
            if (m_SkinHairColourScheme)
            {
                material.SetColour("_Color05", ToColor(m_SkinHairColourScheme->m_HairColour));
            }
            // Applied once per material, after all its colours are set.
            material.Apply();
        }
    }
    // Independent of the outfit: skin materials are coloured even when no outfit was drawn. The
    // hair colour goes to both material lists, but reaches the outfit materials only when both
    // schemes exist.
    if (m_SkinHairColourScheme)
    {
        for (cCharacterMaterial& material : m_CharacterSkinMaterials)
        {
            material.SetColour("_MainColor", ToColor(m_SkinHairColourScheme->m_SkinColour));
            material.SetColour("_HairColour", ToColor(m_SkinHairColourScheme->m_HairColour));
            material.Apply();
        }
    }
}
