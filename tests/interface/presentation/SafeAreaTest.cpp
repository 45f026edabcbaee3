// The safe-area borders, the safe-region layout and its once-a-frame event.

#include "app/GameStatics.h"
#include "interface/presentation/cSafeRegionHelper.h"
#include "interface/presentation/cUIManagerSafeArea.h"

#include "core/Main.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/presentation/cSafeAreaLayout.h"
#include "interface/presentation/cScissorHelper.h"
#include "interface/presentation/ciPhoneXScaler.h"
#include "native/NativeServices.h"
#include "services/adverts/AdFrameworkManager.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using eHelperType = cSafeRegionHelper::eHelperType;

// Checks how cut-out insets and an open banner become interface borders, and how those borders
// move panels. MakeDevice sets up the window and its insets and runs the frame in which the
// safe-area part reads them; MakeHelper adds a panel that is adjusted again each frame from its
// own layout. Pixels become canvas units through the quality manager's reference scale: 1920 /
// 2400 = 0.8 on the tall window, and 1 on 1080x1920, where borders equal pixels. Much of the state
// is static, so TearDown clears the world, the native services and the statics.
class SafeAreaTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Scene = World::Get().CreateScene("Main"); }
    void TearDown() override
    {
        // The world goes first, so that components are destroyed while the services and statics
        // they may use still exist.
        World::Reset();
        NativeServices::Stop();
        StaticState::Reset();
    }

    // The device (window size, cut-out insets), its quality manager and the UI manager's safe-area
    // part; the part's first frame runs.
    cUIManagerSafeArea* MakeDevice(const char* window, const char* insets = "0,0,0,0")
    {
        Settings::Set("device.window_size", window);
        Settings::Set("device.safe_area", insets);
        // The services are restarted after the settings are written, so that they start with this
        // test's window and insets and not with those of an earlier device.
        NativeServices::Stop();
        NativeServices::Start();
        m_Scene->CreateObject("QualityManager")->AddComponent<cQualityManager>();
        auto* part = m_Scene->CreateObject("UIManager")->AddComponent<cUIManagerSafeArea>();
        // The part takes the cut-out from the device in its first frame; without this frame a test
        // would see borders that are not yet filled.
        World::Get().Frame(0.01f);
        return part;
    }

    // A 600 × 400 rectangle centred on a full-screen parent, with a safe-region component.
    cSafeRegionHelper* MakeHelper(eHelperType type, int edges = 15, int inputs = 3)
    {
        GameObject* canvasObject = m_Scene->CreateObject("UI");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        // The panel stays inactive until its rectangle and its three settings are in place, so the
        // helper wakes with the layout it must keep as its base.
        GameObject* object = canvasObject->CreateChild("Panel", false);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchored({0.5f, 0.5f}, {600.0f, 400.0f}, {10.0f, 20.0f});
        auto* helper = object->AddComponent<cSafeRegionHelper>();
        helper->m_HelperType = type;
        // Edges and inputs are bit masks, not counts. The default 15 has four bits set, one for
        // each edge, and 3 has two, so that both the cut-out and the banner are respected.
        helper->m_RespectEdges = edges;
        helper->m_RespectInputs = inputs;
        object->SetActive(true);
        return helper;
    }

    // Members are built in this order and destroyed in reverse: the folder must come before
    // m_Statics, which takes its path.
    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    Scene* m_Scene = nullptr;
};

