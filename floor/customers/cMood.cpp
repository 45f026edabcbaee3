/*
 * Keeps a customer's mood as a number from -1 to 1 and turns it into one of four moods. UpdateMood
 * shifts the number depending on whether the customer has an item, and BoostMood adds a bonus.
 * Both end in DecideMood, which compares the number with the configured thresholds and switches
 * through SetMood, and that updates the icon and tells the character.
 */
#include "floor/customers/cMood.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/anim/Animator.h"
#include "floor/customers/cCharacter.h"

#include <algorithm>

namespace
{
constexpr EnumName<cMood::eMood> MOOD_NAMES[] = {
    {cMood::eMood::UNDECIDED, "UNDECIDED"},
    {cMood::eMood::DECIDING, "DECIDING"},
    {cMood::eMood::HAPPY, "HAPPY"},
    {cMood::eMood::SAD, "SAD"},
};
} // namespace

const char* cMood::MoodName(eMood mood)
{
    return EnumNames::Name(MOOD_NAMES, mood, "UNDECIDED");
}

void cMood::Awake()
{
    m_Animator = GetGameObject()->GetComponent<Animator>();
    // Links that are already set are kept; only empty ones are looked up.
    if (m_Character == nullptr)
    {
        m_Character = GetGameObject()->GetComponentInParent<cCharacter>();
    }
    if (m_Icon == nullptr)
    {
        m_Icon = GetGameObject()->GetComponentInChildren<SpriteRenderer>(true);
    }
    RefreshIcon();
}

const cGameplayConfiguration& cMood::Configuration() const
{
    return cGameManager::ActiveConfiguration(m_Configuration);
}

void cMood::SetMood(eMood mood)
{
    if (mood == eMood::UNDECIDED || mood == eMood::DECIDING)
    {
        // Starts at the top, so a new customer has the full range to lose while it waits.
        m_fMoodValue = 1.0f;
        // Off and on again: the mood animation restarts, and a mood hidden at spawn shows again.
        GetGameObject()->SetActive(false);
        GetGameObject()->SetActive(true);
    }
    else if (mood == eMood::HAPPY)
    {
        m_fTimer = 0.0f;
    }
    // Stored before the icon is refreshed, which reads it, and before the character hears of the
    // change.
    m_Mood = mood;
    RefreshIcon();
    if (m_Character != nullptr)
    {
        m_Character->OnMoodChanged(mood);
    }
}

void cMood::UpdateMood(float deltaTime)
{
    const cGameplayConfiguration& config = Configuration();
    const bool served = m_Character != nullptr && m_Character->HasMergeItem();
    if (served)
    {
        m_fMoodValue = std::min(m_fMoodValue + config.m_HappyRate * deltaTime, 1.0f);
    }
    else
    {
        // The rate is added, so m_SadRate must be negative for the mood to sink.
        m_fMoodValue = std::max(m_fMoodValue + config.m_SadRate * deltaTime, -1.0f);
    }
    DecideMood();
}

void cMood::DecideMood()
{
    const cGameplayConfiguration& config = Configuration();
    switch (m_Mood)
    {
    case eMood::DECIDING:
    {
        const bool eating = m_Character != nullptr && m_Character->GetState() == cCharacter::eState::EATING;
        // The value starts at 1, so without the eating test a customer would turn happy before it
        // had been served.
        if (eating && m_fMoodValue >= config.m_HappyThreshold)
        {
            SetMood(eMood::HAPPY);
        }
        else if (m_fMoodValue <= config.m_SadThreshold)
        {
            SetMood(eMood::SAD);
        }
        break;
    }
    case eMood::HAPPY:
        // HAPPY and SAD switch on the same threshold: at 0.5, a value of 0.49 turns sad and 0.5
        // turns happy again. m_SadThreshold matters only while DECIDING.
        if (m_fMoodValue < config.m_HappyThreshold)
        {
            SetMood(eMood::SAD);
        }
        break;
    case eMood::SAD:
        if (m_fMoodValue >= config.m_HappyThreshold)
        {
            SetMood(eMood::HAPPY);
        }
        break;
    // Left only through a call to SetMood from elsewhere, whatever the value does.
    case eMood::UNDECIDED:
        break;
    }
}

void cMood::BoostMood()
{
    m_fMoodValue = std::min(m_fMoodValue + Configuration().m_HappyTapBonus, 1.0f);
    // Decides at once, so the boost can change the mood without waiting for the next update.
    DecideMood();
}

void cMood::Hide()
{
    GetGameObject()->SetActive(false);
}

void cMood::OnHappyAppeared()
{
    // The mood may have changed before the animation reports back.
    if (m_Mood == eMood::HAPPY)
    {
        m_fTimer = m_HappyShowTime;
    }
}

void cMood::RefreshIcon()
{
    if (m_Icon == nullptr)
    {
        return;
    }
    // Only a decided mood shows: a heart for happy, a frown for sad.
    m_Icon->m_bHasSprite = m_Mood == eMood::HAPPY || m_Mood == eMood::SAD;
    // The other two moods need no look of their own, as their sprite is switched off.
    if (m_Mood == eMood::HAPPY)
    {
        m_Icon->m_Sprite.m_Color = {0.95f, 0.35f, 0.5f, 1.0f};
        m_Icon->m_Sprite.m_sLabel = "\u2665";
    }
    else if (m_Mood == eMood::SAD)
    {
        m_Icon->m_Sprite.m_Color = {0.45f, 0.55f, 0.75f, 1.0f};
        m_Icon->m_Sprite.m_sLabel = "\u2639";
    }
}
