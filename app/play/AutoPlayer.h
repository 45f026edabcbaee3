#pragma once
// A simple player for headless runs (the `play` script command, the simulated-hour test and
// benchmark). Every move goes through the real input path, the first finger going down, moving and
// lifting a frame at a time, so the game sees what a player's touches would give it. A move is, in
// this order of preference: the running tutorial stage's move (see PlayTutorial), close the popup that shows
// (as its close button would), tap the feature banner to continue, buy a cake in the shop (see PlayShop), tap
// a box waiting on the board, drag a cake a seated customer asks for onto their table, or merge the lowest
// pair on the board.
//
// It also keeps the coins the game credited while it played, by source: the coins a frame adds to
// the lifetime total are the level reward when the player's level went up in that frame (the XP
// table's reward of each level reached), the rest counts as serving while a cake is being dragged
// onto a table (a served cake pays on the drop) and as other coins otherwise (new-tier rewards,
// floor coins).

#include "app/play/PlayUpgrades.h"
#include "app/play/ScreenPoints.h"
#include "core/currency/cCurrencyTier.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PlayShop;
class PlayTutorial;

class AutoPlayer
{
public:
    struct Counts
    {
        int m_iPopupsClosed = 0;
        int m_iBannersContinued = 0;
        int m_iBoxesOpened = 0;
        int m_iServes = 0;
        int m_iMerges = 0;
        int m_iCakesBought = 0; // from the shop page
        int m_iMissionsCollected = 0;
        int m_iWheelSpins = 0; // free wheel spins started
        int m_iBalloonsPopped = 0;
        int m_iUpgradesBought = 0; // presses of an upgrade card's buy button
        int m_iTutorialMoves = 0;  // moves made for a tutorial stage
        // Coins credited while playing, by source (see the header comment).
        cCurrencyTier m_CoinsFromServing;
        cCurrencyTier m_CoinsFromLevelRewards;
        cCurrencyTier m_CoinsFromOther;
    };

    // Seconds of game time a frame, and what runs one frame.
    AutoPlayer(float frameSeconds, std::function<void()> runFrame);

    // Makes one move; false (and no frame run) when there was nothing to do.
    bool PlayOneMove();
    // Plays for that many seconds of frames, resting a moment whenever there is nothing to do; the
    // last move may end a little after it.
    void Play(double seconds);

    const Counts& GetCounts() const { return m_Counts; }
    // The tutorials seen running while it played, in order, joined by ", " ("none" for none).
    std::string TutorialsSeen() const;

private:
    // Runs one frame and sorts the coins it credited.
    void RunFrame();
    void Frames(int count);
    void Tap(const Vec2& point);
    // Down, held past the main view's hold time, moved in steps, lifted.
    void Drag(const Vec2& from, const Vec2& to);
    // Drags when both points are known and on the screen; false otherwise.
    bool DragWhereShown(const std::optional<Vec2>& from, const std::optional<Vec2>& to);
    int FramesFor(double seconds) const;

    bool ClosePopup();
    bool ContinueBanner();
    bool OpenBox();
    bool ServeCustomer();
    bool MergePair();
    bool BuyFromShop();
    bool BuyUpgrade();
    bool FollowTutorial();

    float m_fFrameSeconds;
    std::function<void()> m_RunFrame;
    Counts m_Counts;
    long long m_iFramesRun = 0;
    std::shared_ptr<PlayShop> m_Shop;
    std::shared_ptr<PlayTutorial> m_Tutorial;
    // A serving drag is under way: its frames' coins (other than level rewards) are the serving's.
    bool m_bServing = false;
    // Frames spent waiting for the current popup's close button to come in.
    int m_iPopupWaitFrames = 0;
    static constexpr double POPUP_BUTTON_WAIT_SECONDS = 5.0;
    PlayUpgrades m_Upgrades;
    // Where the moves find the buttons they press (the shop's and tutorial's hands point here).
    ScreenPoints::ButtonFinder m_Buttons;
};
