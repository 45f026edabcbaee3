// A canvas keeps its draw list between calls and, when one branch changes (an object switched, a
// part's settings), lays out that branch alone. Whatever changed, the list it hands out must be
// the one a whole layout of the tree makes: these tests change a tree of every kind of part in
// each way it can change, one at a time and in random runs, and compare the two.

#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The list as lines a failure shows: element, rectangle, alpha, scale, batch, clip, blocking. A
// list for touches keeps no alpha that a touch reads, so its alphas are left out.
std::vector<std::string> Describe(Canvas& canvas, Canvas::eListFor purpose)
{
    std::vector<std::string> lines;
    for (const Canvas::DrawItem& item : canvas.BuildDrawList(purpose))
    {
        std::string clip = "none";
        if (item.m_iClip >= 0)
        {
            const Rect& c = canvas.Clips()[static_cast<std::size_t>(item.m_iClip)];
            char text[96];
            std::snprintf(text, sizeof text, "%.9g %.9g %.9g %.9g", c.x, c.y, c.w, c.h);
            clip = text;
        }
        char line[256];
        std::snprintf(line, sizeof line, "%s | %.9g %.9g %.9g %.9g | a %.9g | s %.9g | b %d | clip %s | %s",
                      item.m_Graphic->GetGameObject()->Name().c_str(), item.m_Rect.x, item.m_Rect.y,
                      item.m_Rect.w, item.m_Rect.h,
                      purpose == Canvas::eListFor::DRAWING ? item.m_fAlpha : 0.0f, item.m_fPixelScale,
                      item.m_iBatch, clip.c_str(), item.m_bBlocksRaycasts ? "blocks" : "lets through");
        lines.push_back(line);
    }
    return lines;
}

// What a whole layout makes of the tree as it stands (a rename moves the hierarchy version, which
// always lays the list out from the top).
std::vector<std::string> DescribeWhole(Canvas& canvas, Canvas::eListFor purpose)
{
    GameObject& object = *canvas.GetGameObject();
    object.SetName(object.Name());
    return Describe(canvas, purpose);
}

// A tree with every kind of part: groups, a mask, a nested canvas that sorts itself, hidden
// objects, containers with nothing drawn, elements that take no touches.
struct Tree
{
    Canvas* m_Canvas = nullptr;
    Canvas::eListFor m_Purpose = Canvas::eListFor::DRAWING; // the list the test asks for
    std::vector<GameObject*> m_Objects; // every object under the canvas, in no particular order
    GameObject* m_Panel = nullptr;
    CanvasGroup* m_PanelGroup = nullptr;
    GameObject* m_List = nullptr;
    RectMask2D* m_Mask = nullptr;
    std::vector<Image*> m_Rows;
    GameObject* m_Badge = nullptr;
    RectTransform* m_Holder = nullptr;
    GameObject* m_HiddenButton = nullptr;
    GameObject* m_Overlay = nullptr;
    Canvas* m_Nested = nullptr;
    Image* m_Popup = nullptr;
    RectTransform* m_Effect = nullptr;
    Image* m_Sparkle = nullptr;
    Image* m_Front = nullptr;
    Image* m_Title = nullptr;
};

} // namespace

