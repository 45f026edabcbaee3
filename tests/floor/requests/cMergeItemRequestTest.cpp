/*
 * Follows a customer's request bubble from opening to its end, through its two views, the tick,
 * saving at quit and a tap from the camera. The fixture builds a bubble on a customer with ten
 * made-up tiers and records the opened, fulfilled and withdrawn events. The tests call the
 * bubble's methods and mostly move time with its own Step, through Settle, so animations can be
 * stopped between two states. Two tests add the real chooser and the real save data to see the
 * effect of a request's end on them, and the last draws the bubble through a camera and taps it by
 * ray.
 */
#include "floor/requests/cMergeItemRequest.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "floor/board/cMergeItemData.h"
#include "floor/requests/cCakeRequestManager.h"
#include "interface/camera/cCameraFacingBillboard.h"
#include "tests/floor/requests/CakeRequestTestContext.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using eAnim = cMergeItemRequest::eAnimTypes;
using eState = cMergeItemRequest::eFulfilledState;

class MergeItemRequestTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override
    {
        World::Get().RegisterScene("Test", [](Scene&) {});
        World::Get().LoadScene("Test");
        World::Get().Frame(0.1f);
        m_Scene = World::Get().FindScene("Test");

        for (int tier = 0; tier < 10; ++tier)
        {
            cMergeItemData data;
            data.m_Title = "Tier" + std::to_string(tier);
            // Gives each tier its own scale, so a picture can be told by its size as well as its
            // name: tier 3 has 1.3.
            data.m_ImageScale = 1.0f + 0.1f * static_cast<float>(tier);
            m_Tiers.push_back(data);
        }
        m_Customer = m_Scene->CreateObject("Customer");
        m_Customer->GetTransform().m_LocalPosition = {1.0f, 2.0f, 0.0f};
        m_Bubble = cMergeItemRequest::CreateBubble(*m_Customer, &m_Settings);
        // The bubble reads this vector through a pointer, so a test may edit a tier in place
        // before calling Show.
        m_Bubble->m_Tiers = &m_Tiers;

        // These callbacks capture the fixture, so they must not be raised once it is gone.
        cEventManager::OnNewCakeRequest.Add(this, 1, [this](int tier) { m_Opened.push_back(tier); });
        cEventManager::OnCakeRequestFulfilled.Add(this, 2, [this](int tier) { m_Fulfilled.push_back(tier); });
        cMergeItemRequest::OnRequestWithdrawn.Add(this, 3, [this](int tier) { m_Withdrawn.push_back(tier); });
    }
    void TearDown() override { StaticState::Reset(); }

    // Runs the bubble's own step until its animations are over (never longer than two seconds).
    void Settle()
    {
        for (int i = 0; i < 200 && m_Bubble->IsAnimating(); ++i)
        {
            m_Bubble->Step(0.01f);
        }
        // A failed ASSERT here leaves only this helper. The calling test carries on with its next
        // line.
        ASSERT_FALSE(m_Bubble->IsAnimating());
    }
    bool SmallActive() const { return m_Bubble->m_SmallRequest->GetGameObject()->ActiveSelf(); }
    bool LargeActive() const { return m_Bubble->m_LargeRequest->GetGameObject()->ActiveSelf(); }
    float ViewScale() const
    {
        return m_Bubble->m_SmallRequest->GetGameObject()->GetTransform().m_LocalScale.x;
    }

    Scene* m_Scene = nullptr;
    cMergeItemRequestSettings m_Settings;
    std::vector<cMergeItemData> m_Tiers;
    GameObject* m_Customer = nullptr;
    cMergeItemRequest* m_Bubble = nullptr;
    std::vector<int> m_Opened, m_Fulfilled, m_Withdrawn;
};

