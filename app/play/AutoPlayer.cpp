/*
 * Plays the game by looking at its live state and turning the first move that applies into
 * touches. Play repeats PlayOneMove until its frames are used up, and PlayOneMove stops at the
 * first move that returns true. Taps, drags and waits are all built on RunFrame, which counts
 * frames and sorts credited coins; a move that called m_RunFrame directly would escape both. The
 * shop and tutorial helpers get callbacks into these same methods, and the frame count times the
 * frame time is the clock given to the shop and upgrade helpers.
 */
#include "app/play/AutoPlayer.h"

#include "app/play/BoardMoves.h"

#include "app/play/PlayMissions.h"
#include "app/play/PlayShop.h"
#include "app/play/PlayTutorial.h"
#include "app/play/PlayWheel.h"
#include "app/play/ScreenPoints.h"
#include "app/play/Touches.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "features/xp/cXPManager.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemBox.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace
{
constexpr int DRAG_STEPS = 6;
// Frames after a lift, so that the drop has been handled before the next look at the board.
constexpr double SETTLE_SECONDS = 0.1;
// How long the player rests when there is nothing to do.
constexpr double REST_SECONDS = 0.5;

cSlot* BoardSlot(int index)
{
    return Main::SlotManager != nullptr ? Main::SlotManager->GetSlot(index) : nullptr;
}

int BoardSlotCount()
{
    return Main::SlotManager != nullptr ? static_cast<int>(Main::SlotManager->m_Slots.size()) : 0;
}

// Every coin the game has credited so far (spending does not lower it); zero without a currency
// manager.
cCurrencyTier LifetimeCoins()
{
    const cCurrencyManager* currencies = Main::CurrencyManager;
    return currencies != nullptr ? currencies->GetTotalCurrency(cCurrencyManager::eCurrencies::COINS)
                                 : cCurrencyTier();
}

// The player's XP level as the XP manager plays it, or -1 before there is one.
int PlayerLevel()
{
    return Main::XPManager != nullptr && Main::SaveDataPlayer() != nullptr
               ? Main::XPManager->GetCurrentLevel()
               : -1;
}

// What the XP table pays for reaching the levels after `from` up to `to`.
cCurrencyTier LevelRewards(int from, int to)
{
    cCurrencyTier sum;
    // PlayerLevel's -1 must not be taken as a starting level, or the first frame with an XP
    // manager would count every level up to the current one as just reached.
    if (Main::XPManager == nullptr || from < 0)
    {
        return sum;
    }
    // Starts above `from`, whose reward was paid earlier: from 3 to 5 adds the rewards of levels 4
    // and 5, and equal levels add nothing. Levels without table data are passed over.
    for (int level = from + 1; level <= to; ++level)
    {
        if (const cXPLevel* data = Main::XPManager->GetLevelData(level))
        {
            sum = sum + data->m_Reward;
        }
    }
    return sum;
}
} // namespace

// A frame time of zero or less is replaced by a sixtieth of a second, because Play divides by it.
AutoPlayer::AutoPlayer(float frameSeconds, std::function<void()> runFrame)
    : m_fFrameSeconds(frameSeconds > 0.0f ? frameSeconds : 1.0f / 60.0f), m_RunFrame(std::move(runFrame))
{
}

int AutoPlayer::FramesFor(double seconds) const
{
    return Touches::FramesFor(seconds, m_fFrameSeconds);
}

// Compares the lifetime coins and the level on both sides of a single frame. This has to be done
// frame by frame: over a longer stretch, a level reward or a serving's pay could not be told from
// other coins.
void AutoPlayer::RunFrame()
{
    const cCurrencyTier coinsBefore = LifetimeCoins();
    const int levelBefore = PlayerLevel();
    m_RunFrame();
    ++m_iFramesRun;

    const cCurrencyTier coinsAfter = LifetimeCoins();
    // Leaves early unless the total grew, so the subtraction below gives a positive amount even if
    // the total was reset during the frame.
    if (!(coinsAfter > coinsBefore))
    {
        return;
    }
    const cCurrencyTier credited = coinsAfter - coinsBefore;
    // Capped at what was really credited, so the remainder cannot go negative. With 120 credited
    // and a reward of 100, the level gets 100 and 20 go to serving or other; with 80 credited, the
    // level gets all 80.
    const cCurrencyTier levelRewards = std::min(LevelRewards(levelBefore, PlayerLevel()), credited);
    m_Counts.m_CoinsFromLevelRewards = m_Counts.m_CoinsFromLevelRewards + levelRewards;
    cCurrencyTier& source = m_bServing ? m_Counts.m_CoinsFromServing : m_Counts.m_CoinsFromOther;
    source = source + (credited - levelRewards);
}

void AutoPlayer::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        RunFrame();
    }
}

void AutoPlayer::Tap(const Vec2& point)
{
    Touches::Tap([this] { Frames(1); }, point);
}

