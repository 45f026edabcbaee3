// An hour of play on the real game with a scripted player who opens boxes, serves the customers
// what they ask for and merges the rest, all through the touch path. Every simulated second the
// board and the balances must hold their invariants. The hour runs at a coarse frame step, so it
// stays a test of behaviour (the speed of the loop is the benchmarks' business).

#include "core/currency/cCurrencyManager.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "features/xp/cXPManager.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cPopupManager.h"
#include "tests/floor/board/BoardSession.h"

#include <cmath>
#include <optional>

namespace
{
class SimulatedHourTest : public BoardSession
{
protected:
    static constexpr float STEP = 0.25f; // seconds of game time a frame

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_Session->Frame(STEP);
    }

    void Tap(const Vec2& point)
    {
        Input::Push(0, Input::ePhase::DOWN, point);
        Step();
        Input::Push(0, Input::ePhase::UP, point);
        Step();
    }

    // Down, held past the main view's hold time, moved in a few steps, lifted.
    void DragTo(const Vec2& from, const Vec2& to)
    {
        Input::Push(0, Input::ePhase::DOWN, from);
        Step();
        Input::Push(0, Input::ePhase::MOVE, from);
        Step(2);
        for (int i = 1; i <= 4; ++i)
        {
            Input::Push(0, Input::ePhase::MOVE, from + (to - from) * (static_cast<float>(i) / 4.0f));
            Step();
        }
        Input::Push(0, Input::ePhase::UP, to);
        Step(3);
    }

    static std::optional<Vec2> TablePoint(const cSlot& table)
    {
        const Camera* camera = Camera::Main();
        if (camera == nullptr)
            return std::nullopt;
        const GameObject* object = table.GetGameObject();
        Vec3 centre = object->WorldPosition();
        if (const auto* collider = object->GetComponent<Collider>())
        {
            const Vec3 s = object->WorldScale();
            centre +=
                Vec3{collider->m_Center.x * s.x, collider->m_Center.y * s.y, collider->m_Center.z * s.z};
        }
        const Vec3 screen = camera->WorldToScreenPoint(centre);
        return Vec2{screen.x, screen.y};
    }

    // A settled cake of that tier on the board, not on a table; -1 when none.
    static int BoardSlotHolding(int tier, int skip = -1)
    {
        for (int i = 0; i < 16; ++i)
        {
            const cMergeItem* cake = Slot(i).GetCurrentMergeItem();
            if (i != skip && cake != nullptr && Slot(i).GetState() == cSlot::eState::OCCUPIED &&
                cake->GetLevel() == tier && !cake->IsBusy(true) && !cake->HasEarningSlot())
                return i;
        }
        return -1;
    }

    // One move of the player: open a box, else serve a waiting customer, else merge a pair.
    bool PlayOneMove()
    {
        for (int i = 0; i < 16; ++i)
        {
            const cMergeItem* cake = Slot(i).GetCurrentMergeItem();
            if (cake != nullptr && cake->m_CakeBox != nullptr && cake->m_CakeBox->IsBusy() &&
                !cake->m_CakeBox->IsOpening())
            {
                Tap(SlotPoint(i));
                ++m_iBoxesOpened;
                return true;
            }
        }
        if (const cCharacterManager* characters = Main::CharacterManager)
        {
            for (const cCharacter* character : characters->m_Characters)
            {
                const int wanted = character->GetRequestingItemLevel();
                const cSlot* table = character->GetTable();
                const int from = wanted >= 0 ? BoardSlotHolding(wanted) : -1;
                if (from >= 0 && table != nullptr && table->GetCurrentMergeItem() == nullptr)
                {
                    if (const auto to = TablePoint(*table))
                    {
                        DragTo(SlotPoint(from), *to);
                        ++m_iServes;
                        return true;
                    }
                }
            }
        }
        for (int tier = 0; tier < Board().GetMaxLevel(); ++tier)
        {
            const int a = BoardSlotHolding(tier);
            const int b = a >= 0 ? BoardSlotHolding(tier, a) : -1;
            if (b >= 0)
            {
                DragTo(SlotPoint(a), SlotPoint(b));
                ++m_iMerges;
                return true;
            }
        }
        return false;
    }

    void ExpectInvariants(double seconds)
    {
        SCOPED_TRACE("after " + std::to_string(seconds) + " s");
        const cMergeItemsManager& board = Board();
        ASSERT_EQ(board.m_AvailableItems.size() + board.m_InUseItems.size(), 16u);
        for (int i = 0; i < 16; ++i)
        {
            const cMergeItem* cake = Slot(i).GetCurrentMergeItem();
            const bool onTable = cake != nullptr && cake->HasEarningSlot();
            ASSERT_EQ(Slot(i).GetState() == cSlot::eState::TIMER, onTable) << "board slot " << i;
        }
        for (auto currency : {cCurrencyManager::eCurrencies::COINS, cCurrencyManager::eCurrencies::LIKES})
        {
            const cCurrencyTier& balance = Main::CurrencyManager->GetCurrency(currency);
            ASSERT_TRUE(std::isfinite(balance.m_Currency));
            ASSERT_GE(balance.m_Currency, 0.0);
            ASSERT_GE(balance.m_Tier, 0);
        }
    }

    int m_iBoxesOpened = 0;
    int m_iServes = 0;
    int m_iMerges = 0;
};

TEST_F(SimulatedHourTest, AnHourOfMergingAndServingKeepsTheBoardAndBalancesSound)
{
    Board().m_fAddItemTime = 5.0f; // boxes drop again on their own timer
    const int startLevel = Main::XPManager->GetCurrentLevel();
    double seconds = 0.0;
    while (seconds < 3600.0)
    {
        if (!PlayOneMove())
            Step(4);
        seconds = Time::TimeSinceStart();
        ExpectInvariants(seconds);
        if (HasFatalFailure())
            return;
        // Popups that the hour brings (new tiers, level-ups) are closed as a player would.
        if (Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown())
            Main::PopupManager->HidePopup(Main::PopupManager->m_CurrentPopup);
    }
    EXPECT_GT(m_iBoxesOpened, 5);
    EXPECT_GT(m_iMerges, 5);
    EXPECT_GT(m_iServes, 5);
    EXPECT_GT(Main::XPManager->GetCurrentLevel(), startLevel);
}
} // namespace
