// Drops on the shop's tables in the whole game: the ray through any point of a drawn table top meets
// that table first, a release there picks that table, a requested cake let go over a table top is
// served there, and while a cake is dragged over a table asking for it that table is the one lit up.

#include "tests/floor/board/BoardSession.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/SpriteRenderer.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cDestination.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/camera/cCameraManager.h"

#include <array>

namespace
{
class TableDropTest : public BoardSession
{
protected:
    static cEarningSlotManager& Tables() { return *Main::EarningSlotManager; }

    // Every table open, the camera at rest on the placement that shows them all.
    void OpenEveryTable()
    {
        Record().m_Level = 40;
        Tables().SetEarningSlotsActive(Tables().TableCount(), false);
        Main::CameraManager->OnXPLevelChanged(); // the glide a level-up starts
        Frames(2);
        ASSERT_TRUE(
            RunUntil([] { return Main::CameraManager == nullptr || !Main::CameraManager->IsGliding(); }));
    }

    // The rectangle the table's top is drawn in.
    static Rect TopOf(const cSlot& table)
    {
        const GameObject* top = table.GetGameObject()->FindChild("Visual")->FindChild("Top");
        return top->GetComponent<SpriteRenderer>()->ScreenRect();
    }

    // The centre and the four corners of a rectangle, a few pixels inside its edges.
    static std::array<Vec2, 5> PointsOf(const Rect& r)
    {
        constexpr float INSET = 3.0f;
        return {Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f}, Vec2{r.x + INSET, r.y + INSET},
                Vec2{r.x + r.w - INSET, r.y + INSET}, Vec2{r.x + INSET, r.y + r.h - INSET},
                Vec2{r.x + r.w - INSET, r.y + r.h - INSET}};
    }

    // The first table the ray through a screen point meets; none when it meets no table.
    static const cSlot* TableUnder(const Vec2& point)
    {
        std::vector<RaycastHit> hits;
        Physics::RaycastAll(Camera::Main()->ScreenPointToRay(point), hits);
        for (const RaycastHit& hit : hits)
        {
            const cSlot* slot = hit.m_Collider->GetGameObject()->GetComponent<cSlot>();
            if (slot != nullptr && slot->m_TableSide != nullptr)
            {
                return slot;
            }
        }
        return nullptr;
    }

    void CheckTheRaysThroughEveryOpenTable();

    static bool HighlightShown(const cSlot& table)
    {
        const GameObject* glow = table.GetGameObject()->FindChild("Visual")->FindChild("Highlight");
        return glow != nullptr && glow->GetComponent<SpriteRenderer>()->m_bHasSprite;
    }

    // A customer seated at the table, asking for the tier.
    cCharacter* AskingAt(cSlot& table, int tier)
    {
        cCharacter* customer = table.m_Seat->m_Character;
        if (customer == nullptr)
        {
            customer =
                table.m_Seat->SpawnCharacter(static_cast<std::int32_t>(cCharacter::eType::CUSTOMER), true);
        }
        EXPECT_NE(customer, nullptr);
        if (customer == nullptr)
        {
            return nullptr;
        }
        EXPECT_TRUE(RunUntil([&] { return customer->CanLeave(); }, 50.0f));
        customer->ShowItemRequest(tier, 0);
        Frames(1);
        EXPECT_TRUE(table.m_Seat->IsCustomerRequestingItemLevel(tier));
        return customer;
    }
};

// Through the close framing of the first level (one table) and the wide one of every table open.
TEST_F(TableDropTest, TheRayThroughAnyPointOfADrawnTableTopMeetsThatTable)
{
    CheckTheRaysThroughEveryOpenTable();
    OpenEveryTable();
    CheckTheRaysThroughEveryOpenTable();
}

void TableDropTest::CheckTheRaysThroughEveryOpenTable()
{
    const Rect view = Camera::Main()->PixelRect();
    for (int i = 0; i < Tables().TableCount(); ++i)
    {
        const cSlot& table = *Tables().GetSlotByIndex(i);
        if (!table.IsActive())
        {
            continue;
        }
        const Rect top = TopOf(table);
        for (const Vec2& point : PointsOf(top))
        {
            ASSERT_TRUE(view.Contains(point))
                << "table " << i << " is drawn outside the shop's view at (" << point.x << ", " << point.y
                << "), the view is " << view.x << ", " << view.y << ", " << view.w << ", " << view.h;
            const cSlot* hit = TableUnder(point);
            EXPECT_EQ(hit, &table) << "table " << i << " at (" << point.x << ", " << point.y << ") meets "
                                   << (hit != nullptr ? "table " + std::to_string(hit->m_Index) : "no table");
        }
    }
}

