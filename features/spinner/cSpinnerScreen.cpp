/*
 * Runs the prize wheel from the purchase of a spin to the payment. The prize is drawn when the
 * spin is bought, and the turning only leads the wheel to the slice already chosen. A gem purchase
 * or a watched video moves m_State from IDLE to SPIN_BOUGHT, and SetState goes straight on to
 * SPINNING. Update then turns the wheel, waits, and has the prize paid, after which DONE lasts
 * until OnEnable returns to IDLE. The save record holds the video spins used and the end of their
 * period, so that limit outlives the page.
 */
#include "features/spinner/cSpinnerScreen.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/boosts/cBoostsManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/adverts/AdFrameworkInterface.h"
#include "services/analytics/cAnalyticsManager.h"

#include <algorithm>
#include <string_view>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace
{
using eSpinnerPrize = cSpinnerPrize::eSpinnerPrize;
using eSound = cAudioManager::eSound;
using ScreenParts::FindIfMissing;

// The radius, in canvas units, at which the rotator's mark circles the wheel's centre.
constexpr float MARK_RADIUS = 330.0f;

void PlaySound(eSound sound)
{
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(sound);
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Slices

void cSpinnerSliceUI::SetupPrize(const cSpinnerPrize& prize)
{
    // The slice keeps the address of the record, which lives in m_Data.m_PrizeList. Reloading or
    // resizing that list afterwards would leave the slices pointing at dead records until they are
    // set up again.
    m_Prize = &prize;
    ScreenParts::SetActive(m_Icon, prize.HasIcon());
    if (m_Icon != nullptr && prize.HasIcon())
    {
        m_Icon->m_Color = prize.GetIcon().m_Color;
    }
    ScreenParts::SetText(m_Text, prize.GetWheelString());
}

// ---------------------------------------------------------------------------------------------
// Rules

float cSpinnerScreen::TargetRotation(float start, int minRotations, int index)
{
    // The index is forced into the wheel's range, so a wrong one still gives an angle on a real
    // slice.
    const int slice = std::clamp(index, 0, m_nSliceCount - 1);
    // A start of 0 is already a whole turn. Subtracting it from 360 would add one more turn than
    // asked for.
    const float toWholeTurn = start > 0.0f ? 360.0f - start : 0.0f;
    // The slice's angle counts from a whole turn, not from the start. With a slice angle of 60, a
    // start of 120, 3 turns and slice 4 this gives 120 + 240 + 1080 + 240 = 1680, which is 240
    // within its turn.
    return start + toWholeTurn + static_cast<float>(minRotations) * 360.0f +
           static_cast<float>(slice) * m_fSliceAngle;
}

// Walks the running sum of the weights until it reaches r, so a slice's share of the range is its
// weight. Weights of 10, 30 and 60 have the sums 10, 40 and 100, and an r of 35 picks index 1.
int cSpinnerScreen::WeightedIndex(std::span<const float> weights, float r)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        sum += weights[i];
        if (sum >= r)
        {
            return static_cast<int>(i);
        }
    }
    // Reached when there are no weights or r lies above their sum. The caller still gets a number
    // it can use as an index.
    return 0;
}

bool cSpinnerScreen::RefreshVideoSpins(cSaveDataPlayer& record, const DateTime& now,
                                       std::int32_t refreshDuration)
{
    // With no video spin used there is no running period, so the stored date means nothing and is
    // left alone.
    if (record.m_iSpinnerSpinsSinceLastRefresh <= 0)
    {
        return false;
    }
    const DateTime next = DateTime::FromBinary(record._mISpinnerNextRefreshDate);
    if (now >= next)
    {
        // Returning the count to 0 also ends the period. The next one starts with the next video
        // spin, not at this moment.
        record.m_iSpinnerSpinsSinceLastRefresh = 0;
        return true;
    }
    // The clock went back after the period began: the period ends one period from now at the latest.
    const DateTime latest = now.AddSeconds(std::max(refreshDuration, 0));
    // With a period of 21600 seconds, an end at 16:00 seen when the clock says 08:00 is brought
    // forward to 14:00. Without this, setting the clock back would lengthen the wait by the same
    // amount.
    if (next > latest)
    {
        Log::Warning("cSpinnerScreen: the video-spin period ended past one period ahead; it now ends {}",
                     latest.ToIsoString());
        record._mISpinnerNextRefreshDate = latest.ToBinary();
    }
    return false;
}

