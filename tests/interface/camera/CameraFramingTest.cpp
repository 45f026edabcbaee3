// The authored placements frame the open tables inside the band the main view leaves for the shop:
// the band comes from the real page layouts and ui/safe_area.json, the tables from the shop layout.

#include "app/GameStatics.h"
#include "interface/camera/cCameraManager.h"

#include "core/Main.h"
#include "core/utils/cObjectPool.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "interface/pages/cUILayout.h"
#include "interface/presentation/AdditionalCameraData.h"
#include "interface/presentation/cSafeAreaLayout.h"
#include "interface/presentation/cSafeRegionHelper.h"
#include "interface/presentation/cUIManagerSafeArea.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// What must be seen of a table: its front, and the top of a seated customer's request bubble (the
// tallest customer's bubble holder, the bubble's rise and half its height; data/config/
// requestbubble.json).
constexpr float FRONT = 0.3f;
// Added to a table's z while FRONT is subtracted, so the two points checked for a table lie on
// opposite sides of it.
constexpr float SEAT_DEPTH = 0.55f;
constexpr float HEAD_AND_BUBBLE = 2.25f;

// Reads a JSON file from the read-only data folder. A missing file and malformed text both give
// nullopt, so callers have one failure to handle.
std::optional<nlohmann::json> ReadData(const std::string& relativePath)
{
    const auto text = Files::ReadText(Paths::Join(Paths::ReadOnly(), relativePath));
    if (!text)
    {
        return std::nullopt;
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value
    // and is tested for below.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
    {
        return std::nullopt;
    }
    return json;
}

// Returns the table positions in file order, which matters because the test treats the first n
// tables as the open ones. The result is empty when the layout or its table list is missing.
std::vector<Vec3> TablePositions()
{
    std::vector<Vec3> tables;
    const auto shop = ReadData("floor/shop.json");
    if (!shop || !shop->is_object() || !shop->contains("m_Tables"))
    {
        return tables;
    }
    for (const auto& table : (*shop)["m_Tables"])
    {
        const auto& p = table["m_Position"];
        tables.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
    return tables;
}

// Builds just enough of the main view to get the band: a main camera, a safe-area manager and two
// pages. BandOfTheMainView must run first, as it sets the camera and top-bar pointers used
// afterwards.
class CameraFramingTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override { m_Scene = World::Get().CreateScene("Main"); }
    void TearDown() override { StaticState::Reset(); }

    // The band between the bars of the title and top-bar pages as the game lays them out (screen
    // pixels from the bottom), with the main camera at the scene's placement.
    std::optional<Rect> BandOfTheMainView()
    {
        GameObject* cameraObject = m_Scene->CreateObject("Main Camera");
        m_Camera = cameraObject->AddComponent<Camera>();
        m_Camera->m_bIsMain = true;
        auto* data = cameraObject->AddComponent<AdditionalCameraData>();
        cameraObject->AddComponent<cCameraManager>();
        // The page data file name is cleared because the safe-area components are added by hand
        // below, for the two pages built here.
        m_Scene->CreateObject("UIManager")->AddComponent<cUIManagerSafeArea>()->m_sPageDataFile.clear();

        GameObject* ui = m_Scene->CreateObject("UI");
        ui->AddComponent<RectTransform>();
        ui->AddComponent<Canvas>();
        const auto drawOrder = ReadData("ui/pages.json");
        const auto entries = ReadData(cSafeAreaLayout::PAGE_DATA_FILE);
        if (!drawOrder || !entries)
        {
            return std::nullopt;
        }
        std::vector<std::string> problems;
        for (const auto& page : (*drawOrder)["drawOrder"])
        {
            const std::string name = page["page"];
            // Only the bars of these two pages are needed, so the other pages in the draw order
            // are not built.
            if (name != "TITLE_SCREEN" && name != "TOP_BAR_SCREEN")
            {
                continue;
            }
            const auto file = ReadData("ui/" + page["file"].get<std::string>());
            if (!file)
            {
                return std::nullopt;
            }
            // The page stays inactive until its children and their safe-area components are in
            // place, so they come to life together on activation.
            GameObject* root = ui->CreateChild(name, false);
            root->AddComponent<RectTransform>()->Stretch();
            cUILayout::BuildChildren(*root, (*file)["elements"], name, problems);
            // The entries of the pages share one list, so those of this page are picked out by
            // name and attached to the elements just built.
            for (const auto& entry : (*entries)["elements"])
            {
                if (entry["page"] == name)
                {
                    GameObject* element =
                        cObjectPool::FindTransformChild(root, entry["element"].get<std::string>());
                    // An EXPECT with a null check is used because ASSERT macros work only in
                    // functions that return void, and this one returns a value.
                    EXPECT_NE(element, nullptr) << entry.dump();
                    if (element != nullptr)
                    {
                        cSafeAreaLayout::AddComponents(*element, entry, name, problems);
                    }
                }
            }
            root->SetActive(true);
            if (name == "TOP_BAR_SCREEN")
            {
                m_TopBar = root;
            }
        }
        // The message is evaluated only when the check fails, and then the list has at least one
        // entry, so front() is valid.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // The pages must be active and laid out before the camera is prepared, since the band is
        // taken from where their bars end up.
        World::Get().Frame(1.0f / 60.0f);
        World::Get().Frame(1.0f / 60.0f);
        data->PrepareCamera();
        // Without any clipping no bar has limited the view, and the camera's rectangle would not
        // be a band at all.
        if (!data->verticalClipping().m_Any)
        {
            return std::nullopt;
        }
        return m_Camera->PixelRect();
    }

    // The lowest screen row the awning's scallops cover (they hang below the band's top edge).
    float AwningBottom() const
    {
        // Screen y grows downwards in these checks, so the largest y + h among the children is the
        // lowest edge. If no scallops are found the result stays 0.
        float bottom = 0.0f;
        GameObject* scallops =
            m_TopBar != nullptr ? cObjectPool::FindTransformChild(m_TopBar, "Scallops") : nullptr;
        if (scallops != nullptr)
        {
            for (const auto& child : scallops->Children())
            {
                if (const auto* rect = child->GetComponent<RectTransform>())
                {
                    const Rect r = rect->ScreenRect();
                    bottom = std::max(bottom, r.y + r.h);
                }
            }
        }
        return bottom;
    }

    Scene* m_Scene = nullptr;
    Camera* m_Camera = nullptr;
    GameObject* m_TopBar = nullptr;
};
} // namespace

