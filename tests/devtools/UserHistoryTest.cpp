// The user history: empty for the whole run (its logging keeps nothing), with categories and lines
// that read safely whatever index they are asked for.

#include "core/Main.h"
#include "devtools/cUserHistoryManager.h"
#include "engine/GameObject.h"

#include <gtest/gtest.h>

namespace
{
// Walks one history through its life: Awake, logging, category lookups, OnDestroy. The rebuild
// count runs across the whole test, so the steps cannot be reordered or extended without checking
// the final total.
TEST(UserHistoryTest, StaysEmptyAndReadsSafelyOutsideItsLists)
{
    GameObject object("UserHistoryManager", nullptr);
    auto* history = object.AddComponent<cUserHistoryManager>();
    history->Awake(); // as the scene does when it starts
    EXPECT_EQ(Main::UserHistoryManager, history);
    ASSERT_TRUE(history->m_Data.has_value());
    int rebuilt = 0;
    history->m_Event_OnDisplayListRebuilt.Add(history, 1, [&] { ++rebuilt; });

    history->LogMenu("Shop");
    history->LogCustom("Cakes", "Merged");
    history->LogPurchase("Gems");
    history->LogCurrency("Coins");
    history->RebuildDisplayList();
    EXPECT_EQ(history->GetHistoryCount(), 0);
    EXPECT_EQ(history->GetHistoryLine(0), "");
    EXPECT_EQ(history->GetHistoryLineColor(0), cUserHistoryManager::GREY);
    EXPECT_EQ(history->GetIDFromDisplayIndex(0), -1);

    // An index outside the categories reads as enabled, so an entry with an unknown category stays
    // visible instead of vanishing.
    EXPECT_EQ(history->GetCategoryName(-1), "UNKNOWN");
    EXPECT_TRUE(history->GetIsCategoryEnabled(-1));
    EXPECT_EQ(history->GetCategoryColor(-1), cUserHistoryManager::GREY);

    // Two colours for one name: red comes first and must win over green.
    history->m_ColourLookups = {{"Cakes", Color{1, 0, 0, 1}}, {"Cakes", Color{0, 1, 0, 1}}};
    // No category exists yet, so this call adds the name and returns index 0.
    EXPECT_EQ(history->GetCategory("Cakes"), 0);
    EXPECT_EQ(history->GetCategory("Cakes"), 0) << "found, not added twice";
    EXPECT_EQ(history->GetCategoryColor(0), (Color{1, 0, 0, 1})) << "the first lookup of the name";
    history->SetAllCategoriedEnabled(false);
    EXPECT_FALSE(history->GetIsCategoryEnabled(0));
    history->m_bShowTimeStamps = false;
    history->RebuildDisplayList();
    // Two of the three are the explicit RebuildDisplayList calls, which leaves one for the calls
    // between them, in keeping with a category switch that rebuilds by itself.
    EXPECT_EQ(rebuilt, 3);
    EXPECT_EQ(history->GetHistoryCount(), 0);
    // 18 is the length of "/debugactions.json", so only the end of the path is compared and the
    // folder may differ.
    EXPECT_EQ(cUserHistoryManager::GetDataPath().substr(cUserHistoryManager::GetDataPath().size() - 18),
              "/debugactions.json");

    history->OnDestroy();
    EXPECT_EQ(Main::UserHistoryManager, nullptr);
}

// The history's line form, for the entries a developer build would keep.
TEST(UserHistoryTest, LinesCarryTheirTimeStampOrTheirCategory)
{
    // There is no GameObject and no Awake here, so the test fills m_Data itself before it adds
    // categories.
    cUserHistoryManager history;
    history.m_Data.emplace();
    const int cakes = history.AddCategory("Cakes");
    const int shop = history.AddCategory("Shop");
    // Only indices 0 and 1 exist, so 7 stands for a category that was never added.
    history.m_Data->list = {{"12:00:01", "Cakes", "Merged tier 3", cakes},
                            {"12:00:02", "Shop", "Bought a cake", shop},
                            {"12:00:03", "Other", "Unknown category", 7}};
    history.RebuildDisplayList();
    ASSERT_EQ(history.GetHistoryCount(), 3);
    EXPECT_EQ(history.GetHistoryLine(0), "12:00:01:  > Merged tier 3");
    // No rebuild is asked for here, yet the count must drop from 3 to 2 at once.
    history.SetCategoryEnabled(cakes, false);
    ASSERT_EQ(history.GetHistoryCount(), 2) << "an unknown category counts as enabled";
    history.m_bShowTimeStamps = false;
    // Line indices count the shown entries, not the stored ones: with Cakes hidden, index 0 is the
    // second entry of the list.
    EXPECT_EQ(history.GetHistoryLine(0), "Shop: Bought a cake");
    EXPECT_EQ(history.GetHistoryLine(1), "Other: Unknown category");
    EXPECT_EQ(history.GetHistoryLine(2), "");
}
} // namespace
