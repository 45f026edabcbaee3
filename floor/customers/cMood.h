#pragma once
// A customer's mood: whether it leaves likes. It rises while the customer's table holds a cake,
// falls while the customer waits without one, jumps on taps, and settles into happy or sad by the
// configured thresholds (cGameplayConfiguration: m_HappyRate, m_SadRate, m_HappyThreshold,
// m_SadThreshold, m_HappyTapBonus). Only a customer that gets up HAPPY drops likes.
//
// Rules:
// - A new mood (the customer sits down, or likes unlock while it sits) starts at value 1.
// - DECIDING becomes HAPPY only while the customer is EATING; it becomes SAD at the sad threshold.
//   Once decided, the mood flips between HAPPY and SAD on the happy threshold alone.
// - UNDECIDED never changes by itself (the likes feature is still locked).
// - The value stays within -1..1.
// The mood object sits in the customer's bubble object and shows its state as a small icon.

#include "engine/Component.h"

#include <cstdint>

class Animator;
class SpriteRenderer;
class cCharacter;
class cGameplayConfiguration;

class cMood : public Component
{
public:
    enum class eMood : std::int32_t
    {
        UNDECIDED = 0,
        DECIDING = 1,
        HAPPY = 2,
        SAD = 3,
    };
    static const char* MoodName(eMood mood);

    float m_HappyShowTime = 1.0f;
    Animator* m_Animator = nullptr;
    cCharacter* m_Character = nullptr;
    eMood m_Mood = eMood::UNDECIDED;
    float m_fMoodValue = 0.0f;
    float m_fTimer = 0.0f;
    // The icon that shows the decided mood (our stand-in for the mood object's animation).
    SpriteRenderer* m_Icon = nullptr;

    // Tuning read by the rates and thresholds; none means the game manager's configuration (or
    // the code defaults when there is no game manager). Tests hand their own.
    const cGameplayConfiguration* m_Configuration = nullptr;

    void Awake() override;

    void SetMood(eMood mood);
    eMood GetMood() const { return m_Mood; }
    // One frame of mood while the customer sits, eats or gets up.
    void UpdateMood(float deltaTime);
    void DecideMood();
    void BoostMood();
    // The customer gets up: back to UNDECIDED without telling the character.
    void End() { m_Mood = eMood::UNDECIDED; }
    // The character is spawned: the mood object is hidden.
    void Hide();

    // Called from the mood object's animations (none of them changes play).
    void OnHappyAppeared();
    void OnHappyDisappeared() {}
    void OnSadAppeared() {}
    void OnSadDisappeared() {}

private:
    const cGameplayConfiguration& Configuration() const;
    void RefreshIcon();
};
