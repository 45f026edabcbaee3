/*
 * Plays the prize wheel and the balloon page one tap per call, choosing the tap afresh from the
 * game state, the page and the visible buttons. Nothing is remembered between calls except the
 * caller's counters, so a function must be called again and again to carry a visit from entering
 * through acting to leaving. A false result means no tap was made.
 */
#include "app/play/PlayWheel.h"

#include "app/play/ScreenPoints.h"
#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "engine/GameObject.h"
#include "features/spinner/cBalloonController.h"
#include "features/spinner/cSpinnerScreen.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cTitleScreen.h"

#include <optional>

namespace PlayWheel
{
namespace
{
using B = cButton::eButton;
using eState = cGameManager::eState;

bool InState(eState state)
{
    return Main::GameManager != nullptr && Main::GameManager->m_State == state;
}

// Taps the visible button of that id; false when none shows.
bool TapButton(const TapFn& tap, ScreenPoints::ButtonFinder& buttons, B id)
{
    const std::optional<Vec2> point = buttons.VisibleButton(id);
    if (!point)
    {
        return false;
    }
    tap(*point);
    return true;
}

// A missing UI manager or page gives false, the same as a page that is inactive or in transition.
bool PageShown(cPage::ePage page)
{
    const cUIManager* ui = Main::UIManager;
    const cPage* shown = ui != nullptr ? ui->TryGetPage(page) : nullptr;
    return shown != nullptr && shown->IsPageActive() && !shown->IsInTransition();
}
} // namespace

bool SpinFreeWheel(const TapFn& tap, ScreenPoints::ButtonFinder& buttons, int& spins)
{
    const cSpinnerScreen* wheel = Main::SpinnerScreen;
    if (wheel == nullptr)
    {
        return false;
    }
    if (InState(eState::SPINNER_SCREEN))
    {
        if (wheel->m_State != cSpinnerScreen::eState::IDLE || !PageShown(cPage::ePage::SPINNER_SCREEN))
        {
            return false; // spinning, or the page still moves
        }
        if (wheel->CanWatchVideo() && TapButton(tap, buttons, B::SPINNER_WATCH_AD))
        {
            ++spins;
            return true;
        }
        // Also reached when a video is available but its button is covered or absent, so the visit
        // ends rather than stalls.
        return TapButton(tap, buttons, B::SPINNER_LEAVE);
    }
    // Entering needs a video as well: without that check the page would be opened and, with
    // nothing to spin, left again, over and over.
    const bool onTitle = Main::GameManager != nullptr && Main::GameManager->IsOnTitleScreen();
    return onTitle && wheel->CanWatchVideo() && TapButton(tap, buttons, B::SPINNER_ENTER);
}

bool PopBalloon(const TapFn& tap, ScreenPoints::ButtonFinder& buttons, int& popped)
{
    if (InState(eState::BALLOON_SCREEN))
    {
        if (!PageShown(cPage::ePage::BALLOON_SCREEN))
        {
            return false;
        }
        const int cost = cGameManager::ActiveConfiguration().m_BalloonMysteryBoxCost;
        // A balance equal to the cost is enough: at a cost of 20, 20 gems buy and 19 fall through
        // to the exit.
        if (Main::Gems != nullptr && Main::Gems->BalanceToReport() >= cost &&
            TapButton(tap, buttons, B::BALLOON_PURCHASE))
        {
            return true;
        }
        return TapButton(tap, buttons, B::BALLOON_SCREEN_EXIT);
    }
    const cBalloonController* balloon =
        Main::TitleScreen != nullptr ? Main::TitleScreen->GetGameObject()->GetComponent<cBalloonController>()
                                     : nullptr;
    if (balloon == nullptr || balloon->GetState() != cBalloonController::eState::FLYING ||
        Main::GameManager == nullptr || !Main::GameManager->IsOnTitleScreen())
    {
        return false;
    }
    if (!TapButton(tap, buttons, B::BALLOON_SCREEN_ENTER))
    {
        return false;
    }
    // Counted once the flying balloon has been tapped; later taps on its page leave the count
    // alone.
    ++popped;
    return true;
}
} // namespace PlayWheel