int cSpinnerScreen::VideoSpinsLeft() const
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    const int used = record != nullptr ? record->m_iSpinnerSpinsSinceLastRefresh : 0;
    // Without a save record every spin of the period counts as left. The lower bound of 0 covers a
    // record that has used more spins than the data now allows.
    return std::max(m_Data.m_iSpinsPerRefresh - used, 0);
}

bool cSpinnerScreen::CanWatchVideo() const
{
    return AdFrameworkInterface::HasRewardedVideoCache() && VideoSpinsLeft() > 0;
}

// ---------------------------------------------------------------------------------------------
// Buying a spin

void cSpinnerScreen::OnGemButtonPressed()
{
    // Tested before any gems are drawn, so a second press during a spin costs nothing.
    if (m_State != eState::IDLE)
    {
        Log::Info("cSpinnerScreen.OnGemButtonPressed: the wheel is not waiting for a spin");
        return;
    }
    const int cost = m_Data.m_nGemCostPerSpin;
    if (Main::Gems == nullptr)
    {
        Log::Warning("cSpinnerScreen.OnGemButtonPressed: no gems account");
        return;
    }
    // The gems are taken before the state changes: a failed draw leaves the wheel idle, and no
    // spin starts unpaid.
    if (!Main::Gems->Draw(cost, "Buy spinner spin", true))
    {
        return; // short: the gem store opens
    }
    // This call returns with the prize drawn and the wheel already in SPINNING. The statistics and
    // analytics below only record the purchase.
    SetState(eState::SPIN_BOUGHT);
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(cSaveDataStats::eStats::SPINNER_GEM_PURCHASE, 1, true);
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SINK,
                                       cAnalyticsManager::eCustomResourceItemType::SPINNER, "SpinnerCost",
                                       cost, cAnalyticsManager::eCustomResourceCurrency::GEMS);
    }
}

void cSpinnerScreen::OnVideoAdWatchedSuccessfully()
{
    if (m_State != eState::IDLE)
    {
        Log::Info("cSpinnerScreen.OnVideoAdWatchedSuccessfully: the wheel is not waiting for a spin");
        return;
    }
    // The limit is tested again when the video ends, not only when the button is shown, so the
    // count cannot pass the period's limit.
    if (VideoSpinsLeft() <= 0)
    {
        Log::Warning("cSpinnerScreen.OnVideoAdWatchedSuccessfully: no video spin is left in this period");
        return;
    }
    // Has to be set before SetState, which reads it while handling SPIN_BOUGHT to decide whether
    // the spin counts against the video limit.
    m_bIsVideoSpin = true;
    SetState(eState::SPIN_BOUGHT);
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(cSaveDataStats::eStats::SPINNER_VIDEO_WATCHED, 1, true);
    }
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SINK,
                                       cAnalyticsManager::eCustomResourceItemType::SPINNER, "SpinnerCost", 1,
                                       cAnalyticsManager::eCustomResourceCurrency::ADS);
    }
}

void cSpinnerScreen::OnTransitionedIn()
{
    // A spin can be bought while the page is still sliding in, and the close button must then stay
    // hidden.
    ScreenParts::SetActive(m_CloseButton, m_State == eState::IDLE);
}

// ---------------------------------------------------------------------------------------------
// States