class CanvasBranchTest : public UiTest
{
protected:
    Tree MakeTree()
    {
        Tree t;
        t.m_Canvas = MakeCanvas();
        GameObject* root = t.m_Canvas->GetGameObject();
        auto keep = [&t](GameObject* o)
        {
            t.m_Objects.push_back(o);
            return o;
        };
        keep(AddImage(root, "back", {0.5f, 0.5f}, {1080, 1920})->GetGameObject());
        t.m_Panel = keep(AddRect(root, "panel", {0.5f, 0.5f}, {800, 1200}, {0, 100})->GetGameObject());
        t.m_PanelGroup = t.m_Panel->AddComponent<CanvasGroup>();
        t.m_PanelGroup->m_fAlpha = 0.8f;
        t.m_Title = AddImage(t.m_Panel, "title", {0.5f, 1.0f}, {600, 100}, {0, -60});
        t.m_Title->m_bRaycastTarget = false;
        keep(t.m_Title->GetGameObject());
        t.m_List = keep(AddRect(t.m_Panel, "list", {0.5f, 0.5f}, {700, 300})->GetGameObject());
        t.m_Mask = t.m_List->AddComponent<RectMask2D>();
        for (int i = 0; i < 4; ++i)
        {
            Image* row = AddImage(t.m_List, "row" + std::to_string(i), {0.5f, 1.0f}, {700, 120},
                                  {0, -60.0f - 130.0f * static_cast<float>(i)});
            t.m_Rows.push_back(row);
            keep(row->GetGameObject());
            keep(AddImage(row->GetGameObject(), "icon" + std::to_string(i), {0, 0.5f}, {80, 80}, {60, 0})
                     ->GetGameObject());
        }
        t.m_Rows[2]->GetGameObject()->SetActive(false);
        // Masks within masks, and a mask after them: clips that lie within others, and clips
        // whose places move when a branch before them grows or shrinks.
        t.m_Rows[0]->GetGameObject()->AddComponent<RectMask2D>();
        t.m_Rows[3]->GetGameObject()->AddComponent<RectMask2D>();
        t.m_Badge = keep(AddImage(t.m_Panel, "badge", {1, 1}, {60, 60})->GetGameObject());
        t.m_Badge->SetActive(false);
        t.m_Holder = AddRect(root, "holder", {0.5f, 0.0f}, {200, 200}, {0, 150});
        keep(t.m_Holder->GetGameObject());
        t.m_HiddenButton =
            keep(AddImage(t.m_Holder->GetGameObject(), "hidden", {0.5f, 0.5f}, {200, 200})->GetGameObject());
        t.m_HiddenButton->SetActive(false);
        t.m_Overlay = keep(AddRect(root, "overlay", {0.5f, 0.5f}, {500, 500})->GetGameObject());
        t.m_Nested = t.m_Overlay->AddComponent<Canvas>();
        t.m_Nested->m_bOverrideSorting = true;
        t.m_Nested->SetSortOrder(5);
        t.m_Popup = AddImage(t.m_Overlay, "popup", {0.5f, 0.5f}, {400, 300});
        t.m_Popup->GetGameObject()->AddComponent<RectMask2D>();
        keep(t.m_Popup->GetGameObject());
        GameObject* popupIcon =
            AddImage(t.m_Popup->GetGameObject(), "popupIcon", {0.5f, 0.5f}, {100, 100})->GetGameObject();
        popupIcon->AddComponent<RectMask2D>();
        keep(AddImage(keep(popupIcon), "popupDot", {0, 0}, {150, 150})->GetGameObject());
        t.m_Effect = AddRect(root, "effect", {0.5f, 0.5f}, {100, 100});
        keep(t.m_Effect->GetGameObject());
        t.m_Sparkle = AddImage(t.m_Effect->GetGameObject(), "sparkle", {0.5f, 0.5f}, {100, 100});
        t.m_Sparkle->m_bRaycastTarget = false;
        keep(t.m_Sparkle->GetGameObject());
        t.m_Front = AddImage(root, "front", {0.5f, 0.5f}, {300, 300}, {0, -500});
        keep(t.m_Front->GetGameObject());
        return t;
    }
};