// Moves the camera through each authored placement and projects two points of each open table.
// Both must fall inside the band, below the awning and beyond the near plane.
TEST_F(CameraFramingTest, EveryPlacementShowsItsOpenTablesInsideTheBand)
{
    const std::vector<Vec3> tables = TablePositions();
    if (tables.empty())
    {
        GTEST_SKIP() << "no shop layout in the data folder";
    }
    // Measured once and reused for all placements: the bars are fixed on the screen, so moving the
    // camera over the shop does not change the band.
    const std::optional<Rect> band = BandOfTheMainView();
    ASSERT_TRUE(band.has_value()) << "the title page's bars bound no band";
    // A band of a sensible size: below the top bar, above the board.
    EXPECT_GT(band->h, 250.0f);
    // The band must begin in the upper half of the screen, above y 960.
    EXPECT_LT(band->y, 1920.0f * 0.5f);

    // Nothing that must be seen hides under the scallops.
    const float awning = AwningBottom();
    // The scallops reach into the band, so being inside the band is not enough for a point to be
    // visible. This is why the awning is checked separately below.
    EXPECT_GT(awning, band->y);

    const cCameraData data = cCameraManager::LoadData();
    ASSERT_FALSE(data.m_CameraSettings.empty());
    GameObject* object = m_Camera->GetGameObject();
    // One rotation serves all placements, so it is set once, while position and size change in the
    // loop.
    object->GetTransform().m_LocalEulerAngles = data.m_CameraRotation;
    float lastSize = 0.0f;
    for (const cCameraSettings& placement : data.m_CameraSettings)
    {
        object->SetWorldPosition(placement.m_Position);
        m_Camera->m_fOrthographicSize = placement.m_Size;
        // Placements are expected in order of growing size. Equal sizes are allowed, and starting
        // from 0 lets the first one pass.
        EXPECT_GE(placement.m_Size, lastSize) << "the view only grows as tables open";
        lastSize = placement.m_Size;
        // A placement may name more slots than the layout has tables. With 12 slots and 10 tables,
        // for example, only indices 0 to 9 are checked.
        const int open = std::min<int>(placement.m_EarningSlots, static_cast<int>(tables.size()));
        for (int i = 0; i < open; ++i)
        {
            const Vec3& t = tables[static_cast<std::size_t>(i)];
            // The first point is the table's front edge on the floor, the second the top of the
            // bubble behind it. A table at z 2 gives z 1.7 at height 0 and z 2.55 at height 2.25.
            for (const Vec3& point :
                 {Vec3{t.x, 0.0f, t.z - FRONT}, Vec3{t.x, HEAD_AND_BUBBLE, t.z + SEAT_DEPTH}})
            {
                const Vec3 screen = m_Camera->WorldToScreenPoint(point);
                EXPECT_TRUE(band->Contains({screen.x, screen.y}))
                    << placement.m_EarningSlots << " tables open: table " << i << " at (" << point.x << ", "
                    << point.y << ", " << point.z << ") is drawn at (" << screen.x << ", " << screen.y
                    << "), the band is y " << band->y << " to " << band->y + band->h;
                EXPECT_GE(screen.y, awning)
                    << placement.m_EarningSlots << " tables open: table " << i << " at (" << point.x << ", "
                    << point.y << ", " << point.z << ") is drawn under the awning at y " << screen.y;
                // An orthographic view gives the same screen x and y at any depth, so a point cut
                // off by the near plane would still pass the two checks above.
                EXPECT_GT(screen.z, m_Camera->m_fNearClipPlane);
            }
        }
    }
}