void cSpinnerScreen::SetState(eState newState)
{
    // Asking for the present state does nothing, so a state's entry steps run once per change.
    // OnEnable has to get round this to enter IDLE again.
    if (newState == m_State)
    {
        return;
    }
    // Stored before the switch because some cases call SetState themselves. The nested call must
    // compare with the new state, and its result must not be overwritten afterwards.
    m_State = newState;
    switch (newState)
    {
    case eState::IDLE:
        ScreenParts::SetActive(m_SpinButtonsHolder, true);
        ScreenParts::SetActive(m_PFXHolder, false);
        // Cleared only here, since GiveWonPrize still needs to know at the end of the spin how it
        // was bought.
        m_bIsVideoSpin = false;
        break;
    case eState::SPIN_BOUGHT:
    {
        ScreenParts::SetActive(m_SpinButtonsHolder, false);
        ScreenParts::SetActive(m_CloseButton, false);
        m_fSpeedMultiplier = m_Data.m_fMinSpinSpeedMultiplier;
        // The angle is reduced to a single turn below: a wheel left at 1680 degrees starts the
        // next spin from 240, so the angle does not grow from spin to spin.
        const float present =
            m_WheelRotator != nullptr ? m_WheelRotator->GetTransform().m_LocalEulerAngles.z : 0.0f;
        // The rotator keeps the last prize's angle: the next spin starts from that slice.
        m_fWheelStartOffsetRotation = std::fmod(present, 360.0f);
        m_fWheelRotation = m_fWheelStartOffsetRotation;
        // Must follow the start angle, from which SetPrizeIndex works out the target. A forced
        // index of 0 or more replaces the weighted draw.
        SetPrizeIndex(m_nForcedIndex >= 0 ? m_nForcedIndex : DetermineWeightedPrize());
        if (m_bIsVideoSpin)
        {
            if (cSaveDataPlayer* record = Main::SaveDataPlayer())
            {
                // The first video spin of a period sets when it ends, and later ones leave that
                // date alone. The test has to come before the count is raised.
                if (record->m_iSpinnerSpinsSinceLastRefresh == 0)
                {
                    record->_mISpinnerNextRefreshDate =
                        Clock::Now().AddSeconds(m_Data.m_nRefreshDuration).ToBinary();
                }
                ++record->m_iSpinnerSpinsSinceLastRefresh;
                ++record->m_iSpinnerTotalSpins;
            }
        }
        SetState(eState::SPINNING);
        break;
    }
    case eState::SPINNING:
        PlaySound(eSound::SPINNER_SPINNING);
        break;
    case eState::PRIZE_SELECTED:
        if (Main::AudioManager != nullptr)
        {
            // Stops the sound that SPINNING began, before the wait and the win sound.
            Main::AudioManager->StopSound(eSound::SPINNER_SPINNING, false);
        }
        ScreenParts::SetActive(m_PFXHolder, true);
        SetState(eState::PRIZE_SELECTED_WAIT);
        break;
    case eState::PRIZE_SELECTED_WAIT:
        // Update counts this down and moves on to the payment when it reaches 0.
        m_fStateTimer = m_fPrizeSelectedWaitTime;
        break;
    case eState::GIVING_THE_PRIZE:
        // The prize is paid before the game is sent to the title screen. DONE then keeps Update
        // from doing anything more until the page is opened again.
        GiveWonPrize();
        if (Main::GameManager != nullptr)
        {
            Main::GameManager->BottomBarButtonPressed(cGameManager::eState::TITLE_SCREEN);
        }
        SetState(eState::DONE);
        break;
    case eState::SETUP:
    case eState::DONE:
        break;
    }
}

void cSpinnerScreen::SetPrizeIndex(int index)
{
    // Index and target angle are set together so that the slice the wheel stops on is the one
    // GiveWonPrize pays.
    m_nPrizeIndex = std::clamp(index, 0, m_nSliceCount - 1);
    m_fWheelTargetRotation =
        TargetRotation(m_fWheelStartOffsetRotation, m_Data.m_fMinSpinRotations, m_nPrizeIndex);
}

int cSpinnerScreen::DetermineWeightedPrize() const
{
    std::array<float, m_nSliceCount> weights{};
    float total = 0.0f;
    for (int i = 0; i < m_nSliceCount; ++i)
    {
        const cSpinnerPrize* prize = m_SliceList[i].m_Prize;
        // A slice without a prize gets weight 0 but keeps its place, so the index drawn is still
        // the slice's number. A negative weight counts as 0, as it would make the running sum
        // fall.
        weights[i] = prize != nullptr ? std::max(prize->m_fWeight, 0.0f) : 0.0f;
        total += weights[i];
    }
    return WeightedIndex(weights, Random::Shared().Range(0.0f, total));
}

