#pragma once
// A person on the shop floor: an ordinary customer, the VIP customer, or the waiter in one of two
// looks. A character walks its route from the street to its place (a seat at a table, or a bar
// point), sits down or stands, and runs a state machine driven by its own frame step, by its
// animator's events and by its table:
//   INACTIVE -> WALKING_IN -> SLOWING_DOWN -> SITTING_DOWN -> SITTING <-> EATING -> GETTING_UP
//            -> WALKING_OUT -> INACTIVE                                                (customers)
//   INACTIVE -> WALKING_IN -> SLOWING_DOWN -> STANDING <-> WORKING -> TURNING_ROUND
//            -> WALKING_OUT -> INACTIVE                                                (waiters)
// A customer asks for one cake tier in its request bubble, eats a cake of that tier for the tier's
// time to earn once the player puts it on its table, gives the cake back to the board, then asks
// again (up to m_MaxRequests - 1 more times) or gets up; a HAPPY customer drops its likes on the
// floor as it gets up.
//
// Rules:
// - Characters are made once per template and reused; they are switched off, never destroyed.
// - Without a mood or a request bubble the character skips the mood, likes and request steps;
//   without a table the table calls are skipped; without an animator the steps that wait for an
//   animation end (sitting down, getting up, a fidget, turning round) finish at once.
// - A customer sitting down at a table that already holds a cake eats it for that cake's own time.
// - A customer who gets up while its request is still open withdraws the request from the request
//   chooser, so it no longer counts as asked for.
// - Only open requests are kept at quit (SaveItemRequest); a fulfilled one is not asked again.
//
// The implementation is one file per concern: cCharacter.cpp (the component, its animator, mood and
// colours), cCharacterStates.cpp (the state machine) and cCharacterRequests.cpp (table events and
// requests).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/anim/AnimationEvent.h"
#include "floor/customers/cCharacterColours.h"
#include "floor/customers/cCharacterLikes.h"
#include "floor/customers/cCharacterMaterial.h"
#include "floor/customers/cCharacterUnlock.h"
#include "floor/customers/cMood.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Animator;
class cDestination;
class cMergeItem;
class cMergeItemRequest;
class cRoute;
class cSlot;
class cGameplayConfiguration;
class GameObject;
struct Prefab;

class cCharacter : public Component, public IAnimationEventReceiver
{
public:
    enum class eType : std::int32_t
    {
        CUSTOMER = 0,
        PREMIUM = 1,
        WAITER_LEVEL_1 = 2,
        WAITER_LEVEL_2 = 3,
    };
    static const char* TypeName(eType type);

    enum class eState : std::int32_t
    {
        INACTIVE = 0,
        WALKING_IN = 1,
        SLOWING_DOWN = 2,
        SITTING_DOWN = 3,
        SITTING = 4,
        EATING = 5,
        GETTING_UP = 6,
        STANDING = 7,
        WORKING = 8,
        TURNING_ROUND = 9,
        WALKING_OUT = 10,
    };
    static const char* StateName(eState state);

    // Walking speed while fast-forwarding (skipped intro, or the street outside the door).
    static constexpr float FAST_FORWARD_FACTOR = 30.0f;
    // Height of a character walking in out of sight (under the floor).
    static constexpr float HIDDEN_HEIGHT = -10.0f;

    eType m_Type = eType::CUSTOMER;
    GameObject* m_ThumbHolder = nullptr;
    // Request bubble and mood object, copied under m_ThumbHolder when created.
    const Prefab* m_BubblesTemplate = nullptr;
    float m_WalkingSpeed = 0.25f;
    float m_SlowDown = 0.6f;
    float m_SlowDownDistance = 0.04f;
    float m_MinSpeed = 0.05f;
    // A leaving customer disappears once its depth (z) is at or below this.
    float m_ExitPosition = -2.0f;
    // The fast-forward band: x at or above m_AccelerateStart with z at or below m_AccelerateEnd.
    float m_AccelerateStart = 0.0f;
    float m_AccelerateEnd = 0.0f;
    std::array<float, 2> m_SadIdleTime{3.0f, 4.0f};
    bool m_RefreshColours = true;
    std::optional<cCharacterUnlock> m_Unlock;
    cCharacterLikes m_Likes;
    std::vector<cCharacterMaterial> m_CharacterMaterials;
    std::vector<cCharacterMaterial> m_CharacterSkinMaterials;
    Animator* m_Animator = nullptr;
    cDestination* m_Destination = nullptr;
    const cRoute* m_Spline = nullptr;
    cMood* m_Mood = nullptr;
    cMergeItemRequest* m_ItemRequest = nullptr;
    eState m_State = eState::INACTIVE;
    float m_fDistance = 0.0f;
    float m_fCurrentSpeed = 0.0f;
    float m_fBlend = 0.0f;
    float m_fTimer = 0.0f;
    float m_fEatTime = 0.0f;
    float m_fStandTime = 0.0f;
    float m_fSadTime = 0.0f;
    float m_fZombieEatTimer = 0.0f;
    float m_fZombieEatTime = 0.0f;
    std::int32_t m_RequestQueue = 0;
    std::int32_t m_CurrentLikes = 0;
    float m_IdleTime = 0.0f;
    bool m_bSkippingIntro = false;
    bool m_bMaxTierRequest = false;
    // Copies of the drawn schemes (the colour tables may be replaced while the character lives).
    std::optional<cCharacterColourScheme> m_ColourScheme;
    std::optional<cSkinHairColourScheme> m_SkinHairColourScheme;

