// A pooled object with a trail, switched on at a new place, draws no streak back to its last place.

#include "floor/pickups/cTrailObject.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
} // namespace

// Builds an inactive coin with a trail on a canvas. The world and the clock are reset before and
// after each test, since both are global.
class TrailObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        Time::Reset();
        Scene* scene = World::Get().CreateScene("Main");
        GameObject* root = scene->CreateObject("UI");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        m_Coin = root->CreateChild("Coin", false);
        m_Rect = m_Coin->AddComponent<RectTransform>();
        m_Rect->SetAnchored({0.5f, 0.5f}, {40, 40});
        m_Trail = m_Coin->AddComponent<TrailRenderer>();
        // The lifetime is set before the coin is first switched on, because cTrailObject remembers
        // the value it finds and later restores it.
        m_Trail->m_fTime = 0.4f;
        m_Trail->m_fMinVertexDistance = 1.0f;
        m_Object = m_Coin->AddComponent<cTrailObject>();
    }
    void TearDown() override
    {
        World::Reset();
        Time::Reset();
    }

    GameObject* m_Coin = nullptr;
    RectTransform* m_Rect = nullptr;
    TrailRenderer* m_Trail = nullptr;
    cTrailObject* m_Object = nullptr;
};

TEST_F(TrailObjectTest, SwitchingOnAtANewPlaceErasesTheTrailForOneFrame)
{
    m_Coin->SetActive(true);
    ASSERT_EQ(m_Object->m_Trails.size(), 1u);
    // The stored lifetime must be the original 0.4, as it is the only copy while the trail's own
    // value is negative.
    EXPECT_FLOAT_EQ(m_Object->m_fTrailTimes[0], 0.4f);
    World::Get().Frame(FRAME); // the first frame gives the lifetime back
    for (int i = 0; i < 5; ++i)
    {
        // Steps of 20 pixels are well above the minimum vertex distance of 1, so the moves leave
        // several points behind.
        m_Rect->m_AnchoredPosition = {static_cast<float>(i) * 20.0f, 0.0f};
        World::Get().Frame(FRAME);
    }
    // There must be an old trail, or the check for an erased one would prove nothing.
    ASSERT_GT(m_Trail->PointCount(), 1);

    // Back to the pool, then out again far away.
    m_Coin->SetActive(false);
    // The coin is moved while it is off, as a pool would do. The trail never sees the jump as a
    // movement.
    m_Rect->m_AnchoredPosition = {-400.0f, 600.0f};
    m_Coin->SetActive(true);
    EXPECT_EQ(m_Trail->PointCount(), 0);
    // A negative lifetime keeps the trail empty until the next frame gives the 0.4 back.
    EXPECT_LT(m_Trail->m_fTime, 0.0f);
    EXPECT_TRUE(m_Object->m_bJustActivated);
    World::Get().Frame(FRAME);
    EXPECT_FLOAT_EQ(m_Trail->m_fTime, 0.4f);
    EXPECT_FALSE(m_Object->m_bJustActivated);
    World::Get().Frame(FRAME);
    for (int i = 0; i < m_Trail->PointCount(); ++i)
    {
        // The canvas centre is (540, 960) on screen and y turns downwards, so (-400, 600) becomes
        // (140, 360).
        EXPECT_EQ(m_Trail->PointAt(i).m_Position, (Vec2{540 - 400, 960 - 600})); // only the new place
    }

    // This SetActive belongs to the component: it switches the trails on and off, while the coin
    // itself stays active.
    m_Object->SetActive(false);
    EXPECT_FALSE(m_Trail->Enabled());
    m_Object->SetActive(true);
    EXPECT_TRUE(m_Trail->Enabled());
}
