#pragma once
// A small shop for the table and customer tests: the coins-and-likes scene (save data, currency
// manager, the VIP benefits), a row of tables with seats, a bar point, the character manager with
// customers and a waiter made without animators (every animation step finishes at once), the
// income multiplier, and cakes on board slots of their own. The tier table and the tuning are
// built in code, so each test states the values it relies on.

#include "app/scenes/ExecutionOrder.h"
#include "core/cGameplayConfiguration.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Physics.h"
#include "engine/Prefab.h"
#include "engine/SpriteRenderer.h"
#include "features/boosts/cBonusManager.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemData.h"
#include "floor/board/cSlot.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/customers/cDestination.h"
#include "floor/customers/cMood.h"
#include "floor/requests/cMergeItemRequest.h"
#include "floor/requests/cMergeItemRequestSettings.h"
#include "floor/tables/cEarningDisplaySlot.h"
#include "floor/tables/cEarningSlotManager.h"
#include "tests/core/currency/CurrencyScene.h"
#include "tests/support/GameFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShopTest
{
using CurrencyTest::Coins;
using CurrencyTest::ValueOf;
using eState = cCharacter::eState;
using eType = cCharacter::eType;

inline constexpr float FRAME = 1.0f / 60.0f;
// Where the tables stand and how far from the street their seats' routes start.
inline constexpr float TABLE_Z = 2.0f;
inline constexpr float STREET_Z = -1.0f;

// A one-segment route (a straight line as a cubic curve).
inline cRoute StraightRoute(const Vec3& from, const Vec3& to)
{
    cRoute route;
    const Vec3 a = Vec3::Lerp(from, to, 1.0f / 3.0f);
    const Vec3 b = Vec3::Lerp(from, to, 2.0f / 3.0f);
    route.m_Points = {{from.x, from.y, from.z}, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {to.x, to.y, to.z}};
    route.Build();
    return route;
}

struct Options
{
    int m_iTables = 3;
    int m_iCustomers = 3;
    int m_iPremium = 0;
    bool m_bWaiter = true;
    bool m_bStools = false;
    bool m_bBubbles = true;
    bool m_bBonusManager = true;
    bool m_bTimeManager = false;
};

class Fixture : public CurrencyTest::Fixture
{
protected:
    void SetUp() override
    {
        CurrencyTest::Fixture::SetUp();
        // Mood as the game plays it: starts at 1, falls 0.04/s without a cake, rises 0.1/s with one.
        m_Config.m_SadRate = -0.04f;
        m_Config.m_SadThreshold = -0.25f;
        m_Config.m_HappyRate = 0.1f;
        m_Config.m_HappyThreshold = 0.25f;
        m_Config.m_HappyTapBonus = 0.1f;
        m_Config.m_MaxRequests = 3;
        // One customer a second.
        m_Config.m_SpawnTimerVariation.m_Keys = {{0.0f, 1.0f}, {1.0f, 1.0f}};
        m_Config.OnEnable();
        for (int tier = 0; tier < 6; ++tier)
        {
            cMergeItemData data;
            data.m_Level = tier;
            data.m_fTimeToEarn = 10.0f;
            data.m_EarnPerSecond = Coins(static_cast<double>(1 << tier));
            data.m_Title = "Tier" + std::to_string(tier);
            m_Tiers.push_back(data);
        }
    }

    // Builds the shop into the coins-and-likes scene and runs its first frame (the save data loads).
    void BuildShop(Options options = {})
    {
        m_ShopOptions = options;
        CurrencyTest::Options currency;
        currency.m_bVIP = true;
        currency.m_bTimeManager = options.m_bTimeManager;
        RegisterExecutionOrder(World::Get());
        Build(currency, false);
        m_Scene = World::Get().FindScene("CurrencyTest");

        for (int i = 0; i < options.m_iTables; ++i)
        {
            m_Tables.push_back(AddTable(i));
        }
        // Made switched off so that the fields are in place when it wakes, as in a scene being built.
        GameObject* tablesObject = m_Scene->CreateObject("EarningSlotManager", false);
        auto* tables = tablesObject->AddComponent<cEarningSlotManager>();
        tables->m_Configuration = &m_Config;
        tables->m_Slots = m_Tables;
        tablesObject->SetActive(true);
        m_TableManager = tables;
        if (options.m_bBonusManager)
        {
            m_Bonus = m_Scene->CreateObject("BonusManager")->AddComponent<cBonusManager>();
            m_Bonus->m_Configuration = &m_Config;
        }

        GameObject* managerObject = m_Scene->CreateObject("CharacterManager", false);
        m_Manager = managerObject->AddComponent<cCharacterManager>();
        m_Manager->m_Configuration = &m_Config;
        m_Manager->m_ZombieEatTime = {1.0f, 1.0f};
        m_Manager->m_WaiterIdleTime = {1.0f, 1.0f};
        m_Manager->m_WaiterTime = {5.0f, 5.0f};
        for (int i = 0; i < options.m_iTables; ++i)
        {
            auto seat = std::make_unique<cDestination>();
            seat->m_Type = options.m_bStools ? cDestination::eType::STOOL : cDestination::eType::SEAT;
            const float x = static_cast<float>(i) * 1.5f;
            seat->m_Routes.push_back(Straight({x, 0.0f, STREET_Z}, {x, 0.0f, TABLE_Z + 0.5f}));
            if (options.m_bStools)
            {
                seat->m_Routes.push_back(Straight({x + 0.5f, 0.0f, STREET_Z}, {x, 0.0f, TABLE_Z + 0.5f}));
            }
            seat->m_Slot = m_Tables[static_cast<std::size_t>(i)];
            m_Manager->m_Seats.push_back(std::move(seat));
        }
        auto bar = std::make_unique<cDestination>();
        bar->m_Type = cDestination::eType::BAR_POINT;
        bar->m_Routes.push_back(Straight({6.0f, 0.0f, 6.0f}, {6.0f, 0.0f, 5.0f}));
        m_Manager->m_BarPoints.push_back(std::move(bar));
        for (int i = 0; i < options.m_iCustomers; ++i)
        {
            m_Manager->m_CharacterTemplates.push_back(
                Template("Customer" + std::to_string(i), eType::CUSTOMER));
        }
        for (int i = 0; i < options.m_iPremium; ++i)
        {
            m_Manager->m_CharacterTemplates.push_back(Template("VIP" + std::to_string(i), eType::PREMIUM));
        }
        if (options.m_bWaiter)
        {
            m_Manager->m_CharacterTemplates.push_back(Template("Waiter", eType::WAITER_LEVEL_1));
        }
        managerObject->SetActive(true);
        Frame();
        cSaveDataPlayer* player = Main::SaveDataPlayer();
        player->SetTutorialCompleted(static_cast<std::int32_t>(cFTUEManager::eType::NEW_LIKES));
        player->SetHighestMergeItemLevel(3);
    }

    static cRoute Straight(const Vec3& from, const Vec3& to) { return StraightRoute(from, to); }

    cSlot* AddTable(int index)
    {
        GameObject* object = m_Scene->CreateObject("Table" + std::to_string(index));
        object->GetTransform().m_LocalPosition = {static_cast<float>(index) * 1.5f, 0.0f, TABLE_Z};
        auto* slot = object->AddComponent<cSlot>();
        auto* collider = object->AddComponent<BoxCollider>();
        collider->m_Center = {0.0f, 0.3f, 0.0f};
        collider->m_Size = {0.8f, 0.8f, 0.6f};
        GameObject* visualObject = object->CreateChild("Visual");
        visualObject->GetTransform().m_LocalPosition = {0.0f, 0.5f, 0.0f};
        GameObject* cakeObject = visualObject->CreateChild("Cake");
        auto* cakePicture = cakeObject->AddComponent<SpriteRenderer>();
        auto* visual = visualObject->AddComponent<cEarningDisplaySlot>();
        visual->m_Configuration = &m_Config;
        visual->m_SpriteRenderer = cakePicture;
        slot->m_EarningDisplaySlot = visual;
        return slot;
    }

    std::shared_ptr<const Prefab> Template(const std::string& name, eType type)
    {
        auto prefab = std::make_shared<Prefab>();
        prefab->m_sName = name;
        const cGameplayConfiguration* config = &m_Config;
        const bool bubbles = m_ShopOptions.m_bBubbles;
        const std::vector<cMergeItemData>* tiers = &m_Tiers;
        prefab->m_Build = [config, type, bubbles, tiers](GameObject& object)
        {
            GameObject* thumb = object.CreateChild("ThumbHolder");
            thumb->GetTransform().m_LocalPosition = {0.0f, 1.2f, 0.0f};
            if (bubbles && type != eType::WAITER_LEVEL_1 && type != eType::WAITER_LEVEL_2)
            {
                GameObject* holder = thumb->CreateChild("Bubbles");
                const cMergeItemRequestSettings settings;
                cMergeItemRequest* request = cMergeItemRequest::CreateBubble(*holder, &settings);
                request->m_Tiers = tiers;
                GameObject* moodObject = holder->CreateChild("Mood");
                moodObject->AddComponent<cMood>()->m_Configuration = config;
            }
            auto* character = object.AddComponent<cCharacter>();
            character->m_Type = type;
            character->m_Configuration = config;
            character->m_WalkingSpeed = 2.0f;
            character->m_SlowDownDistance = 0.1f;
            character->m_SlowDown = 2.0f;
            character->m_MinSpeed = 0.5f;
            character->m_ExitPosition = STREET_Z + 0.5f;
            character->m_AccelerateStart = 1000.0f; // no fast band
            character->m_AccelerateEnd = -1000.0f;
            character->m_ThumbHolder = thumb;
            character->m_Likes.m_LikesRange = {2.0f, 2.0f};
            character->m_Likes.m_MaxRequestLikes = 5;
        };
        return prefab;
    }

    // A cake of a tier on a board slot of its own (the slot's object is named BoardSlot<i>).
    cMergeItem* MakeCake(int tier)
    {
        const int i = static_cast<int>(m_BoardSlots.size());
        auto* boardSlot = m_Scene->CreateObject("BoardSlot" + std::to_string(i))->AddComponent<cSlot>();
        boardSlot->m_Index = i;
        m_BoardSlots.push_back(boardSlot);
        auto* cake = m_Scene->CreateObject("Cake" + std::to_string(i))->AddComponent<cMergeItem>();
        cake->SetCurrentData(&m_Tiers[static_cast<std::size_t>(tier)], tier);
        cake->SetSlot(boardSlot, true);
        return cake;
    }

    // Puts a cake on a table as a finished flight does.
    static void Serve(cMergeItem* cake, cSlot* table) { cake->SetSlot(table, true); }

    void Run(float seconds)
    {
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            Frame(FRAME);
        }
    }

    // Runs frames until the condition holds, at most `seconds` of game time; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float seconds = 30.0f)
    {
        return RunFramesUntil(condition, seconds, FRAME, [this] { Frame(FRAME); });
    }

    // Brings a free customer to the table's seat (without starting the manager's spawning, so no
    // one else comes) and waits for it to sit; none when no one sat in time.
    cCharacter* SeatedAt(cSlot* table, float seconds = 30.0f)
    {
        cCharacter* customer = table->m_Seat->m_Character;
        if (customer == nullptr)
        {
            customer = table->m_Seat->SpawnCharacter(static_cast<std::int32_t>(eType::CUSTOMER), false);
        }
        if (customer == nullptr)
        {
            return nullptr;
        }
        const bool sat = RunUntil([&] { return customer->CanLeave(); }, seconds);
        return sat ? customer : nullptr;
    }

    double Balance(cCurrencyManager::eCurrencies currency) const
    {
        return ValueOf(Main::CurrencyManager->GetCurrency(currency));
    }

    Options m_ShopOptions;
    cGameplayConfiguration m_Config;
    std::vector<cMergeItemData> m_Tiers;
    Scene* m_Scene = nullptr;
    std::vector<cSlot*> m_Tables;
    std::vector<cSlot*> m_BoardSlots;
    cEarningSlotManager* m_TableManager = nullptr;
    cCharacterManager* m_Manager = nullptr;
    cBonusManager* m_Bonus = nullptr;
};
} // namespace ShopTest