TEST_F(MergeItemRequestTest, ShowOpensTheRequestAndGrowsTheSmallViewWithTheTiersPictures)
{
    EXPECT_FALSE(m_Bubble->IsShown());
    m_Bubble->Show(3, 1);
    EXPECT_EQ(m_Opened, std::vector<int>{3});
    EXPECT_TRUE(m_Bubble->IsShown());
    EXPECT_TRUE(m_Bubble->IsOpen());
    EXPECT_TRUE(SmallActive());
    EXPECT_FALSE(LargeActive());
    EXPECT_EQ(m_Bubble->m_SmallRequest->m_Offset, 1);
    // The view is active from the start but has no size until the first step of its entering
    // animation.
    EXPECT_FLOAT_EQ(ViewScale(), 0.0f);
    EXPECT_EQ(m_Bubble->m_AnimQueue.front(), eAnim::ENTERING);

    EXPECT_EQ(m_Bubble->m_SmallIcon->m_Sprite.m_sName, "Tier3");
    // The recipe shows what is merged and what comes out: two cakes of the tier below, then the
    // requested tier itself.
    EXPECT_EQ(m_Bubble->m_LargeIcons[0]->m_Sprite.m_sName, "Tier2");
    EXPECT_EQ(m_Bubble->m_LargeIcons[1]->m_Sprite.m_sName, "Tier2");
    EXPECT_EQ(m_Bubble->m_LargeIcons[2]->m_Sprite.m_sName, "Tier3");
    EXPECT_FLOAT_EQ(m_Bubble->m_SmallIcon->GetGameObject()->GetTransform().m_LocalScale.x, 1.3f);
    EXPECT_FLOAT_EQ(m_Bubble->m_LargeIcons[0]->GetGameObject()->GetTransform().m_LocalScale.x, 1.2f);

    Settle();
    EXPECT_FLOAT_EQ(ViewScale(), 1.0f);
    EXPECT_EQ(m_Bubble->m_PreviousAnim, eAnim::ENTERING);
}

// The wanted cake is drawn as the board draws it: its body, frosting, topping and number, the
// number large enough to read over the picture and light on a dark cake; the tick shows alone.
TEST_F(MergeItemRequestTest, TheSmallViewShowsTheBoardsPictureWithAReadableNumber)
{
    // A reference into the fixture's table. The changes have to be made before Show, which sets
    // the sprites from it.
    cMergeItemData::cPicture& picture = m_Tiers[5].m_Image;
    picture.m_sColor = "#6D4C41";
    picture.m_sFrosting = "#4E342E";
    picture.m_sTopping = "";
    picture.m_sLabel = "6";
    picture.m_sLabelColor = "#5A3222";
    m_Bubble->Show(5, 0);
    SpriteRenderer* icon = m_Bubble->m_SmallIcon;
    // The parts are children of the icon found by name, and they must exist even when they show
    // nothing, since the result is used unchecked.
    const auto part = [icon](const char* name)
    { return icon->GetGameObject()->FindChild(name)->GetComponent<SpriteRenderer>(); };
    EXPECT_TRUE(part("Frosting")->m_bHasSprite);
    EXPECT_FALSE(part("Topping")->m_bHasSprite) << "a tier without a topping shows none";
    SpriteRenderer* label = part("Label");
    ASSERT_TRUE(label->m_bHasSprite);
    EXPECT_EQ(label->m_Sprite.m_sLabel, "6");
    EXPECT_TRUE(icon->m_Sprite.m_sLabel.empty()) << "the number is drawn once, over the frosting";
    EXPECT_GT(label->m_iSortingOrder, part("Frosting")->m_iSortingOrder);
    // Its text (0.3 of the label's height) is half the body's height.
    EXPECT_NEAR(label->m_Size.y * 0.3f, icon->m_Size.y * 0.5f, 1e-4f);
    EXPECT_GT(label->m_Sprite.m_LabelColor.r, 0.9f) << "a dark label on a dark cake turns light";

    // The tick replaces the picture of the body only, so the parts over it have to be cleared or
    // the number would stay on top of the tick.
    m_Bubble->SetFulfilled();
    for (const char* name : {"Frosting", "Topping", "Label"})
    {
        EXPECT_FALSE(part(name)->m_bHasSprite) << name;
    }
}

TEST_F(MergeItemRequestTest, TheTierIsClampedIntoTheTableAndTierZeroShowsTierZeroThrice)
{
    // Ten tiers make 9 the top. The event carries the clamped tier too, so listeners are not told
    // of a tier outside the table.
    m_Bubble->Show(15, 0);
    EXPECT_EQ(m_Bubble->GetRequestedItemLevel(), 9);
    m_Bubble->Show(-4, 0);
    EXPECT_EQ(m_Bubble->GetRequestedItemLevel(), 0);
    // Tier 0 has no tier below it, so the two ingredients fall back to tier 0 as well.
    for (SpriteRenderer* icon : m_Bubble->m_LargeIcons)
    {
        EXPECT_EQ(icon->m_Sprite.m_sName, "Tier0");
    }
    EXPECT_EQ(m_Opened, (std::vector<int>{9, 0}));
    EXPECT_EQ(m_Withdrawn, std::vector<int>{9}) << "the unserved first request ended when the second opened";
}

