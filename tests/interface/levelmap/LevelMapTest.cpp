/*
 * Tests the level map: placeholders built from map data, the pooler that lends nodes to those near
 * the visible window, the line path and the loading of the data file. MakeMap builds the scroll
 * view, its content and the pooler, in that order, and wakes the pooler last. Tests then scroll,
 * run frames and compare the placeholders that hold a node with a set worked out from the map data
 * alone. Nodes that are not placed wait in one queue per kind, so placed and waiting nodes
 * together must add up to the number created.
 */
#include "interface/levelmap/cLevelMapData.h"
#include "interface/levelmap/cScrollLinePath.h"
#include "interface/levelmap/cScrollNodePooler.h"
#include "interface/levelmap/cScrollNodes.h"
#include "interface/lists/cScrollViewScroller.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TempFolder.h"

#include <set>

namespace
{
// A level map from data inside a vertical scroll view 400 × 300, with its pooler.
class LevelMapTest : public UiTest
{
protected:
    void MakeMap(const cLevelMapData& map)
    {
        Canvas* canvas = MakeCanvas();
        RectTransform* view = AddRect(canvas->GetGameObject(), "View", {0.5f, 0.5f}, {400.0f, 300.0f});
        GameObject* viewObject = view->GetGameObject();
        auto* scroll = viewObject->AddComponent<ScrollRect>();
        scroll->m_bHorizontal = false;
        scroll->m_MovementType = ScrollRect::eMovementType::CLAMPED;
        GameObject* content = viewObject->CreateChild("Content");
        auto* contentRect = content->AddComponent<RectTransform>();
        // Anchored to the view's top edge and stretched over its width, with the pivot at the top.
        // The content therefore hangs down from the top by the length of the map.
        contentRect->m_AnchorMin = {0.0f, 1.0f};
        contentRect->m_AnchorMax = {1.0f, 1.0f};
        contentRect->m_Pivot = {0.5f, 1.0f};
        contentRect->m_SizeDelta = {0.0f, map.m_fLength};
        scroll->m_Content = contentRect;
        m_Scroller = viewObject->AddComponent<cScrollViewScroller>();
        m_Scroller->m_ScrollRect = scroll;
        m_Holders = map.BuildHolders(*content);

        // Kept inactive until the scroll view, holders and templates are set, so the pooler does
        // not wake with empty fields.
        GameObject* poolObject = viewObject->CreateChild("Pool", false);
        m_Pooler = poolObject->AddComponent<cScrollNodePooler>();
        m_Pooler->m_ScrollView = m_Scroller;
        m_Pooler->m_HolderList = m_Holders;
        // The template's index is the kind of node it makes. Kind 0 gets the level node with its
        // number text; the other two get the plain base node.
        m_Pooler->m_NodeTemplates[0] = Prefab{"Level", [](GameObject& o)
                                              {
                                                  o.AddComponent<RectTransform>();
                                                  o.AddComponent<cScrollLevelNode>();
                                              }};
        for (std::size_t kind : {1u, 2u})
        {
            m_Pooler->m_NodeTemplates[kind] = Prefab{"Node", [](GameObject& o)
                                                     {
                                                         o.AddComponent<RectTransform>();
                                                         o.AddComponent<cScrollNodeBase>();
                                                     }};
        }
        poolObject->SetActive(true);
        m_Scroller->SetNormalizedScrollValue(1.0f); // the top of the map
        Frames(3);
    }

    std::set<int> Placed() const
    {
        std::set<int> out;
        for (int i = 0; i < static_cast<int>(m_Holders.size()); ++i)
        {
            // PlacedNode gives null for a placeholder that holds no node at the moment.
            if (m_Pooler->PlacedNode(i) != nullptr)
            {
                out.insert(i);
            }
        }
        return out;
    }

    // The placeholders whose position lies in the window of a 300-unit view at this distance from
    // the top, with the pooler's 50 units before and after.
    std::set<int> Expected(const cLevelMapData& map, float top) const
    {
        std::set<int> out;
        for (int i = 0; i < static_cast<int>(map.m_Holders.size()); ++i)
        {
            const float p = map.m_Holders[static_cast<std::size_t>(i)].m_fPosition;
            // Both ends count. With the map at its top the window runs from -50 to 350, so a
            // placeholder at exactly 350 is expected to have a node.
            if (p >= top - 50.0f && p <= top + 300.0f + 50.0f)
            {
                out.insert(i);
            }
        }
        return out;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            World::Get().Frame(0.1f);
        }
    }

