// An hour of play on the real game with the headless driver's simple player (it opens boxes, serves
// the customers what they ask for and merges the rest, all through the touch path). After every
// frame the board and the balances must hold their invariants. The hour runs at a coarse frame step,
// so it stays a test of behaviour (the speed of the loop is the benchmarks' business).

#include "app/play/AutoPlayer.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/Time.h"
#include "features/xp/cXPManager.h"
#include "tests/floor/board/BoardSession.h"

#include <cmath>
#include <string>

namespace
{
class SimulatedHourTest : public BoardSession
{
protected:
    static constexpr float STEP = 0.25f; // seconds of game time a frame

    // The first broken invariant, or empty.
    static std::string Fault()
    {
        const cMergeItemsManager& board = Board();
        if (board.m_AvailableItems.size() + board.m_InUseItems.size() != 16u)
            return "available + in-use cakes are " +
                   std::to_string(board.m_AvailableItems.size() + board.m_InUseItems.size());
        for (int i = 0; i < 16; ++i)
        {
            const cMergeItem* cake = Slot(i).GetCurrentMergeItem();
            const bool onTable = cake != nullptr && cake->HasEarningSlot();
            if ((Slot(i).GetState() == cSlot::eState::TIMER) != onTable)
                return "board slot " + std::to_string(i) +
                       (onTable ? " holds a cake on a table but is not TIMER"
                                : " is TIMER without a cake on a table");
        }
        for (auto currency : {cCurrencyManager::eCurrencies::COINS, cCurrencyManager::eCurrencies::LIKES})
        {
            const cCurrencyTier& balance = Main::CurrencyManager->GetCurrency(currency);
            if (!std::isfinite(balance.m_Currency) || balance.m_Currency < 0.0 || balance.m_Tier < 0)
                return "a balance is " + std::to_string(balance.m_Currency) + " at tier " +
                       std::to_string(balance.m_Tier);
        }
        return {};
    }
};

TEST_F(SimulatedHourTest, AnHourOfMergingAndServingKeepsTheBoardAndBalancesSound)
{
    Board().m_fAddItemTime = 5.0f; // boxes drop again on their own timer
    const int startLevel = Main::XPManager->GetCurrentLevel();
    std::string fault;
    double faultAt = 0.0;
    AutoPlayer player(STEP,
                      [&]
                      {
                          m_Session->Frame(STEP);
                          if (fault.empty())
                          {
                              fault = Fault();
                              faultAt = Time::TimeSinceStart();
                          }
                      });
    player.Play(3600.0);

    EXPECT_EQ(fault, "") << "after " << faultAt << " s";
    const AutoPlayer::Counts& counts = player.GetCounts();
    EXPECT_GT(counts.m_iBoxesOpened, 50);
    EXPECT_GT(counts.m_iMerges, 50);
    // The player's serves reached their customers: a customer asks for at most three cakes and
    // counts as served when leaving (so those still at the tables, one a table, are not counted yet).
    const int served = Main::SaveDataStats()->GetStatAsInt(cSaveDataStats::eStats::SERVED_CUSTOMERS,
                                                           cSaveDataStats::eStatType::THIS_SESSION);
    EXPECT_GT(served, 50);
    EXPECT_LE(counts.m_iServes, 3 * (served + 8));
    EXPECT_GT(Main::XPManager->GetCurrentLevel(), startLevel + 3);
}
} // namespace
