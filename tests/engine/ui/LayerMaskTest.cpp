// Layers and masks: which layers the shop's ray casts, the interface's ray casts and the cameras
// reach, for one table of object layers and masks.

#include "UiTestScene.h"

#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Button.h"

#include <vector>

namespace
{
// One row drives five tests, where its mask serves in turn as a physics cast's mask, an interface
// cast's mask, the event system's mask and a camera's culling mask. They must agree on reach: an
// object is reached exactly when the mask holds the bit of its layer.
struct MaskCase
{
    const char* m_sName;
    int m_iLayer;         // the object's layer
    std::uint32_t m_Mask; // the cast's mask, or the camera's culling mask
    bool m_bReached;
};

const std::uint32_t UI = LayerMask::Of(Layers::UI);
// Layer n owns bit n. In the fifth row the mask is 1 | 128 = 129 and layer 7 owns 128, so it is
// reached; in the fourth row bit 5 is cleared from a full mask, so the UI layer is missed.
const std::vector<MaskCase> CASES = {
    {"default layer, every layer", Layers::DEFAULT, LayerMask::EVERYTHING, true},
    {"default layer, UI only", Layers::DEFAULT, UI, false},
    {"UI layer, UI only", Layers::UI, UI, true},
    {"UI layer, all but UI", Layers::UI, LayerMask::EVERYTHING & ~UI, false},
    {"unnamed layer 7, layers 0 and 7", 7, LayerMask::Of(0) | LayerMask::Of(7), true},
    {"last layer, no layer", 31, LayerMask::NOTHING, false},
    {"last layer, its own bit", 31, LayerMask::Of(31), true},
};

// The drawing tests find their object by this colour, so nothing else in those scenes may be drawn
// in it.
const Color SPRITE_RED{1, 0, 0, 1};

// Kind and exact colour must both match, so a tinted rectangle is not counted. Returning a count
// rather than a yes or no lets the tests catch an object drawn twice.
int CallsOfColour(const std::vector<Render::Call>& calls, Render::eCall kind, const Color& colour)
{
    int count = 0;
    for (const Render::Call& call : calls)
    {
        if (call.m_Call == kind && call.m_Color == colour)
        {
            ++count;
        }
    }
    return count;
}
} // namespace

class LayerMaskTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Render::SetCurrent(&m_Renderer);
    }
    void TearDown() override
    {
        // The renderer is a member and dies with the fixture, so it is withdrawn first; left
        // current, it would be a destroyed object by the next test.
        Render::SetCurrent(nullptr);
        UiTest::TearDown();
    }

    // The two roles are opposites here: true gives the main camera that draws the shop, false the
    // interface camera.
    Camera* MakeCamera(const char* name, bool isMain)
    {
        GameObject* object = m_Scene->CreateObject(name);
        // Ten units back from the origin, where the tests leave their objects, so a ray through
        // the middle of the screen meets them.
        object->GetTransform().m_LocalPosition = {0, 0, -10};
        auto* camera = object->AddComponent<Camera>();
        camera->m_bIsMain = isMain;
        camera->m_bIsInterface = !isMain;
        return camera;
    }

    // The loops expect 0 right after a row that gave 1, so the list handed back has to hold the
    // latest frame's calls alone.
    const std::vector<Render::Call>& Draw()
    {
        Render::DrawFrame(Color{0, 0, 0, 1});
        return m_Renderer.Calls();
    }

    HeadlessRenderer m_Renderer{true};
};

TEST_F(LayerMaskTest, LayersHaveFixedNamesAndMasksHaveOneBitEach)
{
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(5), "UI");
    EXPECT_EQ(Layers::LayerToName(40), "");
    // The unknown name adds no bit: Default gives 1 and UI gives 32, together 33.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nowhere"}), 0b100001u);
    // Shifting a 32-bit value by -1 or by 32 is undefined in C++, so a layer outside the range has
    // to give an empty mask instead.
    EXPECT_EQ(LayerMask::Of(-1), 0u);
    EXPECT_EQ(LayerMask::Of(32), 0u);

    // A child starts on its parent's layer; a layer outside 0..31 is refused.
    GameObject* root = m_Scene->CreateObject("Root");
    EXPECT_EQ(root->Layer(), Layers::DEFAULT);
    root->SetLayer(Layers::UI);
    GameObject* child = root->CreateChild("Child");
    EXPECT_EQ(child->Layer(), Layers::UI);
    // Both values miss the range by one. The layer stays at 5; it is not clamped to 31 or 0.
    child->SetLayer(32);
    child->SetLayer(-1);
    EXPECT_EQ(child->Layer(), Layers::UI);
}

TEST_F(LayerMaskTest, ShopRayCastsReachOnlyTheLayersOfTheirMask)
{
    Camera* camera = MakeCamera("Camera", true);
    for (const MaskCase& c : CASES)
    {
        SCOPED_TRACE(c.m_sName);
        GameObject* object = m_Scene->CreateObject("Box");
        object->SetLayer(c.m_iLayer);
        auto* box = object->AddComponent<BoxCollider>();
        std::vector<RaycastHit> hits;
        const Ray ray = camera->ScreenPointToRay({540, 960});
        Physics::RaycastAll(ray, hits, 100.0f, c.m_Mask);
        // Exactly one hit, and on this row's box: a second hit counts as not reached and fails a
        // row that expects true.
        EXPECT_EQ(hits.size() == 1 && hits[0].m_Collider == box, c.m_bReached);
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(ray, hit, 100.0f, c.m_Mask), c.m_bReached);
        // Every row's box sits in the same place. Left enabled, the first row's box on layer 0
        // would also be hit by the fifth row's mask of layers 0 and 7, giving two hits.
        box->SetEnabled(false);
    }
}