int cSpinnerScreen::DetermineRandomPrize() const
{
    // Draws a slice number without looking at the weights.
    return Random::Shared().Range(0, m_nSliceCount);
}

void cSpinnerScreen::GiveWonPrize()
{
    // The index is -1 once a prize has been paid, so a second call ends here with a logged error
    // and pays nothing.
    if (m_nPrizeIndex < 0 || m_nPrizeIndex >= m_nSliceCount || m_SliceList[m_nPrizeIndex].m_Prize == nullptr)
    {
        Log::Error("cSpinnerScreen.GiveWonPrize: no prize was drawn");
        return;
    }
    // Taken before the index is cleared on the next line. The record belongs to m_Data, so the
    // reference stays good to the end of the method.
    const cSpinnerPrize& prize = *m_SliceList[m_nPrizeIndex].m_Prize;
    m_nPrizeIndex = -1; // paid once
    const char* type = cSpinnerPrize::TypeName(prize.m_eSpinnerPrizeType);
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    const cGameplayConfiguration& configuration = cGameManager::ActiveConfiguration();
    // The default covers the two incomes and the time warp. The text is also compared further down
    // to choose the analytics currency, so a changed name must be changed there too.
    const char* currency = "BOOSTS";
    switch (prize.m_eSpinnerPrizeType)
    {
    case eSpinnerPrize::INCOME_5X_60_SEC:
        if (record != nullptr)
        {
            record->AddSuperBonusIncomeTime(prize.m_nDuration);
        }
        break;
    case eSpinnerPrize::GEMS_20:
    case eSpinnerPrize::GEMS_50:
        currency = "GEMS";
        if (Main::Gems != nullptr)
        {
            Main::Gems->DepositReward(prize.m_nPrizeValue, "Spinner reward");
        }
        break;
    case eSpinnerPrize::TIME_WARP_24_HOURS:
        if (Main::BoostsManager != nullptr)
        {
            Main::BoostsManager->GiveEarningForTime(prize.m_nDuration);
        }
        else
        {
            Log::Warning("cSpinnerScreen.GiveWonPrize: no boosts manager to pay {} seconds of income",
                         prize.m_nDuration);
        }
        break;
    case eSpinnerPrize::MYSTERY_BOXES_4:
        currency = "MYSTERY_BOXES";
        if (Main::MergeItemsManager != nullptr)
        {
            for (int box = 0; box < prize.m_nPrizeValue; ++box)
            {
                Main::MergeItemsManager->GiveMysteryBox();
            }
        }
        break;
    case eSpinnerPrize::INCOME_2X_5_MINUTES:
        if (record != nullptr)
        {
            // Unlike the super bonus above, the ordinary bonus also hands over the configured time
            // increases.
            record->AddBonusIncomeTime(prize.m_nDuration, configuration.m_BonusIncomeTimeIncreases);
        }
        break;
    default:
        currency = "GEMS";
        Log::Error("Unhandled prize won type in spinner!");
        break;
    }
    m_sLastPrize = type;
    Log::Info("cSpinnerScreen: won {} ({} {}, {} s), a {} spin", type, prize.m_nPrizeValue, currency,
              prize.m_nDuration, m_bIsVideoSpin ? "video" : "gem");
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        // Wrapped in string_view so that the characters are compared. Comparing the bare pointers
        // would test addresses.
        const auto kind = std::string_view(currency) == "GEMS"
                              ? cAnalyticsManager::eCustomResourceCurrency::GEMS
                          : std::string_view(currency) == "MYSTERY_BOXES"
                              ? cAnalyticsManager::eCustomResourceCurrency::MYSTERY_BOXES
                              : cAnalyticsManager::eCustomResourceCurrency::BOOSTS;
        analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SOURCE,
                                       cAnalyticsManager::eCustomResourceItemType::SPINNER, type,
                                       prize.m_nPrizeValue, kind);
        analytics->SpinnerReward(m_bIsVideoSpin, type); // a free spin is a video spin
    }
    PlaySound(eSound::SPINNER_WIN);
    if (Main::PurchaseSuccessfulScreen != nullptr)
    {
        Main::PurchaseSuccessfulScreen->Show(prize);
    }
}