TEST_F(MergeItemRequestTest, AnEmptyTierTableShowsTheAnyCakePictureAsTierZero)
{
    const std::vector<cMergeItemData> none;
    m_Bubble->m_Tiers = &none;
    m_Bubble->Show(5, 0);
    // Clamping to the last index of an empty table would give -1. The request is opened as tier 0
    // instead.
    EXPECT_EQ(m_Bubble->GetRequestedItemLevel(), 0);
    EXPECT_EQ(m_Bubble->m_SmallIcon->m_Sprite.m_sName, "AnyCake");
    EXPECT_EQ(m_Opened, std::vector<int>{0});
}

TEST_F(MergeItemRequestTest, TwoTapsInARowSwitchToTheRecipeOnce)
{
    m_Bubble->Show(4, 0);
    // The entering animation has to be over first, or it would still be at the front of the queue
    // when the exiting one is checked.
    Settle();
    EXPECT_TRUE(m_Bubble->ShowLargeRequest()) << "first tap";
    ASSERT_TRUE(m_Bubble->IsAnimating());
    EXPECT_EQ(m_Bubble->m_AnimQueue.front(), eAnim::EXITING);
    // Answered like the first tap but without queueing another switch, so the recipe comes up
    // once.
    EXPECT_TRUE(m_Bubble->ShowLargeRequest()) << "a second tap while the small view shrinks";

    // Stops as soon as the exiting animation has left the queue, which is the moment when the
    // recipe is active but still growing.
    while (m_Bubble->IsAnimating() && m_Bubble->m_AnimQueue.front() == eAnim::EXITING)
    {
        m_Bubble->Step(0.01f);
    }
    ASSERT_TRUE(m_Bubble->IsAnimating());
    EXPECT_TRUE(LargeActive());
    EXPECT_FALSE(SmallActive());
    EXPECT_FALSE(m_Bubble->ShowLargeRequest()) << "while the recipe grows";
    Settle();
    EXPECT_FALSE(m_Bubble->ShowLargeRequest()) << "once the recipe is shown";
    EXPECT_FLOAT_EQ(m_Bubble->m_LargeRequest->GetGameObject()->GetTransform().m_LocalScale.x, 1.0f);
}

TEST_F(MergeItemRequestTest, TapsOnTierZeroHiddenOrFulfilledBubblesDoNothing)
{
    EXPECT_FALSE(m_Bubble->ShowLargeRequest()) << "not shown";
    m_Bubble->Show(0, 0);
    Settle();
    EXPECT_FALSE(m_Bubble->ShowLargeRequest()) << "tier 0 has no recipe";
    // Opens a new request over the old one, so the refusal below comes from the fulfilled state
    // and not from tier 0.
    m_Bubble->Show(5, 0);
    Settle();
    m_Bubble->SetFulfilled();
    EXPECT_FALSE(m_Bubble->ShowLargeRequest()) << "fulfilled";
    EXPECT_FALSE(m_Bubble->m_bShowingLargeRequest);
}

TEST_F(MergeItemRequestTest, FulfilledWhileTheRecipeShowsGoesBackWithTheTickAndShrinksAwayLater)
{
    m_Bubble->Show(6, 0);
    Settle();
    ASSERT_TRUE(m_Bubble->ShowLargeRequest());
    Settle();
    ASSERT_TRUE(LargeActive());

    m_Bubble->SetFulfilled();
    // The event, the closed request and the tick's sprite all come at once, while the recipe is
    // still on screen. Only the change of views takes time.
    EXPECT_EQ(m_Fulfilled, std::vector<int>{6});
    EXPECT_FALSE(m_Bubble->IsOpen());
    EXPECT_TRUE(m_Bubble->IsFulfilled());
    EXPECT_EQ(m_Bubble->m_SmallIcon->m_Sprite.m_sName, "FulfilledTick");
    Settle();
    EXPECT_TRUE(SmallActive()) << "back to the small view";
    EXPECT_FALSE(LargeActive());
    EXPECT_EQ(m_Bubble->m_FulfilledState, eState::FULFILLED);

    // These steps add up to 2.9 s. The 0.11 after them makes 3.01 s, far enough past 3 s that
    // rounding in the sum does not matter.
    for (int i = 0; i < 29; ++i)
    {
        m_Bubble->Step(0.1f);
    }
    EXPECT_EQ(m_Bubble->m_FulfilledState, eState::FULFILLED) << "the tick shows for 3 s";
    m_Bubble->Step(0.11f);
    // The state changes when the shrinking starts, not when it is over.
    EXPECT_EQ(m_Bubble->m_FulfilledState, eState::DONE);
    ASSERT_TRUE(m_Bubble->IsAnimating());
    EXPECT_EQ(m_Bubble->m_AnimQueue.front(), eAnim::EXITING);
    Settle();
    EXPECT_FLOAT_EQ(ViewScale(), 0.0f);

    m_Bubble->SetFulfilled();
    EXPECT_EQ(m_Fulfilled.size(), 1u) << "only once";
    EXPECT_TRUE(m_Withdrawn.empty());
}