// The centre and each corner of a table top, each on a table of its own (a served cake stays on its
// table): the cake lands on the table it was let go over.
TEST_F(TableDropTest, ACakeLetGoOverAnyPointOfATableTopIsServedThere)
{
    OpenEveryTable();
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        cSlot& table = *Tables().GetSlotByIndex(i);
        ASSERT_NE(AskingAt(table, 0), nullptr);
        Place(i, 0);
        Drag(SlotPoint(i), PointsOf(TopOf(table))[static_cast<std::size_t>(i)]);
        // It flies there and lands; its board slot keeps it while it is eaten.
        for (int f = 0; f < 120 && table.GetState() != cSlot::eState::OCCUPIED; ++f)
        {
            Frames(1);
        }
        EXPECT_EQ(table.GetState(), cSlot::eState::OCCUPIED);
        EXPECT_EQ(Slot(i).GetState(), cSlot::eState::TIMER) << "the cake went back to the board";
    }
}

// Every table asks for the cake: a release over the centre or any corner of a table's top picks
// that table, as the release step asks the tables under the finger.
TEST_F(TableDropTest, AReleaseOverAnyPointOfEachTableTopPicksThatTable)
{
    OpenEveryTable();
    for (int i = 0; i < Tables().TableCount(); ++i)
    {
        ASSERT_NE(AskingAt(*Tables().GetSlotByIndex(i), 0), nullptr) << "table " << i;
    }
    const cMergeItem* cake = Place(0, 0);
    ASSERT_NE(cake, nullptr);
    for (int i = 0; i < Tables().TableCount(); ++i)
    {
        const cSlot& table = *Tables().GetSlotByIndex(i);
        for (const Vec2& point : PointsOf(TopOf(table)))
        {
            std::vector<RaycastHit> hits;
            Physics::RaycastAll(Camera::Main()->ScreenPointToRay(point), hits);
            EXPECT_EQ(Tables().UpdateHover(cake, hits), &table)
                << "table " << i << " at (" << point.x << ", " << point.y << ")";
        }
    }
}

TEST_F(TableDropTest, TheTableUnderTheDraggedCakeIsTheOneLitUp)
{
    OpenEveryTable();
    cSlot& left = *Tables().GetSlotByIndex(2);
    cSlot& right = *Tables().GetSlotByIndex(4);
    ASSERT_NE(AskingAt(left, 0), nullptr);
    ASSERT_NE(AskingAt(right, 0), nullptr);
    Place(0, 0);
    for (cSlot* target : {&left, &right, &left})
    {
        const Vec2 over = PointsOf(TopOf(*target))[1];
        Input::Push(0, Input::ePhase::DOWN, SlotPoint(0));
        Frames(30); // held: the cake is taken up
        for (int i = 1; i <= 8; ++i)
        {
            Input::Push(0, Input::ePhase::MOVE, SlotPoint(0) + (over - SlotPoint(0)) * (i / 8.0f));
            Frames(1);
        }
        Frames(2);
        EXPECT_EQ(Board().m_NearestEarningSlot, target) << "over table " << target->m_Index;
        for (cSlot* table : {&left, &right})
        {
            EXPECT_EQ(table->m_bScaledUp, table == target) << "table " << table->m_Index;
            EXPECT_EQ(HighlightShown(*table), table == target) << "table " << table->m_Index;
        }
        // Back to the board: the cake is not served.
        Input::Push(0, Input::ePhase::MOVE, SlotPoint(0));
        Frames(1);
        Input::Push(0, Input::ePhase::UP, SlotPoint(0));
        Frames(30);
        ASSERT_EQ(TierOn(0), 0);
        EXPECT_FALSE(HighlightShown(*target)) << "the glow goes out with the drag";
    }
}
} // namespace