// The frame counts for the hold and the settling are worked out from the frame time, so both last
// about as long in game time at any frame rate. The settle frames are part of the drag.
void AutoPlayer::Drag(const Vec2& from, const Vec2& to)
{
    Touches::Drag([this] { Frames(1); }, from, to, DRAG_STEPS, FramesFor(Touches::HOLD_SECONDS),
                  FramesFor(SETTLE_SECONDS));
}

bool AutoPlayer::DragWhereShown(const std::optional<Vec2>& from, const std::optional<Vec2>& to)
{
    if (!from || !to || !ScreenPoints::OnScreen(*from) || !ScreenPoints::OnScreen(*to))
    {
        return false;
    }
    Drag(*from, *to);
    return true;
}

bool AutoPlayer::ClosePopup()
{
    cPopupManager* popups = Main::PopupManager;
    if (popups == nullptr || !popups->IsAnyPopupShown())
    {
        return false;
    }
    // Popups whose close button pays or settles something are closed with that button, waiting for
    // it to come in; the others as their close button would.
    using ePopup = cPopupManager::ePopup;
    using B = cButton::eButton;
    // Popups missing from this table are hidden directly further down.
    constexpr std::array<std::pair<ePopup, B>, 4> CLOSE_BUTTONS{{
        {ePopup::UPGRADE_UNLOCKED, B::UPGRADE_UNLOCKED_POPUP_EXIT},
        {ePopup::UPGRADE_CHANCE, B::UPGRADE_CHANCE_POPUP_EXIT},
        {ePopup::PURCHASE_SUCCESSFUL, B::PURCHASE_SUCCESSFUL_POPUP_EXIT},
        {ePopup::WELCOME_BACK, B::WELCOME_BACK_EXIT},
    }};
    for (const auto& [popup, button] : CLOSE_BUTTONS)
    {
        if (popups->m_CurrentPopup != popup)
        {
            continue;
        }
        // While the button is not visible, each call runs one frame and returns true, which keeps
        // the lower moves from touching the board behind the popup.
        if (const std::optional<Vec2> point = m_Buttons.VisibleButton(button))
        {
            m_iPopupWaitFrames = 0;
            Tap(*point);
            ++m_Counts.m_iPopupsClosed;
            Frames(1);
            return true;
        }
        // A button that never comes (a page without it) does not hold the player for ever.
        if (++m_iPopupWaitFrames < FramesFor(POPUP_BUTTON_WAIT_SECONDS))
        {
            Frames(1);
            return true;
        }
        // The wait is over, so this popup is hidden directly like those not in the table.
        break;
    }
    // Reset here as well as after a tap, so the next popup gets its full wait.
    m_iPopupWaitFrames = 0;
    popups->HidePopup(popups->m_CurrentPopup);
    ++m_Counts.m_iPopupsClosed;
    Frames(1);
    return true;
}

bool AutoPlayer::ContinueBanner()
{
    cUIManager* ui = Main::UIManager;
    if (ui == nullptr || !ui->IsPageActive(cPage::ePage::BANNER_SCREEN))
    {
        return false;
    }
    const std::optional<Vec2> button = m_Buttons.VisibleButton(cButton::eButton::BANNER_TAP_TO_CONTINUE);
    // Returning false while the button is not visible lets PlayOneMove go on to the other moves,
    // unlike the wait in ClosePopup.
    if (!button)
    {
        return false;
    }
    Tap(*button);
    ++m_Counts.m_iBannersContinued;
    return true;
}

bool AutoPlayer::OpenBox()
{
    for (int i = 0; i < BoardSlotCount(); ++i)
    {
        const cSlot* slot = BoardSlot(i);
        const cMergeItem* cake = slot != nullptr ? slot->GetCurrentMergeItem() : nullptr;
        // A box that is already opening is skipped, so it is not tapped and counted again on a
        // later move.
        if (cake == nullptr || cake->m_CakeBox == nullptr || !cake->m_CakeBox->IsBusy() ||
            cake->m_CakeBox->IsOpening())
        {
            continue;
        }
        if (const std::optional<Vec2> point = ScreenPoints::BoardSlot(i);
            point && ScreenPoints::OnScreen(*point))
        {
            Tap(*point);
            ++m_Counts.m_iBoxesOpened;
            return true;
        }
    }
    return false;
}

bool AutoPlayer::ServeCustomer()
{
    const std::optional<BoardMoves::sDrag> drag = BoardMoves::ServeDrag();
    if (!drag)
    {
        return false;
    }
    // Set around the whole drag, settle frames included, so that RunFrame books the coins paid on
    // the drop as serving. It must be cleared before any other move runs frames.
    m_bServing = true;
    Drag(drag->m_Start, drag->m_End);
    m_bServing = false;
    ++m_Counts.m_iServes;
    return true;
}

bool AutoPlayer::MergePair()
{
    const std::optional<BoardMoves::sDrag> drag = BoardMoves::MergeDrag();
    if (!drag)
    {
        return false;
    }
    Drag(drag->m_Start, drag->m_End);
    ++m_Counts.m_iMerges;
    return true;
}

