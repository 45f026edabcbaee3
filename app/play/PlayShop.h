#pragma once
// The `play` player's shop moves: when the board has room it buys a cake through the shop page's
// real buttons (the shop button, the card's price button, the close button). Above all it buys the
// tier a seated customer asks for when the board holds none (customers come to ask for tiers below
// what boxes drop, which only the shop then sells); else a cake that pairs with a lone one on the
// board (the merge climbs towards the tiers asked for); else, with room to spare, the best cake the
// coins buy. A board full of cakes that neither merge nor serve loses its lowest unasked cake to
// the bin, so that no state of the board waits for ever.

#include "app/play/ScreenPoints.h"
#include "engine/Math.h"

#include <functional>

class PlayShop
{
public:
    // What the player's hands do: run frames, tap a screen point; and the game seconds played.
    struct Hands
    {
        std::function<void(int frames)> m_Frames;
        std::function<void(const Vec2& point)> m_Tap;
        std::function<void(const Vec2& from, const Vec2& to)> m_Drag;
        std::function<double()> m_Now;
        ScreenPoints::ButtonFinder* m_Buttons = nullptr; // the player's, which outlives these hands
        float m_fFrameSeconds = 1.0f / 60.0f;
    };

    explicit PlayShop(Hands hands) : m_Hands(std::move(hands)) {}

    // One shop visit when there is a cake to buy; true when a visit was made (a cake bought or not).
    bool BuyCake();
    // When the board is full of cakes that neither merge nor serve anyone, drags the lowest one
    // nobody asks for into the bin, so that the shop and the boxes have room again; true when it did.
    bool MakeRoom();
    int CakesBought() const { return m_iCakesBought; }
    int CakesBinned() const { return m_iCakesBinned; }

private:
    // Presses the shop's close button when the page is shown; true when it did.
    bool LeaveShop();
    // The tier to buy now and its card index, or -1.
    int ChooseTier() const;
    // Runs frames until the condition holds, at most that many seconds; true when it held.
    bool FramesUntil(const std::function<bool()>& condition, double seconds);

    Hands m_Hands;
    int m_iCakesBought = 0;
    int m_iCakesBinned = 0;
    // The game second from which the next visit may be made (a visit that bought nothing waits
    // longer).
    double m_fNextVisit = 0.0;
};
