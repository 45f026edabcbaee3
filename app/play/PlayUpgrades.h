#pragma once
// The headless player's decor upgrades: it buys the first upgrade the likes cover through the real
// buttons (the likes counter opens the shop on its upgrades tab, then the card's buy button), and
// counts the levels owned for its summary.

#include "app/play/ScreenPoints.h"
#include "engine/Math.h"

#include <functional>
#include <string>

class PlayUpgrades
{
public:
    // Taps at a point through the real input path; seconds of game time since the play began.
    using Tap = std::function<void(const Vec2&)>;

    // One move towards buying an affordable upgrade; false when there was nothing to do. After an
    // attempt that found no card to press, it waits a while before trying again.
    bool BuyUpgrade(const Tap& tap, ScreenPoints::ButtonFinder& buttons, double now);

    // The shop it opened is still sliding in: its cards cannot be pressed yet, and no other move
    // may close it meanwhile.
    bool IsWaitingForShop(double now) const { return m_bOpenedShop && now < m_fRetryAt; }
    int GetBought() const { return m_iBought; }

    // The levels owned now (UNLOCKED in the player record).
    static int OwnedUpgrades();
    // Their names, in table order ("Curtains, Cake Stands").
    static std::string OwnedUpgradeNames();

private:
    int m_iBought = 0;
    double m_fRetryAt = 0.0;
    bool m_bOpenedShop = false;
};
