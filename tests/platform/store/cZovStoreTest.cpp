/*
 * Exercises the store's fixed catalogue, the lookups and translated texts over it, the gifts of
 * currency and items, and the monitors that wait for an event before they connect. Most
 * expectations go through two doors: Main::ZovStore for the item records and m_StoreManager for
 * rewards, texts and gifts, and the two must agree. Gifts are followed to the saved balance in
 * m_Store and to the manager's static events. The fixture has to build the store and run a frame
 * before a test can look anything up.
 */
#include "platform/store/cZovStoreCatalog.h"

#include "tests/core/savedata/StoreSaveScene.h"

#include <tuple>

namespace
{
using namespace StoreSave;
using EventType = cCurrencyDealer::EventType;

class Store : public Fixture
{
protected:
    // The base fixture comes first because Build and Frame work on what it sets up; the test
    // bodies then start with a store that has already run one frame.
    void SetUp() override
    {
        Fixture::SetUp();
        Build();
        Frame();
    }
};

TEST_F(Store, TheCatalogueHasOneCurrencyAndOneCategory)
{
    // The whole map is compared, so a second currency fails here as much as a value other than 0
    // for Gems.
    EXPECT_EQ(cZovStoreCatalog::Currencies(), (std::map<std::string, std::int32_t>{{"Gems", 0}}));
    ASSERT_EQ(cZovStoreCatalog::Categories().size(), 1u);
    const cZovStoreCategory* packs = Main::ZovStore->GetCategory("Gem_Packs");
    // A fatal check, because the pointer is dereferenced right after it.
    ASSERT_NE(packs, nullptr);
    // Vector equality also fixes the order of the packs, not just which ids are present.
    EXPECT_EQ(packs->m_ProductIds,
              (std::vector<std::string>{"qz_gems1", "qz_gems2", "qz_gems3", "qz_gems4", "qz_gems5"}));
    EXPECT_TRUE(packs->m_Default.empty());
    EXPECT_EQ(Main::ZovStore->GetCategory("Nope"), nullptr);
}

TEST_F(Store, EveryCatalogueItemIsRegistered)
{
    // One expected catalogue item. An empty currency with reward 0 describes an item that pays
    // nothing out, as qz_noads does.
    struct Row
    {
        const char* m_sId;
        const char* m_sTitle;
        const char* m_sCurrency;
        std::int32_t m_iReward;
        bool m_bConsumable;
    };
    const Row rows[] = {
        {"qz_noads", "UI/IAPS/RemoveAdverts", "", 0, false},
        {"qz_gems1", "UI/IAPS/TinyGems", "Gems", 30, true},
        {"qz_gems2", "UI/IAPS/SmallGems", "Gems", 180, true},
        {"qz_gems3", "UI/IAPS/MediumGems", "Gems", 420, true},
        {"qz_gems4", "UI/IAPS/HugeGems", "Gems", 960, true},
        {"qz_gems5", "UI/IAPS/EnormousGems", "Gems", 2250, true},
    };
    // The loop proves that the six rows exist; this count proves that there is no seventh item
    // beside them.
    EXPECT_EQ(Main::ZovStore->GetStoreItems().size(), 6u);
    for (const Row& row : rows)
    {
        const cZovStoreItem* item = Main::ZovStore->GetStoreItem(row.m_sId);
        ASSERT_NE(item, nullptr) << row.m_sId;
        EXPECT_EQ(item->m_Title, row.m_sTitle);
        EXPECT_EQ(item->m_Currency, row.m_sCurrency);
        EXPECT_EQ(item->m_Reward, row.m_iReward);
        EXPECT_EQ(item->m_Consumable, row.m_bConsumable);
        // The manager's answer has to match the item record, so both routes to a reward are
        // checked for each id.
        EXPECT_EQ(m_StoreManager->GetRewardAmount(row.m_sId), row.m_iReward);
    }
    // Descriptions are of two kinds: qz_noads carries finished text, while a gem pack carries a
    // term to be translated.
    EXPECT_EQ(Main::ZovStore->GetStoreItem("qz_noads")->m_Description, "RemoveAdverts Forever!");
    EXPECT_EQ(Main::ZovStore->GetStoreItem("qz_gems3")->m_Description, "UI/IAPS/GemsDescription");
}

TEST_F(Store, CategoryLookups)
{
    EXPECT_TRUE(Main::ZovStore->IsItemInCategory("Gem_Packs", "qz_gems3"));
    EXPECT_FALSE(Main::ZovStore->IsItemInCategory("Gem_Packs", "qz_noads"));
    EXPECT_FALSE(Main::ZovStore->IsItemInCategory("Nope", "qz_gems3"));
    EXPECT_EQ(Main::ZovStore->GetCategoryForItem("qz_gems5"), "Gem_Packs");
    // A registered item may belong to no category, and the lookup then gives nullopt, not an empty
    // name.
    EXPECT_EQ(Main::ZovStore->GetCategoryForItem("qz_noads"), std::nullopt);
}

TEST_F(Store, RewardsCanBeChangedForRegisteredItemsOnly)
{
    // An empty currency means "leave it as it is": the reward goes from 30 to 35 and the item
    // still pays Gems.
    Main::ZovStore->UpdatePurchaseReward("qz_gems1", 35, "");
    EXPECT_EQ(m_StoreManager->GetRewardAmount("qz_gems1"), 35);
    EXPECT_EQ(Main::ZovStore->GetStoreItem("qz_gems1")->m_Currency, "Gems");
    // A currency that is not empty replaces the old one, even though Coins is not among the
    // catalogue's currencies.
    Main::ZovStore->UpdatePurchaseReward("qz_gems1", 36, "Coins");
    EXPECT_EQ(Main::ZovStore->GetStoreItem("qz_gems1")->m_Currency, "Coins");
    // An update for an unknown id is ignored; it must not create an item.
    Main::ZovStore->UpdatePurchaseReward("qz_unknown", 99, "Gems");
    EXPECT_EQ(Main::ZovStore->GetStoreItem("qz_unknown"), nullptr);
    EXPECT_EQ(m_StoreManager->GetRewardAmount(""), 0);
}

TEST_F(Store, ItemTextsAreTheTermsOrTheirTranslations)
{
    EXPECT_EQ(m_StoreManager->GetItemName("qz_gems2", false), "UI/IAPS/SmallGems");
    EXPECT_EQ(m_StoreManager->GetItemDescription("qz_gems2", false), "UI/IAPS/GemsDescription");
    EXPECT_EQ(m_StoreManager->GetItemName("qz_gems2", true), ""); // nothing translates yet
    // Returning nullopt stands for a term without a translation. The texts contain {amount}, which
    // the manager fills with the item's reward: 180 for qz_gems2, and 960 in both places for
    // qz_gems4.
    m_StoreManager->m_Translator = [](const std::string& term) -> std::optional<std::string>
    {
        if (term == "UI/IAPS/SmallGems")
            return "Small pile of {amount} gems";
        if (term == "UI/IAPS/GemsDescription")
            return "{amount} gems, {amount} smiles";
        return std::nullopt;
    };
    EXPECT_EQ(m_StoreManager->GetItemName("qz_gems2", true), "Small pile of 180 gems");
    EXPECT_EQ(m_StoreManager->GetItemDescription("qz_gems4", true), "960 gems, 960 smiles");
    // This item exists, but its title term has no translation here, so the name is empty; the raw
    // term is not used in its place.
    EXPECT_EQ(m_StoreManager->GetItemName("qz_noads", true), "");
    EXPECT_EQ(m_StoreManager->GetItemName("", true), "");
    EXPECT_EQ(m_StoreManager->GetItemName("qz_unknown", false), "");
}

TEST_F(Store, IconLookupsTakeTheFirstRecordOfAName)
{
    Restart();
    // The object is created inactive so that the icon tables can be filled before the manager
    // becomes active.
    GameObject* object = World::Get().ActiveScene()->CreateObject("Icons", false);
    cZovStoreManager* manager = object->AddComponent<cZovStoreManager>();
    // Both tables hold a duplicate name on purpose, with different icons, so the results show
    // which record was taken.
    manager->m_CurrencyIcons = {{"Gems", "gem_s", "gem_m", "gem_l"},
                                {"Gems", "other_s", "other_m", "other_l"}};
    manager->m_IAPIcons = {{"qz_gems1", "pack1"}, {"qz_gems1", "pack1b"}};
    object->SetActive(true);
    ASSERT_NE(manager->GetCurrencyIconSmall("Gems"), nullptr);
    EXPECT_EQ(*manager->GetCurrencyIconSmall("Gems"), "gem_s");
    EXPECT_EQ(*manager->GetCurrencyIconMedium("Gems"), "gem_m");
    EXPECT_EQ(*manager->GetCurrencyIconLarge("Gems"), "gem_l");
    // Size 3 has no icon, so the answer is null although Gems itself has records.
    EXPECT_EQ(manager->GetCurrencyIcon("Gems", static_cast<cZovStoreManager::eCurrencyIconSizes>(3)),
              nullptr);
    EXPECT_EQ(manager->GetCurrencyIconSmall("Coins"), nullptr);
    std::string icon;
    EXPECT_TRUE(manager->GetIAPIcon("qz_gems1", icon));
    EXPECT_EQ(icon, "pack1");
    // An id without a record gives false in the form that fills a string and null in the form that
    // returns a pointer.
    EXPECT_FALSE(manager->GetIAPIcon("qz_gems2", icon));
    EXPECT_EQ(manager->GetIAPIcon("qz_gems2"), nullptr);
}

TEST_F(Store, FreeCurrencyReachesTheSavedBalanceAndTheAccount)
{
    std::vector<std::int32_t> reports;
    Main::Gems->Subscribe(this, 0, [&](EventType, std::int32_t value) { reports.push_back(value); });
    std::vector<std::tuple<std::string, std::int32_t, std::string>> grants;
    cZovStoreManager::OnGiveCurrencyForFree.Add(
        this, 0,
        [&](const std::string& c, std::int32_t a, const std::string& r) { grants.emplace_back(c, a, r); });
    m_StoreManager->GiveCurrencyForFree("Gems", 50, "gift");
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 50);
    // One gift, two reports: 0 is the balance before it and 50 the balance after it.
    EXPECT_EQ(reports, (std::vector<std::int32_t>{0, 50}));
    EXPECT_EQ(Main::Gems->BalanceToReport(), 50);
    EXPECT_EQ(grants,
              (std::vector<std::tuple<std::string, std::int32_t, std::string>>{{"Gems", 50, "gift"}}));
}