// Each change, made after the list was checked and kept, shows in the next list exactly as a whole
// layout shows it, for both kinds of list, with at most one layout counted.
TEST_F(CanvasBranchTest, EveryKindOfChangeGivesTheListOfAWholeLayout)
{
    struct Case
    {
        const char* m_sWhat;
        std::function<void(Tree&)> m_Change;
        int m_iLayouts = 1; // at most, one for each list asked for in the change and after it
    };
    const std::vector<Case> cases{
        {"leaf switched off", [](Tree& t) { t.m_Rows[1]->GetGameObject()->SetActive(false); }},
        {"hidden leaf switched on", [](Tree& t) { t.m_Badge->SetActive(true); }},
        {"masked row switched on", [](Tree& t) { t.m_Rows[2]->GetGameObject()->SetActive(true); }},
        {"branch with a mask switched off", [](Tree& t) { t.m_List->SetActive(false); }},
        {"sorted branch switched off", [](Tree& t) { t.m_Overlay->SetActive(false); }},
        {"element in a sorted branch switched off",
         [](Tree& t) { t.m_Popup->GetGameObject()->SetActive(false); }},
        {"container moved, then its hidden button shown",
         [](Tree& t)
         {
             t.m_Holder->m_AnchoredPosition = {300, 400};
             t.m_HiddenButton->SetActive(true);
         }},
        {"hidden button shown, then its container moved after a check",
         [](Tree& t)
         {
             t.m_HiddenButton->SetActive(true);
             t.m_Canvas->BuildDrawList(t.m_Purpose);
             t.m_Holder->m_AnchoredPosition = {300, 400};
         },
         2},
        {"element added, then its parent moved after a check",
         [](Tree& t)
         {
             AddImage(t.m_Holder->GetGameObject(), "added", {0, 0}, {10, 10});
             t.m_Canvas->BuildDrawList(t.m_Purpose);
             t.m_Holder->m_SizeDelta = {320, 90};
         },
         2},
        {"container scaled, then its element made a target",
         [](Tree& t)
         {
             t.m_Effect->GetGameObject()->GetTransform().m_LocalScale = {1.5f, 0.5f, 1};
             t.m_Sparkle->m_bRaycastTarget = true;
         }},
        {"two branches switched",
         [](Tree& t)
         {
             t.m_Rows[0]->GetGameObject()->SetActive(false);
             t.m_Front->GetGameObject()->SetActive(false);
         }},
        {"a child and its parent switched",
         [](Tree& t)
         {
             t.m_Rows[3]->GetGameObject()->SetActive(false);
             t.m_List->SetActive(false);
         }},
        {"element switched off", [](Tree& t) { t.m_Rows[0]->SetEnabled(false); }},
        {"element no longer a target", [](Tree& t) { t.m_Front->m_bRaycastTarget = false; }},
        {"group faded", [](Tree& t) { t.m_PanelGroup->m_fAlpha = 0.25f; }},
        {"group lets rays through", [](Tree& t) { t.m_PanelGroup->m_bBlocksRaycasts = false; }},
        {"group ignores its parents", [](Tree& t) { t.m_PanelGroup->m_bIgnoreParentGroups = true; }},
        {"group switched off", [](Tree& t) { t.m_PanelGroup->SetEnabled(false); }},
        {"mask switched off", [](Tree& t) { t.m_Mask->SetEnabled(false); }},
        {"nested canvas re-sorted", [](Tree& t) { t.m_Nested->SetSortOrder(-3); }},
        {"nested canvas stops sorting", [](Tree& t) { t.m_Nested->m_bOverrideSorting = false; }},
        {"nested canvas switched off", [](Tree& t) { t.m_Nested->SetEnabled(false); }},
        {"rectangle moved",
         [](Tree& t) {
             t.m_List->GetComponent<RectTransform>()->m_AnchoredPosition = {5, 7};
         }},
        {"moved and switched together",
         [](Tree& t)
         {
             t.m_Panel->GetComponent<RectTransform>()->m_SizeDelta = {900, 1000};
             t.m_Rows[1]->GetGameObject()->SetActive(false);
             t.m_Badge->SetActive(true);
         }},
        {"destroyed", [](Tree& t) { GameObject::Destroy(t.m_Rows[1]->GetGameObject()); }},
        {"element added",
         [](Tree& t) {
             AddImage(t.m_Popup->GetGameObject(), "added", {0, 0}, {10, 10});
         }},
        {"element taken off", [](Tree& t) { t.m_Panel->DestroyComponentImmediate(t.m_PanelGroup); }},
        {"moved to another parent", [](Tree& t) { t.m_Front->GetGameObject()->SetParent(t.m_List); }},
        {"moved behind its siblings", [](Tree& t) { t.m_Front->GetGameObject()->SetSiblingIndex(0); }},
        {"row moved to the end of its list",
         [](Tree& t) { t.m_Rows[0]->GetGameObject()->SetAsLastSibling(); }},
        {"hidden row moved first, then shown",
         [](Tree& t)
         {
             t.m_Rows[2]->GetGameObject()->SetSiblingIndex(0);
             t.m_Rows[2]->GetGameObject()->SetActive(true);
         }},
        {"hidden row moved first, shown after a check",
         [](Tree& t)
         {
             t.m_Rows[2]->GetGameObject()->SetSiblingIndex(0);
             t.m_Canvas->BuildDrawList(t.m_Purpose);
             t.m_Rows[2]->GetGameObject()->SetActive(true);
         },
         2},
        {"element in a branch of nothing drawn moved, then made a target",
         [](Tree& t)
         {
             GameObject* second =
                 AddImage(t.m_Effect->GetGameObject(), "sparkle2", {0.5f, 0.5f}, {60, 60})->GetGameObject();
             second->GetComponent<Image>()->m_bRaycastTarget = false;
             t.m_Canvas->BuildDrawList(t.m_Purpose);
             t.m_Sparkle->GetGameObject()->SetAsLastSibling();
             t.m_Canvas->BuildDrawList(t.m_Purpose);
             second->GetComponent<Image>()->m_bRaycastTarget = true;
             t.m_Sparkle->m_bRaycastTarget = true;
         },
         3},
    };
    // Then, in a second run, rectangles move before and after the changed branch: the kept list's
    // indices into itself (parents, clips within clips) must still lead to the right places.
    auto moveAround = [](Tree& t)
    {
        t.m_Panel->GetComponent<RectTransform>()->m_AnchoredPosition = {-20, 30};
        t.m_Popup->GetGameObject()->GetComponent<RectTransform>()->m_AnchoredPosition = {300, -400};
        t.m_Front->GetGameObject()->GetComponent<RectTransform>()->m_SizeDelta = {150, 150};
    };
    for (const Canvas::eListFor purpose : {Canvas::eListFor::DRAWING, Canvas::eListFor::TOUCHES})
    {
        for (const bool thenMoved : {false, true})
        {
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(c.m_sWhat) +
                             (purpose == Canvas::eListFor::DRAWING ? ", drawing" : ", touches") +
                             (thenMoved ? ", then moved" : ""));
                World::Reset();
                m_Scene = World::Get().CreateScene("UI");
                Tree tree = MakeTree();
                tree.m_Purpose = purpose;
                Frame();
                const std::vector<std::string> before = Describe(*tree.m_Canvas, purpose);
                ASSERT_EQ(Describe(*tree.m_Canvas, purpose), before);
                const long long layouts = tree.m_Canvas->DrawListLayouts();

                c.m_Change(tree);
                std::vector<std::string> kept = Describe(*tree.m_Canvas, purpose);
                EXPECT_LE(tree.m_Canvas->DrawListLayouts(), layouts + c.m_iLayouts);
                if (thenMoved)
                {
                    moveAround(tree);
                    kept = Describe(*tree.m_Canvas, purpose);
                }
                EXPECT_EQ(kept, DescribeWhole(*tree.m_Canvas, purpose));
            }
        }
    }
}