    static cLevelMapData Installed()
    {
        std::vector<std::string> problems;
        auto map =
            cLevelMapData::Load(std::string(CAKESHOP_SOURCE_DIR) + "/data/levelmap/levelmap.json", problems);
        // The message is only built when the check fails, that is when the list has a first entry
        // to show.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // A failed load gives an empty map here instead of access to an empty optional.
        return map.value_or(cLevelMapData{});
    }

    cScrollViewScroller* m_Scroller = nullptr;
    cScrollNodePooler* m_Pooler = nullptr;
    std::vector<cScrollNodeHolder*> m_Holders;
};

TEST_F(LevelMapTest, PlaceholdersAreNumberedOverAllAndPerKind)
{
    const cLevelMapData map = Installed();
    MakeMap(map);
    // Three levels, a gate, two levels, an unlockable, ...
    const int expectedType[] = {0, 1, 2, 0, 3, 4, 0};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(m_Holders[static_cast<std::size_t>(i)]->m_nGeneralIndex, i);
        EXPECT_EQ(m_Holders[static_cast<std::size_t>(i)]->m_nTypeIndex, expectedType[i]) << i;
    }
    // The level nodes at the top show 1, 2, 3; the gate's node is not a level node.
    for (int i : {0, 1})
    {
        // The cast gives null both for a placeholder without a node and for a node of another
        // class, so one check covers both.
        auto* node = dynamic_cast<cScrollLevelNode*>(m_Pooler->PlacedNode(i));
        ASSERT_NE(node, nullptr) << i;
        EXPECT_EQ(node->m_LevelNumberText, std::to_string(i + 1));
        // A placed node is moved below its placeholder, not left under the pool.
        EXPECT_EQ(node->GetGameObject()->Parent(), m_Holders[static_cast<std::size_t>(i)]->GetGameObject());
    }
}

TEST_F(LevelMapTest, NodesFollowTheWindowAndGoBackToThePool)
{
    const cLevelMapData map = Installed();
    MakeMap(map);
    // The distance the content can travel: its length less the 300 units that the view shows.
    const float range = map.m_fLength - 300.0f;
    EXPECT_EQ(Placed(), Expected(map, 0.0f));
    // Goes down to the very end and back to the top, so nodes have to be returned and lent again.
    for (float top : {620.0f, 1530.0f, range, 0.0f})
    {
        SCOPED_TRACE(top);
        // The normalized value is 1 at the top and 0 at the bottom. For top = range this gives 1 -
        // 1 = 0.
        m_Scroller->SetNormalizedScrollValue(1.0f - top / range);
        Frames(1);
        EXPECT_EQ(Placed(), Expected(map, top));
        for (int i = 0; i < static_cast<int>(m_Holders.size()); ++i)
        {
            if (cScrollNodeBase* node = m_Pooler->PlacedNode(i))
            {
                EXPECT_TRUE(node->GetGameObject()->ActiveInHierarchy());
                // Nodes are reused only within their kind, so a level placeholder never shows a
                // gate's node.
                EXPECT_EQ(node->m_Type, m_Holders[static_cast<std::size_t>(i)]->m_Type);
            }
        }
        std::size_t idle = 0;
        for (const auto& queue : m_Pooler->m_PooledNodesQueue)
        {
            idle += queue.size();
            for (cScrollNodeBase* node : queue)
            {
                // A waiting node must be hidden and back under the pooler's object; otherwise it
                // would still show at its old place.
                EXPECT_FALSE(node->GetGameObject()->ActiveInHierarchy());
                EXPECT_EQ(node->GetGameObject()->Parent(), m_Pooler->GetGameObject());
            }
        }
        EXPECT_EQ(idle + Placed().size(), 30u); // nothing made beyond the ten of each kind
    }
    EXPECT_EQ(m_Pooler->CreatedNodeCount(), 30);
}