TEST_F(MergeItemRequestTest, EachOpenedRequestEndsExactlyOnceFulfilledOrWithdrawn)
{
    // Gets up unserved: withdrawn once.
    m_Bubble->Show(4, 0);
    m_Bubble->End();
    // End and Hide both close a request that is still open. Whichever comes first raises the
    // event, and later calls find nothing to close.
    m_Bubble->End();
    EXPECT_EQ(m_Withdrawn, std::vector<int>{4});
    EXPECT_EQ(m_Bubble->m_FulfilledState, eState::DONE);
    m_Bubble->Hide();
    EXPECT_EQ(m_Withdrawn.size(), 1u);
    EXPECT_FALSE(m_Bubble->IsShown());

    // Served, then gets up: fulfilled, never withdrawn.
    m_Bubble->Show(5, 0);
    m_Bubble->SetFulfilled();
    m_Bubble->End();
    m_Bubble->Hide();
    EXPECT_EQ(m_Fulfilled, std::vector<int>{5});
    EXPECT_EQ(m_Withdrawn.size(), 1u);

    // A bubble reset while its request is open (the character spawned again).
    m_Bubble->Show(7, 0);
    // Hide without End must report the request as well, or it would stay counted as open.
    m_Bubble->Hide();
    EXPECT_EQ(m_Withdrawn, (std::vector<int>{4, 7}));

    // A bubble that asked for nothing reports no fulfilment.
    m_Bubble->SetFulfilled();
    EXPECT_EQ(m_Fulfilled.size(), 1u);
}

TEST_F(MergeItemRequestTest, TheChooserStopsCountingARequestWhoseCustomerLeftUnserved)
{
    GameObject* object = m_Scene->CreateObject("CakeRequestManager");
    auto* chooser = object->AddComponent<cCakeRequestManager>();
    // No frame runs in this test, so Start has not seeded any list. The manager hears the events
    // from the moment it is added.
    chooser->SetContext(std::make_unique<CakeRequestTestContext>());

    m_Bubble->Show(4, 0);
    EXPECT_EQ(chooser->m_CurrentRequests, std::vector<int>{4});
    m_Bubble->End();
    EXPECT_TRUE(chooser->m_CurrentRequests.empty());
    EXPECT_FALSE(chooser->IsCurrentlyRequesting(4));

    m_Bubble->Show(4, 0);
    m_Bubble->SetFulfilled();
    EXPECT_TRUE(chooser->m_CurrentRequests.empty());
    // A second removal for the same request could take away an equal request of another customer,
    // as the chooser's list holds plain tiers.
    m_Bubble->End();
    EXPECT_TRUE(chooser->m_CurrentRequests.empty()) << "nothing removed twice";
}

TEST_F(MergeItemRequestTest, OnlyOpenRequestsAreSavedAtQuit)
{
    GameObject* saveObject = m_Scene->CreateObject("SaveDataManager");
    saveObject->AddComponent<cSaveDataComponent_Player>();
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    ASSERT_NE(player, nullptr);
    // Starts from an empty list, so the values read back at the end come from this bubble alone.
    player->ClearCustomerRequests();

    m_Bubble->Show(6, 0);
    // The only one of the four saves that finds an open request. The others come after it was
    // served, ended and hidden.
    m_Bubble->SaveRequest();
    m_Bubble->SetFulfilled(); // the customer now eats: its request is served
    m_Bubble->SaveRequest();
    m_Bubble->End();
    m_Bubble->SaveRequest();
    m_Bubble->Hide();
    m_Bubble->SaveRequest();

    EXPECT_EQ(player->GetNextCustomerRequest(), 6);
    // Reading a request takes it off the list, and -1 means none is left.
    EXPECT_EQ(player->GetNextCustomerRequest(), -1) << "the eating customer's request is not saved";
}

