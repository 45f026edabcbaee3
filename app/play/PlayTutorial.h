#pragma once
// The `play` player's tutorial moves: while a tutorial stage waits, the player does what the stage
// asks, through the real input path. It taps the chef's continue button for a tap-to-continue line,
// presses the button a BUTTON stage waits for (the quick-buy button, the shop and missions buttons,
// the shop's tutorial cake, the likes badge, an upgrade card, the gem skip, the missions' tabs and
// collect button, the boosts tab), drags the asked-for cake to the table whose customer wants it,
// merges two equal cakes, collects the like on the floor and taps a cake being eaten. While a stage
// waits for the game itself (a customer's request, a like falling, the chef leaving, the shop's
// pause) it lets the frames run and keeps the other moves from getting ahead of the tutorial. While
// a tutorial still to come holds the boxes back, it buys cakes with the quick-buy button, as the
// game's idle hint would show it.

#include "app/play/ScreenPoints.h"
#include "engine/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class PlayTutorial
{
public:
    struct Hands
    {
        std::function<void(int frames)> m_Frames;
        std::function<void(const Vec2& point)> m_Tap;
        std::function<void(const Vec2& from, const Vec2& to)> m_Drag;
        ScreenPoints::ButtonFinder* m_Buttons = nullptr; // the player's, which outlives these hands
    };

    explicit PlayTutorial(Hands hands) : m_Hands(std::move(hands)) {}

    // One move for the running tutorial's stage; false (nothing done, no frame run) when no
    // tutorial runs or the stage leaves the move to the player's other moves.
    bool FollowStage();
    // Moves made for the tutorial.
    int Moves() const { return m_iMoves; }
    // The tutorials seen running, in the order they started.
    const std::vector<std::string>& TutorialsSeen() const { return m_Seen; }

private:
    // No tutorial runs but one still holds the boxes back: the quick-buy button fills the board.
    bool BuyWhileBoxesWait();
    bool PressAwaitedButton();
    bool ContinueChef();
    bool ServeAskedCake();
    bool MergeEqualCakes();
    // The new cake's share button, while the popup shows it without its continue button.
    bool ShareNewCake();
    // Taps a cake's closed box on the board; false when there is none.
    bool OpenBox();
    bool CollectLike();
    bool TapEatenCake();
    bool TapWhereShown(const std::optional<Vec2>& point);

    Hands m_Hands;
    int m_iMoves = 0;
    // Frames spent waiting for an awaited button's page to come in.
    int m_iButtonWaitFrames = 0;
    static constexpr int BUTTON_WAIT_FRAMES = 180;
    std::vector<std::string> m_Seen;
};