// ---------------------------------------------------------------------------------------------
// Life

void cSpinnerScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    FindIfMissing(m_SpinButtonsHolder, root, "SpinButtonsHolder");
    FindIfMissing(m_VideoAdButton, root, "VideoAdButton");
    FindIfMissing(m_DisabledVideoAdButton, root, "DisabledVideoAdButton");
    FindIfMissing(m_CloseButton, root, "CloseButton");
    FindIfMissing(m_GemButton, root, "GemButton");
    FindIfMissing(m_GemPriceText, root, "GemPriceText");
    FindIfMissing(m_WheelRotator, root, "WheelRotator");
    FindIfMissing(m_RotatorMark, root, "RotatorMark");
    FindIfMissing(m_PFXHolder, root, "PFXHolder");
    FindIfMissing(m_VideosRemainingText, root, "VideosRemainingText");
    // The names "Text" and "Icon" repeat in every slice, so they are searched below that slice's
    // own object and not below the page.
    for (int i = 0; i < m_nSliceCount; ++i)
    {
        if (GameObject* slice = ScreenParts::FindObject(root, fmt::format("Slice{}", i)))
        {
            FindIfMissing(m_SliceList[i].m_Text, *slice, "Text");
            FindIfMissing(m_SliceList[i].m_Icon, *slice, "Icon");
        }
    }
}

void cSpinnerScreen::OnAwake()
{
    Main::SpinnerScreen = this;
    // The parts come first because SetupPrize and ShowRotation write into them. The result of Load
    // is not needed: it logs its own problems, and the page goes on with the values it has.
    FindParts();
    m_Data.Load();
    m_State = eState::SETUP;
    // With too few prizes no slice gets one, and GiveWonPrize refuses to pay a slice without a
    // prize. Prizes beyond the slice count are not shown.
    if (m_Data.m_PrizeList.size() < static_cast<std::size_t>(m_nSliceCount))
    {
        Log::Error("cSpinnerScreen: the wheel needs {} prizes and has {}", m_nSliceCount,
                   m_Data.m_PrizeList.size());
        return;
    }
    for (int i = 0; i < m_nSliceCount; ++i)
    {
        m_SliceList[i].SetupPrize(m_Data.m_PrizeList[i]);
    }
    ShowRotation();
}

void cSpinnerScreen::Awake()
{
    Main::SpinnerScreen = this;
}

void cSpinnerScreen::OnEnable()
{
    ScreenParts::SetActive(m_CloseButton, false);
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        // Run before IDLE is entered, so a period that ended while the page was closed gives its
        // spins back at once.
        RefreshVideoSpins(*record, Clock::Now(), m_Data.m_nRefreshDuration);
    }
    // Assigned directly so that SetState sees a change. If the page was closed while IDLE, the
    // call below would otherwise return early and skip the entry steps.
    m_State = eState::DONE; // entered afresh on every opening
    SetState(eState::IDLE);
}

void cSpinnerScreen::OnDestroy()
{
    if (Main::SpinnerScreen == this)
    {
        Main::SpinnerScreen = nullptr;
    }
}

void cSpinnerScreen::Update()
{
    // Only these three states take time. The others either pass on within SetState or wait for a
    // call from outside.
    switch (m_State)
    {
    case eState::IDLE:
        UpdateIdle();
        break;
    case eState::SPINNING:
        UpdateSpinning(Time::DeltaTime());
        break;
    case eState::PRIZE_SELECTED_WAIT:
        m_fStateTimer -= Time::DeltaTime();
        if (m_fStateTimer <= 0.0f)
        {
            SetState(eState::GIVING_THE_PRIZE);
        }
        break;
    default:
        break;
    }
}