    // Animator state names the character waits on (one layer, so the names stand alone).
    static const int Walk;
    static const int Walk_To_Stop;
    static const int Sit_BlendTree;
    static const int Sad_BlendTree;
    static const int ZombieEat_BlendTree;

    // Tuning for requests, likes and taps; none means the game manager's configuration (or the
    // code defaults). Tests hand their own.
    const cGameplayConfiguration* m_Configuration = nullptr;

    // ---- derived ----
    bool IsSpecial() const { return m_Unlock.has_value(); }
    bool IsWaiter() const { return m_Type == eType::WAITER_LEVEL_1 || m_Type == eType::WAITER_LEVEL_2; }
    bool IsPremium() const { return m_Type == eType::PREMIUM; }
    bool IsCustomer() const { return !IsWaiter(); }
    bool CanLeave() const;
    bool IsLeaving() const { return m_State == eState::GETTING_UP || m_State == eState::WALKING_OUT; }
    // The table of its place, or none (waiters, or a seat without table).
    cSlot* GetTable() const;
    // Its table holds a cake.
    bool HasMergeItem() const;

    // ---- engine ----
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnAnimationEvent(const AnimationEvent& event) override;

    // ---- life ----
    // Called by its place: walks in along the place's route.
    void Spawn(cDestination& destination, bool skipIntro);
    void SetState(eState state);
    eState GetState() const { return m_State; }
    // Starts leaving from SITTING, EATING, STANDING or WORKING (customers get up, waiters turn
    // round); false in any other state.
    bool Leave();
    // One frame of the state machine (Update calls it with the frame time).
    void Step(float deltaTime);

    // ---- table events (through the seat) ----
    void OnItemPlaced(cMergeItem* cake);
    void OnItemRemoved();
    void OnItemTapped();
    void OnItemRequestFulfilled();

    // ---- requests ----
    void GenerateRequest();
    bool RequestNextItem();
    void ShowItemRequest(std::int32_t tier, std::int32_t positionIndex);
    bool IsRequestingItemLevel(std::int32_t tier) const;
    // The open request's tier, or -1.
    std::int32_t GetRequestingItemLevel() const;
    // At quit: an open request is kept in the player record for the next run.
    void SaveItemRequest() const;
    void HideLargeRequest(const cMergeItemRequest* ignore);

    // ---- mood and reactions ----
    void BoostMood();
    void PlayConfused();
    void OnMoodChanged(cMood::eMood mood);
    // From the unlocking manager: likes unlocking while it sits gives an undecided mood a start.
    void OnUnlock(std::int32_t unlockType);
    void RefreshColours(bool newColour);

    // ---- animation callbacks ----
    void OnGetUp();
    void OnFinishedWorking();
    void OnTurnedAround();

private:
    const cGameplayConfiguration& Configuration() const;
    void UpdateTransform();
    void OnSitDown();
    void UpdateSitting(float deltaTime);
    void UpdateMood(float deltaTime);
    bool AnimatorIn(int stateHash) const;
    bool HasAnimation() const;
    void SetTrigger(const char* name);
    void SetBool(const char* name, bool value);
    void SetFloat(const char* name, float value);
    int GetInteger(const char* name) const;
    void DrawSadTime();
    void ReportServingAchievements() const;

    bool m_bSubscribedToUnlock = false;
};