TEST_F(MergeItemRequestTest, AnAnimationWithoutKeysEndsAtOnce)
{
    // Two curves without keys, one for entering and one for exiting. Such an animation has to
    // finish inside the call that starts it, as no step is made here.
    m_Bubble->m_Animations = {AnimationCurve(), AnimationCurve()};
    m_Bubble->Show(4, 0);
    EXPECT_FALSE(m_Bubble->IsAnimating());
    EXPECT_TRUE(m_Bubble->m_AnimQueue.empty());
    EXPECT_FLOAT_EQ(ViewScale(), 1.0f) << "an entering view without a curve is simply there";
    EXPECT_TRUE(m_Bubble->ShowLargeRequest());
    EXPECT_TRUE(LargeActive());
    EXPECT_FALSE(SmallActive());
    // Goes further: with no curves in the list at all, looking one up must still work and the
    // views must still change places.
    m_Bubble->m_Animations.clear();
    m_Bubble->HideLargeRequest();
    EXPECT_TRUE(SmallActive());
    EXPECT_TRUE(m_Bubble->m_AnimQueue.empty());
}

// ---- drawn through the main camera, tapped through the physics ray ----

TEST_F(MergeItemRequestTest, TheBubbleIsABillboardOfShapesThatATapRayFinds)
{
    GameObject* cameraObject = m_Scene->CreateObject("Main Camera");
    cameraObject->GetTransform().m_LocalPosition = {0.0f, 5.0f, -10.0f};
    cameraObject->GetTransform().m_LocalEulerAngles = {20.0f, 0.0f, 0.0f};
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->m_bIsMain = true;
    camera->m_fOrthographicSize = 3.0f;

    m_Bubble->Show(5, 0);
    Settle();
    World::Get().Frame(0.1f); // the views take the camera and face it at the end of the frame

    GameObject* view = m_Bubble->m_SmallRequest->GetGameObject();
    EXPECT_FLOAT_EQ(view->GetTransform().m_LocalEulerAngles.x, 20.0f) << "faces the way the camera looks";
    const Vec3 viewPosition = view->WorldPosition();
    // The view is moved against the camera's forward direction, which brings it nearer to the
    // camera than the customer.
    const Vec3 expected = m_Customer->WorldPosition() - camera->Forward() * m_Settings.m_MoveToCamera;
    EXPECT_NEAR(viewPosition.x, expected.x, 1e-4f);
    EXPECT_NEAR(viewPosition.y, expected.y, 1e-4f);
    EXPECT_NEAR(viewPosition.z, expected.z, 1e-4f);

    const Vec3 screen = camera->WorldToScreenPoint(viewPosition);
    const Rect iconRect = m_Bubble->m_SmallIcon->ScreenRect();
    EXPECT_GT(iconRect.w, 0.0f);
    // The middle of the drawn icon has to lie within a pixel of the projected view position, as
    // the tap below is aimed at that point.
    EXPECT_NEAR(iconRect.x + iconRect.w / 2.0f, screen.x, 1.0f);
    EXPECT_NEAR(iconRect.y + iconRect.h / 2.0f, screen.y, 1.0f);

    // A table in front of the bubble, hit first by the ray but not a bubble.
    GameObject* table = m_Scene->CreateObject("Table");
    // Nearer to the camera than the bubble by 0.2 and with a radius of only 0.05, so the ray meets
    // the table first.
    table->SetWorldPosition(viewPosition - camera->Forward() * 0.2f);
    table->AddComponent<SphereCollider>()->m_fRadius = 0.05f;

    std::vector<RaycastHit> hits;
    Physics::RaycastAll(camera->ScreenPointToRay({screen.x, screen.y}), hits);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].m_Collider->GetGameObject(), table);
    cMergeItemRequest* switched = nullptr;
    // Goes on past hits that are not part of a bubble. Looking at the first hit alone would lose
    // this tap to the table.
    EXPECT_TRUE(cMergeItemRequest::TapHits(hits, switched));
    EXPECT_EQ(switched, m_Bubble);
    EXPECT_TRUE(m_Bubble->m_bShowingLargeRequest);
    Settle();
    EXPECT_TRUE(LargeActive()) << "the tap shows the large request";

    // A tap beside every bubble finds none.
    Physics::RaycastAll(camera->ScreenPointToRay({screen.x + 400.0f, screen.y}), hits);
    EXPECT_FALSE(cMergeItemRequest::TapHits(hits, switched));
    // The variable still held the bubble from the tap before, so a miss has to clear it and not
    // just return false.
    EXPECT_EQ(switched, nullptr);
}
} // namespace