TEST_F(Store, FreeItemsGrantTheirReward)
{
    std::vector<std::tuple<std::string, std::string, bool>> grants;
    cZovStoreManager::OnGiveItemForFree.Add(
        this, 0, [&](const std::string& i, const std::string& r, bool s) { grants.emplace_back(i, r, s); });
    m_StoreManager->GiveItemForFree("qz_gems1", "promo", true);
    // The 30 comes from the catalogue's reward for qz_gems1; the caller passes no amount.
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 30);
    EXPECT_EQ(grants, (std::vector<std::tuple<std::string, std::string, bool>>{{"qz_gems1", "promo", true}}));

    // An item with no reward leaves the balance alone and raises no event, so grants stays at one
    // entry.
    m_StoreManager->GiveItemForFree("qz_noads", "promo", false);
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 30);
    EXPECT_EQ(grants.size(), 1u);

    Log::Capture capture;
    m_StoreManager->GiveItemForFree("qz_unknown", "promo", false);
    EXPECT_TRUE(capture.Contains("GiveItemForFree : qz_unknown not found in store"));
    EXPECT_EQ(m_Store->GetCurrency("Gems"), 30);
    EXPECT_EQ(grants.size(), 1u);
}

// A monitor that counts its connections.
class CountingMonitor : public cZovStoreMonitor
{
public:
    explicit CountingMonitor(bool local) : cZovStoreMonitor(local) {}
    // Overridden to count calls, which makes visible how often the base class decides to connect.
    void ConnectToStore() override { ++m_iConnections; }
    int m_iConnections = 0;
};

