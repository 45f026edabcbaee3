/*
 * Checks the shop floor first as data and then as a running scene. The data tests need no scene:
 * they load the layout and the people or fill them by hand, and search the returned problem lists
 * for a piece of text. The scene tests take the currency scene from the shared fixture but let
 * AddShopFloor add the tables, seats and characters in place of BuildShop. They run a frame before
 * they read the managers through Main.
 */
#include "floor/tables/ShopFloorScene.h"
#include "floor/customers/cCharacterSetup.h"
#include "floor/tables/cShopLayout.h"
#include "tests/floor/tables/ShopFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace ShopTest;

// Matches part of a message, case included, so a test names only the field or phrase it cares
// about and the wording around it may change.
bool Mentions(const std::vector<std::string>& problems, const std::string& text)
{
    for (const std::string& p : problems)
    {
        if (p.find(text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

TEST(ShopDataTest, TheShippedShopAndPeopleAreValid)
{
    std::vector<std::string> problems;
    ValidateShopFloorData(problems);
    // Reports each problem as a failure of its own, so one run lists them all instead of stopping
    // at the first.
    for (const std::string& p : problems)
    {
        ADD_FAILURE() << p;
    }
    cShopLayout layout;
    ASSERT_TRUE(layout.Load());
    EXPECT_EQ(layout.m_Tables.size(), 8u);
    for (const cShopLayout::cTable& table : layout.m_Tables)
    {
        for (const cRoute& route : table.m_Seat.m_Routes)
        {
            // Every seat is reached from the street, in front of the exit line.
            EXPECT_LT(route.GetPosition(0.0f).z, layout.m_ExitPosition);
            // Rules out routes that start almost at their seat.
            EXPECT_GT(route.TotalLength(), 1.0f);
        }
    }
}

TEST(ShopDataTest, BrokenLayoutsAreReported)
{
    cShopLayout layout;
    // An empty layout must yield both messages: CheckValues collects problems and does not stop at
    // the first.
    EXPECT_TRUE(Mentions(layout.CheckValues(), "m_Tables"));
    EXPECT_TRUE(Mentions(layout.CheckValues(), "m_BarPoints"));

    cShopLayout::cTable table;
    table.m_Seat.m_Type = cDestination::eType::STOOL;
    // One route only, where a stool must have two.
    table.m_Seat.m_Routes.push_back(StraightRoute({0, 0, -2}, {0, 0, 0.5f}));
    layout.m_Tables.push_back(table);
    cShopLayout::cPlace bar;
    bar.m_Type = cDestination::eType::BAR_POINT;
    cRoute shortRoute;
    // Two points are too few for a cubic segment, which takes four, as StraightRoute builds them.
    shortRoute.m_Points = {{0, 0, 0}, {1, 0, 0}};
    bar.m_Routes.push_back(shortRoute);
    layout.m_BarPoints.push_back(bar);
    // The lower bound 9 is above the upper bound 3.
    layout.m_WaiterTime = {9.0f, 3.0f};
    const std::vector<std::string> problems = layout.CheckValues();
    EXPECT_TRUE(Mentions(problems, "stool needs 2 routes"));
    EXPECT_TRUE(Mentions(problems, "m_BarPoints[0].m_Routes[0]"));
    EXPECT_TRUE(Mentions(problems, "m_WaiterTime"));

    // The seat's route used to end at z 0.5 and now ends at x 5, z 5. The earlier problems are
    // still in the layout, which does no harm because Mentions looks for one text among them.
    layout.m_Tables[0].m_Seat.m_Routes[0] = StraightRoute({0, 0, -2}, {5, 0, 5});
    EXPECT_TRUE(Mentions(layout.CheckValues(), "too far from its table"));
}

TEST(ShopDataTest, BrokenPeopleAreReported)
{
    cCharacterSetup setup;
    // A setup without people lacks both an ordinary customer and a waiter, and each gets its own
    // message.
    EXPECT_TRUE(Mentions(setup.CheckValues(), "ordinary CUSTOMER"));
    EXPECT_TRUE(Mentions(setup.CheckValues(), "WAITER_LEVEL_1"));
    cCharacterSetup::cTemplate t;
    t.m_iCopies = 0;
    t.m_sFigure = "dragon";
    setup.m_Characters.push_back(t);
    setup.m_Likes.m_LikesRange = {3.0f, 1.0f};
    const std::vector<std::string> problems = setup.CheckValues();
    EXPECT_TRUE(Mentions(problems, "m_iCopies"));
    EXPECT_TRUE(Mentions(problems, "m_sFigure"));
    EXPECT_TRUE(Mentions(problems, "m_LikesRange"));
}

class ShopSceneTest : public Fixture
{
};

TEST_F(ShopSceneTest, TheShopIsBuiltFromItsData)
{
    CurrencyTest::Options options;
    options.m_bVIP = true;
    // Calls the currency fixture's Build directly; BuildShop would add its own tables and
    // characters to the scene.
    Build(options, false);
    Scene* scene = World::Get().FindScene("CurrencyTest");
    AddShopFloor(*scene);
    Frame();
    ASSERT_NE(Main::EarningSlotManager, nullptr);
    ASSERT_NE(Main::CharacterManager, nullptr);
    ASSERT_NE(Main::BonusManager, nullptr);
    EXPECT_EQ(Main::EarningSlotManager->TableCount(), 8);
    cCharacterSetup setup;
    ASSERT_TRUE(setup.Load());
    std::size_t copies = 0;
    for (const auto& t : setup.m_Characters)
    {
        copies += static_cast<std::size_t>(t.m_iCopies);
    }
    // One template makes m_iCopies characters, so templates with 2 and 3 copies would give 5.
    EXPECT_EQ(Main::CharacterManager->m_Characters.size(), copies);
    for (std::size_t i = 0; i < 8; ++i)
    {
        const cSlot* table = Main::EarningSlotManager->m_Slots[i];
        EXPECT_EQ(table->m_Index, static_cast<int>(i));
        ASSERT_NE(table->m_Seat, nullptr);
        // Table and seat must point at each other: the seat is reached from the table, and its
        // m_Slot has to lead back.
        EXPECT_EQ(table->m_Seat->m_Slot, table);
        EXPECT_EQ(table->m_TableSide, Main::EarningSlotManager);
    }

    // Customers walk in with their animations and sit down.
    Main::CharacterManager->StartSpawning();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            for (const cCharacter* c : Main::CharacterManager->m_Characters)
            {
                // Entries may be null, so each is checked before its state is read.
                if (c != nullptr && c->GetState() == eState::SITTING)
                {
                    return true;
                }
            }
            return false;
        },
        30.0f));
    // Stops the test here if there is no waiter, because the condition below dereferences it on
    // each check.
    ASSERT_NE(Main::CharacterManager->m_Waiter, nullptr);
    EXPECT_TRUE(
        RunUntil([&] { return Main::CharacterManager->m_Waiter->GetState() == eState::STANDING; }, 30.0f));
}

TEST_F(ShopSceneTest, AnEmptyShopBuildsAndRunsWithoutAnyone)
{
    Build({}, false);
    Scene* scene = World::Get().FindScene("CurrencyTest");
    // The same empty layout and setup that CheckValues complains about; building from them must
    // still work and leave managers with nothing to manage.
    AddShopFloor(*scene, cShopLayout{}, cCharacterSetup{});
    Frame();
    ASSERT_NE(Main::CharacterManager, nullptr);
    Main::CharacterManager->StartSpawning();
    // 120 frames of 1/60 second, in which spawning is on but there is neither a character nor a
    // seat to use.
    Run(2.0f);
    EXPECT_EQ(Main::EarningSlotManager->TableCount(), 0);
    EXPECT_EQ(Main::CharacterManager->GetActiveCustomerCount(), 0);
    EXPECT_EQ(Main::CharacterManager->m_Waiter, nullptr);
}
} // namespace