void cSpinnerScreen::UpdateIdle()
{
    // Cleared on every idle frame, so a forced slice counts only if it is set after the last idle
    // update and before the spin is bought.
    m_nForcedIndex = -1;
    if (cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        // Repeated while idle so that a period ending with the page open frees its spins without a
        // reopening.
        RefreshVideoSpins(*record, Clock::Now(), m_Data.m_nRefreshDuration);
    }
    const bool video = CanWatchVideo();
    ScreenParts::SetActive(m_VideoAdButton, video);
    ScreenParts::SetActive(m_DisabledVideoAdButton, !video);
    ScreenParts::SetText(m_GemPriceText, fmt::format("{}", m_Data.m_nGemCostPerSpin));
    ScreenParts::SetText(m_VideosRemainingText,
                         fmt::format("{}/{}", VideoSpinsLeft(), m_Data.m_iSpinsPerRefresh));
}

void cSpinnerScreen::UpdateSpinning(float deltaTime)
{
    const float target = m_fWheelTargetRotation;
    float factor = 1.0f;
    // Speed depends on the angle, not on the time spent. Wind-down is tested first and wins where
    // the two ranges overlap. With a target of 1680 and a range of 360 it starts at 1320, and at
    // 1500 t is 0.5.
    if (m_Data.m_fWheelWindDownRange > 0.0f && target <= m_fWheelRotation + m_Data.m_fWheelWindDownRange)
    {
        const float t =
            (m_fWheelRotation - (target - m_Data.m_fWheelWindDownRange)) / m_Data.m_fWheelWindDownRange;
        factor = m_Data.m_WheelWindDownCurve.Evaluate(std::clamp(t, 0.0f, 1.0f));
    }
    else if (m_Data.m_fWheelWindUpRange > 0.0f &&
             m_fWheelRotation - m_fWheelStartOffsetRotation < m_Data.m_fWheelWindUpRange)
    {
        // Progress is measured from the spin's own start: from 240 with a range of 180, an angle
        // of 330 gives 0.5.
        const float t = (m_fWheelRotation - m_fWheelStartOffsetRotation) / m_Data.m_fWheelWindUpRange;
        factor = m_Data.m_WheelWindUpCurve.Evaluate(std::clamp(t, 0.0f, 1.0f));
    }
    // The wind-down curve ends at 0, which would leave the wheel creeping short of its slice. With
    // a speed of 720 and a minimum factor of 0.1 it never turns slower than 72 degrees per second.
    m_fSpeedMultiplier = std::max(factor, m_Data.m_fMinSpinSpeedMultiplier);
    // A speed of 0 or less would never arrive: the wheel then turns at its slowest factor of 1 degree/s.
    const float speed = std::max(m_Data.m_fWheelSpinSpeed * m_fSpeedMultiplier, 1.0f);
    m_fWheelRotation += speed * deltaTime;
    // A frame can carry the wheel past its target. From 1679, 72 degrees per second over 0.05 s
    // gives 1682.6, which is set back to 1680 so that the wheel stops exactly on the slice.
    if (m_fWheelRotation >= target)
    {
        m_fWheelRotation = target;
        // The final angle is written before the state changes, as this branch returns and nothing
        // else would draw it.
        ShowRotation();
        SetState(eState::PRIZE_SELECTED);
        return;
    }
    ShowRotation();
}

void cSpinnerScreen::ShowRotation()
{
    if (m_WheelRotator != nullptr)
    {
        // The rotator's angle is also the wheel's memory: SPIN_BOUGHT reads it back as the start
        // of the next spin.
        m_WheelRotator->GetTransform().m_LocalEulerAngles = {0.0f, 0.0f, m_fWheelRotation};
    }
    if (m_RotatorMark != nullptr)
    {
        if (auto* rect = m_RotatorMark->GetComponent<RectTransform>())
        {
            // Clockwise from the top, in canvas units (y up).
            const float radians = m_fWheelRotation * std::numbers::pi_v<float> / 180.0f;
            // Sine for x and cosine for y put angle 0 at the top: 0 degrees gives (0, 330) and 90
            // degrees gives (330, 0), on the right.
            rect->m_AnchoredPosition = {MARK_RADIUS * std::sin(radians), MARK_RADIUS * std::cos(radians)};
        }
    }
}