TEST_F(LevelMapTest, AnEleventhLevelNodeIsMadeWithAWarning)
{
    cLevelMapData map;
    map.m_fLength = 300.0f;
    for (int i = 0; i < 11; ++i)
    {
        // The positions run from 0 to 200, all inside the window of -50 to 350, so all eleven
        // level nodes are wanted at once while the pool holds ten.
        map.m_Holders.push_back({cScrollNodeBase::eType::LEVEL, 20.0f * static_cast<float>(i)});
    }
    // Starts before MakeMap, because the pool already runs short during the frames in there.
    Log::Capture capture;
    MakeMap(map);
    EXPECT_EQ(Placed().size(), 11u);
    // Ten nodes for each of three kinds, plus the one made on demand.
    EXPECT_EQ(m_Pooler->CreatedNodeCount(), 31);
    EXPECT_TRUE(capture.Contains("Needed to create a new instance of type 'LEVEL'"));
}

TEST(LevelMapNodes, SettingTheSameStateWarnsAndChangesNothing)
{
    Log::Capture capture;
    cScrollNodeBase node;
    node.SetState(cScrollNodeBase::eState::UNLOCKING);
    EXPECT_EQ(node.m_State, cScrollNodeBase::eState::UNLOCKING);
    // Repeats the state just set: this call has to warn and leave the state as it is.
    node.SetState(cScrollNodeBase::eState::UNLOCKING);
    EXPECT_EQ(node.m_State, cScrollNodeBase::eState::UNLOCKING);
    EXPECT_TRUE(capture.Contains("Trying to set a state which is already active"));
}

TEST(LevelMapLine, RunsFromTheStartToTheEnd)
{
    cScrollLinePath line;
    // The points are relative to the start. From (10, 20) to (110, 220) they run from about (0, 0)
    // to (100, 200).
    line.Setup({10.0f, 20.0f}, {110.0f, 220.0f});
    ASSERT_EQ(line.m_LinePoints.size(), 10u);
    EXPECT_FLOAT_EQ(line.m_LinePosition.z, -5.0f);
    EXPECT_NEAR(line.m_LinePoints[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(line.m_LinePoints[9].x, 100.0f, 1e-3f);
    EXPECT_NEAR(line.m_LinePoints[9].y, 200.0f, 1e-3f);
    EXPECT_LT(line.m_LinePoints[1].x, 0.0f); // swings back behind the start early on
    // Half-way the cosine weight is (1 - cos(π/2)) / 2 = 0.5, which gives the mean of 2 and 4.
    EXPECT_FLOAT_EQ(cScrollLinePath::CosineInterpolate(2.0f, 4.0f, 0.5f), 3.0f);
    // The curve runs between the two middle values, so a parameter of 0 returns the second one, 1.
    EXPECT_FLOAT_EQ(cScrollLinePath::CubicInterpolate(0.0f, 1.0f, 2.0f, 3.0f, 0.0f), 1.0f);
}

TEST(LevelMapDataFile, BadEntriesAreReportedByKeyAndGiveNoMap)
{
    TempFolder folder;
    const std::string path = folder.File("levelmap.json");
    struct Case
    {
        const char* m_sJson;
        const char* m_sProblem;
    };
    // Each text has one mistake: an unknown type, a position beyond the length, a position lower
    // than the one before, a negative length, and an array in place of the object.
    const Case cases[] = {
        {R"({"length": 500, "holders": [{"type": "BOSS", "position": 10}]})", "holders[0].type"},
        {R"({"length": 500, "holders": [{"type": "LEVEL", "position": 900}]})", "holders[0].position"},
        {R"({"length": 500, "holders": [{"type": "LEVEL", "position": 90}, {"type": "GATE", "position": 10}]})",
         "holders[1].position"},
        {R"({"length": -1, "holders": []})", "length"},
        {R"([1, 2])", "not an object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sJson);
        // Has to succeed, or the load below would read the file of the previous case.
        ASSERT_TRUE(Files::WriteAtomic(path, c.m_sJson));
        std::vector<std::string> problems;
        EXPECT_FALSE(cLevelMapData::Load(path, problems).has_value());
        // Exactly one problem for one mistake; this also guards the access to problems[0] below.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.m_sProblem), std::string::npos) << problems[0];
    }
}
} // namespace