TEST_F(LayerMaskTest, ShopRayCastsSkipIgnoreRaycastUnlessAskedFor)
{
    Camera* camera = MakeCamera("Camera", true);
    GameObject* object = m_Scene->CreateObject("Ghost");
    object->SetLayer(Layers::IGNORE_RAYCAST);
    object->AddComponent<SphereCollider>();
    std::vector<RaycastHit> hits;
    // With no mask given, the default one leaves this layer out; the second cast names every layer
    // and finds the same sphere.
    Physics::RaycastAll(camera->ScreenPointToRay({540, 960}), hits);
    EXPECT_TRUE(hits.empty());
    Physics::RaycastAll(camera->ScreenPointToRay({540, 960}), hits, 100.0f, LayerMask::EVERYTHING);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(LayerMaskTest, InterfaceRayCastsReachOnlyTheLayersOfTheirMask)
{
    Canvas* canvas = MakeCanvas();
    for (const MaskCase& c : CASES)
    {
        SCOPED_TRACE(c.m_sName);
        Image* image = AddImage(canvas->GetGameObject(), "Target", {0.5f, 0.5f}, {200, 200});
        image->GetGameObject()->SetLayer(c.m_iLayer);
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll({540, 960}, hits, c.m_Mask);
        EXPECT_EQ(hits.size() == 1 && hits[0].m_Graphic == image, c.m_bReached);
        EXPECT_EQ(EventSystem::IsPointOverUI({540, 960}, c.m_Mask), c.m_bReached);
        // The images overlap too, so each is switched off before the next row, or an earlier one
        // could answer for it.
        image->GetGameObject()->SetActive(false);
    }
}

TEST_F(LayerMaskTest, TheEventSystemHandsTouchesOnlyToTheLayersOfItsMask)
{
    Canvas* canvas = MakeCanvas();
    EventSystem* events = MakeEventSystem();
    Image* image = AddImage(canvas->GetGameObject(), "Button", {0.5f, 0.5f}, {200, 200});
    int clicks = 0;
    image->GetGameObject()->AddComponent<Button>()->m_OnClick.AddListener([&clicks] { ++clicks; });
    for (const MaskCase& c : CASES)
    {
        SCOPED_TRACE(c.m_sName);
        image->GetGameObject()->SetLayer(c.m_iLayer);
        events->m_uEventMask = c.m_Mask;
        // One button goes through all the rows, so each tap is judged by how far it moves the
        // running count.
        const int before = clicks;
        Tap({540, 960});
        EXPECT_EQ(clicks - before, c.m_bReached ? 1 : 0);
    }
}

TEST_F(LayerMaskTest, TheMainCameraDrawsTheShopOnTheLayersOfItsCullingMask)
{
    Camera* camera = MakeCamera("Camera", true);
    GameObject* object = m_Scene->CreateObject("Table");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->m_Sprite.m_Shape = Sprite::eShape::RECTANGLE;
    sprite->m_Sprite.m_Color = SPRITE_RED;
    for (const MaskCase& c : CASES)
    {
        SCOPED_TRACE(c.m_sName);
        // Layer and mask change between frames on the same objects, so a visible set kept from the
        // previous frame would fail here.
        object->SetLayer(c.m_iLayer);
        camera->m_uCullingMask = c.m_Mask;
        EXPECT_EQ(CallsOfColour(Draw(), Render::eCall::FILL_RECT, SPRITE_RED), c.m_bReached ? 1 : 0);
    }
}

TEST_F(LayerMaskTest, TheInterfaceCameraDrawsAndLetsTouchesReachOnlyTheLayersOfItsCullingMask)
{
    Camera* camera = MakeCamera("UICamera", false);
    Canvas* canvas = MakeCanvas();
    canvas->m_RenderMode = Canvas::eRenderMode::SCREEN_SPACE_CAMERA;
    Image* image = AddImage(canvas->GetGameObject(), "Panel", {0.5f, 0.5f}, {200, 200});
    image->m_Color = SPRITE_RED;
    for (const MaskCase& c : CASES)
    {
        SCOPED_TRACE(c.m_sName);
        image->GetGameObject()->SetLayer(c.m_iLayer);
        camera->m_uCullingMask = c.m_Mask;
        EXPECT_EQ(CallsOfColour(Draw(), Render::eCall::FILL_RECT, SPRITE_RED), c.m_bReached ? 1 : 0);
        // No mask is passed, so the interface camera's culling mask alone decides whether the
        // point finds the panel.
        EXPECT_EQ(EventSystem::IsPointOverUI({540, 960}), c.m_bReached);
    }

    // Without an interface camera a camera canvas shows nothing and takes no touch; an overlay
    // canvas draws whatever the layer.
    camera->m_uCullingMask = LayerMask::EVERYTHING;
    // The mask was opened to every layer first, so the missing panel can only come from the camera
    // being off.
    camera->SetEnabled(false);
    EXPECT_EQ(CallsOfColour(Draw(), Render::eCall::FILL_RECT, SPRITE_RED), 0);
    EXPECT_FALSE(EventSystem::IsPointOverUI({540, 960}));
    // The camera is still off and the image still on layer 31 from the last row, yet the overlay
    // draws it.
    canvas->m_RenderMode = Canvas::eRenderMode::SCREEN_SPACE_OVERLAY;
    EXPECT_EQ(CallsOfColour(Draw(), Render::eCall::FILL_RECT, SPRITE_RED), 1);
}