TEST_F(Store, AMonitorConnectsOnceOnItsEvent)
{
    // The constructor flag picks the event: true waits for OnGameDataLoaded, false for
    // OnStoreInitialised.
    CountingMonitor local(true);
    CountingMonitor platform(false);
    Log::Capture capture;
    EXPECT_FALSE(local.CheckStoreConnection());
    EXPECT_TRUE(capture.Contains("ZovStore not initialized"));
    cSaveDataManager::OnGameDataLoaded.Raise();
    // The second raise must change nothing, since a monitor connects once however often its event
    // comes.
    cSaveDataManager::OnGameDataLoaded.Raise();
    EXPECT_EQ(local.m_iConnections, 1);
    EXPECT_EQ(platform.m_iConnections, 0);
    EXPECT_TRUE(local.CheckStoreConnection());
    cZovStore::OnStoreInitialised.Raise();
    EXPECT_EQ(platform.m_iConnections, 1);
}

TEST_F(Store, AGoneMonitorIsNotCalled)
{
    {
        // The inner block destroys the monitor before the event is raised, so its subscription has
        // to end with it.
        CountingMonitor local(true);
    }
    cSaveDataManager::OnGameDataLoaded.Raise(); // ASan would see a call into the gone monitor
    SUCCEED();
}
} // namespace