// Random runs of changes of every kind, a few at a time between lists: the kept list always
// matches a whole layout.
TEST_F(CanvasBranchTest, RandomRunsOfChangesKeepTheListOfAWholeLayout)
{
    for (const Canvas::eListFor purpose : {Canvas::eListFor::DRAWING, Canvas::eListFor::TOUCHES})
    {
        World::Reset();
        m_Scene = World::Get().CreateScene("UI");
        Tree tree = MakeTree();
        Frame();
        std::mt19937 random(purpose == Canvas::eListFor::DRAWING ? 7u : 11u);
        auto pick = [&random](std::size_t count)
        { return static_cast<std::size_t>(random() % static_cast<unsigned>(count)); };
        auto value = [&random](float low, float high)
        { return low + (high - low) * static_cast<float>(random() % 1000u) / 1000.0f; };
        for (int step = 0; step < 400; ++step)
        {
            const int changes = 1 + static_cast<int>(random() % 3u);
            for (int k = 0; k < changes; ++k)
            {
                GameObject* object = tree.m_Objects[pick(tree.m_Objects.size())];
                switch (random() % 8u)
                {
                case 0:
                case 1:
                    object->SetActive(!object->ActiveSelf());
                    break;
                case 2:
                    if (auto* rect = object->GetComponent<RectTransform>())
                    {
                        rect->m_AnchoredPosition = {value(-200, 200), value(-200, 200)};
                    }
                    break;
                case 3:
                    object->GetTransform().m_LocalScale = {value(0.5f, 1.5f), value(0.5f, 1.5f), 1};
                    break;
                case 4:
                    if (auto* graphic = object->GetComponent<Graphic>())
                    {
                        if (random() % 2u == 0)
                        {
                            graphic->SetEnabled(!graphic->Enabled());
                        }
                        else
                        {
                            graphic->m_bRaycastTarget = !graphic->m_bRaycastTarget;
                        }
                    }
                    break;
                case 5:
                    tree.m_PanelGroup->m_fAlpha = value(0, 1);
                    tree.m_PanelGroup->m_bBlocksRaycasts = random() % 2u == 0;
                    break;
                case 6:
                    tree.m_Mask->SetEnabled(random() % 2u == 0);
                    tree.m_Nested->SetSortOrder(static_cast<int>(random() % 7u) - 3);
                    break;
                default:
                    if (random() % 2u == 0)
                    {
                        object->SetSiblingIndex(static_cast<int>(random() % 4u));
                    }
                    else if (auto* rect = object->GetComponent<RectTransform>())
                    {
                        rect->m_SizeDelta = {value(10, 600), value(10, 600)};
                    }
                    break;
                }
            }
            SCOPED_TRACE("step " + std::to_string(step));
            const std::vector<std::string> kept = Describe(*tree.m_Canvas, purpose);
            ASSERT_EQ(kept, DescribeWhole(*tree.m_Canvas, purpose));
        }
    }
}