bool AutoPlayer::BuyUpgrade()
{
    // Waiting counts as a move: it runs one frame and returns true, so the moves after this one in
    // PlayOneMove are held back too.
    if (m_Upgrades.IsWaitingForShop(static_cast<double>(m_iFramesRun) * m_fFrameSeconds))
    {
        Frames(1);
        return true;
    }
    const bool moved = m_Upgrades.BuyUpgrade([this](const Vec2& point) { Tap(point); }, m_Buttons,
                                             static_cast<double>(m_iFramesRun) * m_fFrameSeconds);
    // Copied even when nothing was bought, since the helper keeps the running count itself.
    m_Counts.m_iUpgradesBought = m_Upgrades.GetBought();
    return moved;
}

bool AutoPlayer::PlayOneMove()
{
    const PlayWheel::TapFn tap = [this](const Vec2& point) { Tap(point); };
    // The order of this chain is the order of preference, and || stops at the first true, so at
    // most one of these moves succeeds per call.
    return FollowTutorial() || ClosePopup() || ContinueBanner() ||
           PlayMissions::CollectFinished(tap, m_Buttons, m_Counts.m_iMissionsCollected) ||
           PlayWheel::PopBalloon(tap, m_Buttons, m_Counts.m_iBalloonsPopped) ||
           PlayWheel::SpinFreeWheel(tap, m_Buttons, m_Counts.m_iWheelSpins) || BuyUpgrade() ||
           BuyFromShop() || OpenBox() || ServeCustomer() || MergePair();
}

// The tiny amount taken off before rounding up absorbs float error in the frame time: 1 second at
// 0.04 gives about 25.0000006, which would otherwise become 26 frames and not 25.
void AutoPlayer::Play(double seconds)
{
    // Counted in frames of the driver's frame time, as `wait` is, so a paused clock cannot hold it.
    const long long end = m_iFramesRun + static_cast<long long>(std::ceil(seconds / m_fFrameSeconds - 1e-6));
    while (m_iFramesRun < end)
    {
        // A move that returns true must have run at least one frame, or this loop would never end.
        if (!PlayOneMove())
        {
            // The rest is cut to the frames left: at 60 frames a second with 10 to go, it runs 10
            // and not about 30.
            Frames(static_cast<int>(std::min<long long>(FramesFor(REST_SECONDS), end - m_iFramesRun)));
        }
    }
}

bool AutoPlayer::BuyFromShop()
{
    // Built on first use and kept, so its purchase count lasts between calls. The callbacks hold
    // `this` and a pointer to m_Buttons, so the player must not be copied or moved once this
    // exists.
    if (!m_Shop)
    {
        PlayShop::Hands hands;
        hands.m_Frames = [this](int frames) { Frames(frames); };
        hands.m_Tap = [this](const Vec2& point) { Tap(point); };
        hands.m_Drag = [this](const Vec2& from, const Vec2& to) { Drag(from, to); };
        hands.m_Now = [this] { return static_cast<double>(m_iFramesRun) * m_fFrameSeconds; };
        hands.m_fFrameSeconds = m_fFrameSeconds;
        hands.m_Buttons = &m_Buttons;
        m_Shop = std::make_shared<PlayShop>(std::move(hands));
    }
    const int before = m_Shop->CakesBought();
    // MakeRoom is only tried when no cake could be bought. The count is added as a difference,
    // because CakesBought covers the helper's whole life: 4 before and 5 after adds 1.
    const bool moved = m_Shop->BuyCake() || m_Shop->MakeRoom();
    m_Counts.m_iCakesBought += m_Shop->CakesBought() - before;
    return moved;
}

bool AutoPlayer::FollowTutorial()
{
    // Made once in the same way as the shop, and bound to this object by the same kind of
    // callbacks. TutorialsSeen reads its list of names from it later.
    if (!m_Tutorial)
    {
        PlayTutorial::Hands hands;
        hands.m_Frames = [this](int frames) { Frames(frames); };
        hands.m_Tap = [this](const Vec2& point) { Tap(point); };
        hands.m_Drag = [this](const Vec2& from, const Vec2& to) { Drag(from, to); };
        hands.m_Buttons = &m_Buttons;
        m_Tutorial = std::make_shared<PlayTutorial>(std::move(hands));
    }
    const bool moved = m_Tutorial->FollowStage();
    m_Counts.m_iTutorialMoves = m_Tutorial->Moves();
    return moved;
}

std::string AutoPlayer::TutorialsSeen() const
{
    std::string names;
    // Before the first move there is no tutorial helper, and the result is "none", the same as
    // when it has seen no tutorial.
    if (m_Tutorial)
    {
        for (const std::string& name : m_Tutorial->TutorialsSeen())
            names += (names.empty() ? "" : ", ") + name;
    }
    return names.empty() ? "none" : names;
}
