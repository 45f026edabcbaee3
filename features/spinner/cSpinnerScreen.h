#pragma once
// The prize-wheel page (Main.SpinnerScreen, page SPINNER_SCREEN): six slices, a spin bought with gems
// or a rewarded video, a weighted draw before the wheel turns, a wind-up and wind-down onto the drawn
// slice, half a second's pause, then the prize is paid, shown in the reward popup, and the game goes
// back to the title screen.
//
// Rules:
// - The prize is drawn when the spin is bought and paid once, when the wheel has stopped: the page
//   pays only from GIVING_THE_PRIZE, which a spin enters once, and forgets the drawn slice as it pays.
// - Video spins are limited to the wheel data's m_iSpinsPerRefresh per period; gem spins never are
//   and touch no counter. The period starts with the first video spin after the count was 0 and
//   ends at the record's _mISpinnerNextRefreshDate; both this page (when it opens and while it
//   waits) and the badge check end it (RefreshVideoSpins). A date further ahead than one period
//   (the clock was moved back after the spin) is brought back to one period from now, so moving the
//   clock never locks the video spins for longer, and never frees them twice.
// - The parts are found by name below the script's object when the page is created (the page file
//   names them): "SpinButtonsHolder", "VideoAdButton", "DisabledVideoAdButton", "CloseButton",
//   "GemButton", "GemPriceText", "WheelRotator" (its "RotatorMark" child is drawn on the rim at the
//   wheel's angle: the engine does not turn children), "PFXHolder", "VideosRemainingText", and
//   "Slice0" to "Slice5", each with "Text" and "Icon".

#include "core/utils/IAwake.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "features/spinner/cSpinnerData.h"

#include <array>
#include <span>

class GameObject;
class Image;
class Text;
class cSaveDataPlayer;

// One slice of the wheel: its text and icon, and the prize it shows.
class cSpinnerSliceUI
{
public:
    Text* m_Text = nullptr;
    Image* m_Icon = nullptr;
    const cSpinnerPrize* m_Prize = nullptr;

    // Keeps the prize, shows the icon only when the prize has one, and writes the slice's text.
    void SetupPrize(const cSpinnerPrize& prize);
};

class cSpinnerScreen : public Component, public IAwake
{
public:
    enum class eState
    {
        SETUP = 0,
        IDLE = 1,
        SPIN_BOUGHT = 2,
        SPINNING = 3,
        PRIZE_SELECTED = 4,
        PRIZE_SELECTED_WAIT = 5,
        GIVING_THE_PRIZE = 6,
        DONE = 7,
    };

    static constexpr int m_nSliceCount = 6;
    static constexpr float m_fSliceAngle = 60.0f;

    GameObject* m_SpinButtonsHolder = nullptr;
    GameObject* m_VideoAdButton = nullptr;
    GameObject* m_DisabledVideoAdButton = nullptr;
    GameObject* m_CloseButton = nullptr;
    GameObject* m_GemButton = nullptr;
    Text* m_GemPriceText = nullptr;
    GameObject* m_WheelRotator = nullptr;
    GameObject* m_RotatorMark = nullptr;
    GameObject* m_PFXHolder = nullptr;
    Text* m_VideosRemainingText = nullptr;

    cSpinnerData m_Data;
    std::array<cSpinnerSliceUI, m_nSliceCount> m_SliceList{};
    eState m_State = eState::SETUP;
    float m_fStateTimer = 0.0f;
    float m_fPrizeSelectedWaitTime = 0.5f;
    int m_nPrizeIndex = -1;
    float m_fWheelRotation = 0.0f;
    float m_fWheelTargetRotation = 0.0f;
    float m_fWheelStartOffsetRotation = 0.0f;
    float m_fSpeedMultiplier = 1.0f;
    // A slice of 0 or more replaces the weighted draw (the idle state clears it every frame).
    int m_nForcedIndex = -1;
    bool m_bIsVideoSpin = false;
    // The last prize paid, for the dump ("" before the first).
    std::string m_sLastPrize;

    // The wheel's angle after a spin from `start` onto `index` (clamped to 0..5): up to a whole turn,
    // then minRotations turns, then 60 degrees per slice.
    static float TargetRotation(float start, int minRotations, int index);
    // The slice whose running sum of weights first reaches r; slice 0 when none does.
    static int WeightedIndex(std::span<const float> weights, float r);
    // Ends a finished video-spin period (the count back to 0) and brings a date more than one period
    // ahead back to one period from now; true when the count was reset.
    static bool RefreshVideoSpins(cSaveDataPlayer& record, const DateTime& now, std::int32_t refreshDuration);
    // Video spins left in this period.
    int VideoSpinsLeft() const;
    // True while a rewarded video could pay for a spin: one is loaded and spins are left.
    bool CanWatchVideo() const;

    // SPINNER_BUY_SPIN: draws the gem price (the gem store opens when short) and spins.
    void OnGemButtonPressed();
    // A rewarded video of type SPINNER has paid: spins.
    void OnVideoAdWatchedSuccessfully();
    // The page has finished appearing: the close button shows.
    void OnTransitionedIn();

    void SetState(eState newState);
    void SetPrizeIndex(int index);
    int DetermineWeightedPrize() const;
    int DetermineRandomPrize() const;
    void GiveWonPrize();

    void OnAwake() override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindParts();
    void UpdateIdle();
    void UpdateSpinning(float deltaTime);
    void ShowRotation();
};