// The canvas object itself going (switched off, or destroyed with an object above it, which marks
// it without stamping it) lays the whole list out again: a kept list would still show its elements.
TEST_F(CanvasBranchTest, CanvasObjectGoingEmptiesTheKeptList)
{
    const std::vector<std::pair<const char*, std::function<void(GameObject&, GameObject&)>>> cases{
        {"canvas object switched off", [](GameObject&, GameObject& canvas) { canvas.SetActive(false); }},
        {"holder destroyed", [](GameObject& holder, GameObject&) { GameObject::Destroy(&holder); }},
    };
    for (const auto& [what, change] : cases)
    {
        SCOPED_TRACE(what);
        World::Reset();
        m_Scene = World::Get().CreateScene("UI");
        GameObject* holder = m_Scene->CreateObject("holder");
        GameObject* object = holder->CreateChild("UI");
        auto* canvas = object->AddComponent<Canvas>();
        AddImage(object, "back", {0.5f, 0.5f}, {1080, 1920});
        Frame();
        ASSERT_EQ(canvas->BuildDrawList().size(), 1u);

        change(*holder, *object);
        EXPECT_EQ(Describe(*canvas, Canvas::eListFor::DRAWING),
                  DescribeWhole(*canvas, Canvas::eListFor::DRAWING));
        EXPECT_TRUE(canvas->BuildDrawList().empty());
    }
}