// The border maths, on a 1080 × 2400 window: 1920 canvas units over 2400 pixels = 0.8 per pixel.
TEST_F(SafeAreaTest, BordersFromInsetsBannerAndScaling)
{
    struct Case
    {
        const char* name;
        float insets[4]; // top, bottom, left, right (pixels)
        // An empty scaling in the table means factors of 1: a 100 pixel cut-out gives 100 * 0.8 =
        // 80.
        cUIManagerSafeArea::cBorderScaling scaling;
        bool bannerOpen, bannerTop;
        // In pixels, like the insets: 150 gives 150 * 0.8 = 120 canvas units.
        int bannerHeight;
        // top safe, top banner, top, bottom safe, bottom banner, bottom, left, right
        float expected[8];
    };
    // An open banner sets the safe-area factor of its own edge to 1 and leaves the opposite edge
    // alone. For the top banner: the cut-out is 100 * 0.8 * 1 = 80, the banner 150 * 0.8 = 120,
    // together 200, while the bottom stays at 50 * 0.8 * 0.5 = 20. In the case of the sides, the
    // right border is 20 * 0.8 * 0.5 = 8.
    const Case cases[] = {
        {"nothing", {0, 0, 0, 0}, {}, false, false, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut-out on top", {100, 0, 0, 0}, {}, false, false, 0, {80, 0, 80, 0, 0, 0, 0, 0}},
        {"top scaled by half",
         {100, 50, 0, 0},
         {0.5f, 0.5f, 1, 1},
         false,
         false,
         0,
         {40, 0, 40, 20, 0, 20, 0, 0}},
        {"top banner lifts the top factor to 1",
         {100, 50, 0, 0},
         {0.5f, 0.5f, 1, 1},
         true,
         true,
         150,
         {80, 120, 200, 20, 0, 20, 0, 0}},
        {"bottom banner lifts the bottom factor to 1",
         {100, 50, 0, 0},
         {0.5f, 0.5f, 1, 1},
         true,
         false,
         150,
         {40, 0, 40, 40, 120, 160, 0, 0}},
        {"a closed banner counts for nothing",
         {100, 0, 0, 0},
         {0.5f, 1, 1, 1},
         false,
         true,
         150,
         {40, 0, 40, 0, 0, 0, 0, 0}},
        {"sides", {0, 0, 30, 20}, {1, 1, 1, 0.5f}, false, false, 0, {0, 0, 0, 0, 0, 0, 24, 8}},
        {"a negative banner height is no banner",
         {0, 0, 0, 0},
         {},
         true,
         true,
         -300,
         {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // One part serves all the cases, so each case must set scaling, insets and banner anew or it
    // would inherit them from the case before.
    cUIManagerSafeArea* part = MakeDevice("1080x2400");
    for (const Case& c : cases)
    {
        // The scaling is a plain field, so it is written before the two calls that work out the
        // borders from it.
        part->m_SafeBorderScaling = c.scaling;
        part->SetSafeAreas(c.insets[0], c.insets[1], c.insets[2], c.insets[3]);
        part->OnBannerAdvertOpened(c.bannerOpen, c.bannerTop, c.bannerHeight);
        const float got[8] = {part->m_UIBorderTop_SafeRegion,
                              part->m_UIBorderTop_Banner,
                              part->m_UIBorderTop,
                              part->m_UIBorderBottom_SafeRegion,
                              part->m_UIBorderBottom_Banner,
                              part->m_UIBorderBottom,
                              part->m_UIBorderLeft,
                              part->m_UIBorderRight};
        for (int i = 0; i < 8; ++i)
        {
            // An absolute tolerance is used because many expected values are 0 and the products
            // are rounded floats.
            EXPECT_NEAR(got[i], c.expected[i], 1e-3f) << c.name << ", value " << i;
        }
    }
    EXPECT_FLOAT_EQ(Main::QualityManager->m_ReferenceScale, 0.8f);
}

TEST_F(SafeAreaTest, TheDevicesCutOutIsReadOnTheFirstFrame)
{
    cUIManagerSafeArea* part = MakeDevice("1080x2400", "100,50,0,0");
    EXPECT_FLOAT_EQ(part->m_SafeBorderTop, 100.0f);
    EXPECT_FLOAT_EQ(part->m_SafeBorderBottom, 50.0f);
    // The raw insets stay in pixels in m_SafeBorderTop and m_SafeBorderBottom; the interface
    // borders are scaled, 100 * 0.8 = 80 and 50 * 0.8 = 40.
    EXPECT_FLOAT_EQ(part->m_UIBorderTop, 80.0f);
    EXPECT_FLOAT_EQ(part->m_UIBorderBottom, 40.0f);
    EXPECT_EQ(cUIManagerSafeArea::Get(), part);
}

TEST_F(SafeAreaTest, TheBannerReportArrivesThroughTheAdvertEventAndIsLogged)
{
    cUIManagerSafeArea* part = MakeDevice("1080x1920");
    // The capture has to exist before the event is raised, or the message would be missed.
    Log::Capture log;
    // Raising the event, instead of calling the part, proves that the part has subscribed. The
    // arguments are open, at the top, and height; on this window the scale is 1, so 150 pixels
    // stay 150.
    AdFrameworkManager::BannerAdvertOpened.Raise(true, false, 150);
    EXPECT_TRUE(log.Contains("Banner ad was opened"));
    EXPECT_TRUE(part->m_AdBannerOpen);
    EXPECT_FALSE(part->m_AdBannerTop);
    EXPECT_FLOAT_EQ(part->m_UIBorderBottom_Banner, 150.0f);
    AdFrameworkManager::BannerAdvertOpened.Raise(false, false, 0);
    EXPECT_TRUE(log.Contains("Banner ad was closed"));
    EXPECT_FLOAT_EQ(part->m_UIBorderBottom, 0.0f);

    GameObject::Destroy(part->GetGameObject());
    // The frame lets the destruction take effect. The part must then have left the event, which
    // would otherwise still call a destroyed object, and have cleared its static instance.
    World::Get().Frame(0.01f);
    EXPECT_EQ(AdFrameworkManager::BannerAdvertOpened.Count(), 0u);
    EXPECT_EQ(cUIManagerSafeArea::Get(), nullptr);
}

TEST_F(SafeAreaTest, WithoutAKnownWindowEveryBorderStaysZero)
{
    // MakeDevice is not used, so there is no quality manager to give a scale. Insets and banner
    // must then give 0 and not a division by an unknown height.
    auto* part = m_Scene->CreateObject("UIManager")->AddComponent<cUIManagerSafeArea>();
    part->SetSafeAreas(100, 100, 100, 100);
    part->OnBannerAdvertOpened(true, true, 150);
    EXPECT_EQ(part->m_UIBorderTop, 0.0f);
    EXPECT_EQ(part->m_UIBorderBottom, 0.0f);
    EXPECT_EQ(part->m_UIBorderLeft, 0.0f);
}

TEST_F(SafeAreaTest, TheInsetEachTypeAppliesAndMoves)
{
    // top 40, bottom 20, left 24, right 8
    const struct
    {
        eHelperType type;
        Vec2 size;
        // A type that covers opposite edges shrinks the panel by the sum of the insets and moves
        // its centre by half their difference. For ALL the width changes by -(24 + 8) = -32 and
        // the height by -(40 + 20) = -60, and the move is ((24 - 8) / 2, (20 - 40) / 2) = (8,
        // -10). A type with a single edge keeps the size and moves by the whole inset. A value
        // outside the enum, 42 here, acts as ALL.
        Vec2 move;
    } cases[] = {
        {eHelperType::ALL, {-32, -60}, {8, -10}},        {eHelperType::TOP_AND_BOTTOM, {0, -60}, {0, -10}},
        {eHelperType::LEFT_AND_RIGHT, {-32, 0}, {8, 0}}, {eHelperType::TOP, {0, 0}, {0, -40}},
        {eHelperType::BOTTOM, {0, 0}, {0, 20}},          {eHelperType::LEFT, {0, 0}, {24, 0}},
        {eHelperType::RIGHT, {0, 0}, {-8, 0}},           {static_cast<eHelperType>(42), {-32, -60}, {8, -10}},
    };
    for (const auto& c : cases)
    {
        // The calculation is static and takes its borders as arguments, in the order top, bottom,
        // left, right, so it needs no device or panel.
        const cSafeRegionHelper::sAdjustment a = cSafeRegionHelper::AdjustmentFor(c.type, 40, 20, 24, 8);
        EXPECT_EQ(a.m_SizeDelta, c.size) << static_cast<int>(c.type);
        EXPECT_EQ(a.m_Position, c.move) << static_cast<int>(c.type);
    }
}

TEST_F(SafeAreaTest, ATopPanelMovesDownAtTheEndOfEachFrameAndNeverAccumulates)
{
    cUIManagerSafeArea* part = MakeDevice("1080x1920", "100,0,0,0");
    cSafeRegionHelper* helper = MakeHelper(eHelperType::TOP);
    auto* rect = helper->GetGameObject()->GetComponent<RectTransform>();
    // Repeating the frame shows that the inset is applied to the panel's own layout and not to the
    // last result: y is 20 - 100 = -80 each time, where adding up would give -180 in the second
    // frame.
    for (int frame = 0; frame < 3; ++frame)
    {
        World::Get().Frame(0.01f);
        EXPECT_TRUE(helper->IsAdjusted());
        EXPECT_EQ(rect->m_AnchoredPosition, (Vec2{10.0f, 20.0f - 100.0f}));
        // TOP moves the panel without resizing it.
        EXPECT_EQ(rect->m_SizeDelta, (Vec2{600.0f, 400.0f}));
    }
    // The inset goes: the panel is back on its own layout the next frame.
    part->SetSafeAreas(0, 0, 0, 0);
    World::Get().Frame(0.01f);
    EXPECT_FALSE(helper->IsAdjusted());
    EXPECT_EQ(rect->m_AnchoredPosition, (Vec2{10.0f, 20.0f}));
}

// Applying a quality level recalculates the borders from the measured window.
TEST_F(SafeAreaTest, SettingTheQualityLevelRecalculatesTheBorders)
{
    cUIManagerSafeArea* part = MakeDevice("1080x2400", "100,0,0,0");
    ASSERT_NE(Main::QualityManager, nullptr);
    EXPECT_FLOAT_EQ(part->m_UIBorderTop, 80.0f); // 1920 canvas units over 2400 pixels
    // The measured window is replaced by a shorter one, so the scale goes from 0.8 to 1920 / 1920
    // = 1 and the top border from 80 to 100.
    Main::QualityManager->m_NativeResolution = {1080, 1920};
    // No frame runs before the checks, so the quality manager must have the borders recalculated
    // within this call.
    Main::QualityManager->SetQualityLevel(2);
    EXPECT_FLOAT_EQ(part->m_UIBorderTop, 100.0f);
    EXPECT_FLOAT_EQ(Main::QualityManager->m_ReferenceScale, 1.0f);
}

TEST_F(SafeAreaTest, NoBannerNoCutOutTouchesNothing)
{
    MakeDevice("1080x1920");
    cSafeRegionHelper* helper = MakeHelper(eHelperType::ALL);
    auto* rect = helper->GetGameObject()->GetComponent<RectTransform>();
    World::Get().Frame(0.01f);
    // A second frame shows that the layout also stays untouched after the panel's first one.
    World::Get().Frame(0.01f);
    EXPECT_FALSE(helper->IsAdjusted());
    EXPECT_EQ(rect->m_SizeDelta, (Vec2{600.0f, 400.0f}));
    EXPECT_EQ(rect->m_AnchoredPosition, (Vec2{10.0f, 20.0f}));
}

TEST_F(SafeAreaTest, APanelThatAvoidsOnlyTheBannerAlsoAvoidsTheCutOutUnderIt)
{
    cUIManagerSafeArea* part = MakeDevice("1080x1920", "90,0,0,0");
    // The inputs mask holds the banner alone, so the cut-out by itself must not move this panel.
    cSafeRegionHelper* helper =
        MakeHelper(eHelperType::TOP, 15, static_cast<int>(cSafeRegionHelper::Input::BANNER_ADS));
    auto* rect = helper->GetGameObject()->GetComponent<RectTransform>();
    World::Get().Frame(0.01f);
    EXPECT_FALSE(helper->IsAdjusted()); // a notch but no banner: no top inset
    EXPECT_EQ(rect->m_AnchoredPosition.y, 20.0f);

    part->OnBannerAdvertOpened(true, true, 150);
    World::Get().Frame(0.01f);
    // With a banner open the panel has to clear the cut-out as well, as the banner lies below it:
    // 20 - 150 - 90 = -220.
    EXPECT_EQ(rect->m_AnchoredPosition.y, 20.0f - 150.0f - 90.0f);

    // An edge not respected gives nothing, banner or not.
    helper->m_RespectEdges = static_cast<int>(cSafeRegionHelper::Edge::BOTTOM);
    // The mask is read again each frame, so the change works on an active panel and puts it back
    // on its own layout.
    World::Get().Frame(0.01f);
    EXPECT_EQ(rect->m_AnchoredPosition.y, 20.0f);
}

TEST_F(SafeAreaTest, FullyAdjustedComesOncePerFrameWithAnyNumberOfPanels)
{
    MakeDevice("1080x1920", "50,50,0,0");
    int raised = 0;
    // The handler only counts, so the number of raises can be compared with the number of frames.
    cSafeRegionHelper::FullyAdjusted.Add(this, 1, [&] { ++raised; });
    // The count starts at zero panels because the event must also come when there is no panel to
    // adjust.
    for (int panels = 0; panels <= 3; ++panels)
    {
        if (panels > 0)
        {
            MakeHelper(eHelperType::ALL);
            World::Get().Frame(0.01f); // the new panel's first frame
        }
        // Drops what was raised in the new panel's first frame, so that only the four measured
        // frames count.
        raised = 0;
        for (int frame = 0; frame < 4; ++frame)
        {
            World::Get().Frame(0.01f);
        }
        // Four frames give four events: with three panels, one event for each panel would give 12.
        EXPECT_EQ(raised, 4) << panels << " panels";
    }
}

TEST_F(SafeAreaTest, APanelWithoutARectangleIsCountedAndChangesNothing)
{
    MakeDevice("1080x1920", "50,50,0,0");
    // This helper has no RectTransform to adjust. It must still take its part in the count of
    // panels, or the event that waits for the last of them would not come.
    m_Scene->CreateObject("Bare")->AddComponent<cSafeRegionHelper>();
    MakeHelper(eHelperType::ALL);
    World::Get().Frame(0.01f);
    int raised = 0;
    cSafeRegionHelper::FullyAdjusted.Add(this, 1, [&] { ++raised; });
    World::Get().Frame(0.01f);
    EXPECT_EQ(raised, 1);
}

TEST_F(SafeAreaTest, TheTallScreenScalerShrinksOnlyTallOrNotchedScreens)
{
    const struct
    {
        const char* window;
        const char* insets;
        // The screen has to be taller than 16:9 or have an inset at the top. 2400 / 1080 is about
        // 2.22 against 1.78 for 16:9, and an inset at the bottom alone does not count.
        bool shrinks;
    } cases[] = {{"1080x1920", "0,0,0,0", false}, // exactly 16:9
                 {"1080x2400", "0,0,0,0", true},
                 {"1080x1920", "60,0,0,0", true},
                 {"1080x1920", "0,60,0,0", false}};
    for (const auto& c : cases)
    {
        // Each case needs its own device, so the managers of the case before are cleared and
        // m_Scene is replaced before it is used again.
        StaticState::Reset();
        m_Scene = World::Get().CreateScene("Main");
        MakeDevice(c.window, c.insets);
        GameObject* object = m_Scene->CreateObject("Logo", false);
        object->AddComponent<ciPhoneXScaler>();
        // The scaler works as soon as it is activated: the scale is read with no frame in between.
        object->SetActive(true);
        const Vec3 scale = object->GetTransform().m_LocalScale;
        // The default factor is 0.83 on x and y; z stays 1.
        EXPECT_EQ(scale, c.shrinks ? (Vec3{0.83f, 0.83f, 1.0f}) : (Vec3{1.0f, 1.0f, 1.0f}))
            << c.window << " " << c.insets;
    }
    StaticState::Reset();
    m_Scene = World::Get().CreateScene("Main");
    MakeDevice("1080x2400");
    GameObject* object = m_Scene->CreateObject("Badge", false);
    // The scale is set before activation, since that is when it is applied. Different x and y
    // values show that the axes are not mixed up.
    object->AddComponent<ciPhoneXScaler>()->m_iPhoneScale = {0.5f, 0.7f};
    object->SetActive(true);
    EXPECT_EQ(object->GetTransform().m_LocalScale, (Vec3{0.5f, 0.7f, 1.0f}));
}

TEST(SafeAreaLayoutTest, PageDataGivesElementsTheirComponents)
{
    // These layout tests have no fixture, so each one resets the world itself at both ends.
    World::Reset();
    Scene* scene = World::Get().CreateScene("Main");
    GameObject* object = scene->CreateObject("Bar", false);
    object->AddComponent<RectTransform>();
    std::vector<std::string> problems;
    // Each key in the page data adds one component to the element, and the path is there to name
    // the place in a problem report.
    cSafeAreaLayout::AddComponents(*object, nlohmann::json::parse(R"({
        "name": "Bar",
        "safeRegion": {"type": "TOP", "edges": 1, "inputs": 2},
        "scissor": {"topEdge": false, "overlap": 4},
        "phoneXScaler": {"scale": [0.5, 0.6]}})"),
                                   "page.Bar", problems);
    EXPECT_TRUE(problems.empty());
    const auto* region = object->GetComponent<cSafeRegionHelper>();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->m_HelperType, eHelperType::TOP);
    // The masks are stored as the plain numbers given, 1 and 2, and both differ from the defaults,
    // so a value that was not read would show.
    EXPECT_EQ(region->m_RespectEdges, 1);
    EXPECT_EQ(region->m_RespectInputs, 2);
    const auto* scissor = object->GetComponent<cScissorHelper>();
    ASSERT_NE(scissor, nullptr);
    EXPECT_FALSE(scissor->m_TopEdge);
    EXPECT_FLOAT_EQ(scissor->m_Overlap, 4.0f);
    ASSERT_NE(object->GetComponent<ciPhoneXScaler>(), nullptr);
    EXPECT_EQ(object->GetComponent<ciPhoneXScaler>()->m_iPhoneScale, (Vec2{0.5f, 0.6f}));
    World::Reset();
}

TEST(SafeAreaLayoutTest, BadValuesAreReportedAndKeepTheirDefaults)
{
    World::Reset();
    Scene* scene = World::Get().CreateScene("Main");
    GameObject* object = scene->CreateObject("Bar", false);
    std::vector<std::string> problems;
    cSafeAreaLayout::AddComponents(*object, nlohmann::json::parse(R"({
        "safeRegion": {"type": "MIDDLE", "edges": 99, "colour": 1},
        "scissor": {"topEdge": "yes"},
        "phoneXScaler": 3})"),
                                   "page.Bar", problems);
    // The five are the unknown type, edges outside the mask (99 is above 15), the unknown key
    // "colour", a string where topEdge needs a boolean, and a scaler that is a number and not an
    // object.
    EXPECT_EQ(problems.size(), 5u);
    for (const std::string& problem : problems)
    {
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // problem begins with the element's path.
        EXPECT_EQ(problem.rfind("page.Bar.", 0), 0u) << problem;
    }
    // A bad value does not cost the element its component: the region and the scissor are added
    // with their defaults. The scaler has no usable object at all and is left out.
    const auto* region = object->GetComponent<cSafeRegionHelper>();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->m_HelperType, eHelperType::ALL);
    EXPECT_EQ(region->m_RespectEdges, 15);
    EXPECT_TRUE(object->GetComponent<cScissorHelper>()->m_TopEdge);
    EXPECT_EQ(object->GetComponent<ciPhoneXScaler>(), nullptr);
    World::Reset();
}

TEST_F(SafeAreaTest, TheSafeAreaPartListensForTheLayoutUntilItGoes)
{
    cUIManagerSafeArea* part = MakeDevice("1080x1920");
    // There is no panel here, so the one listener is the part itself.
    EXPECT_EQ(cSafeRegionHelper::FullyAdjusted.Count(), 1u);
    part->OnUIFullyAdjusted(); // no pickup manager: nothing to move
    GameObject::Destroy(part->GetGameObject());
    // The destruction takes effect in this frame, and the part must take its listener with it.
    World::Get().Frame(0.01f);
    EXPECT_EQ(cSafeRegionHelper::FullyAdjusted.Count(), 0u);
}
