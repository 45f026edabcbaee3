// Pages as data: the game's own page files load, build and run their transitions, and the data
// check finds what would break the page system.

#include "PageSceneTest.h"

#include "engine/Files.h"
#include "engine/ui/Slider.h"
#include "floor/pickups/PickupScene.h"
#include "interface/pages/cPageTemplates.h"
#include "interface/pages/cUILayout.h"
#include "platform/privacy/PrivacyHelper.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <map>

namespace
{
using ePage = cPage::ePage;
using B = cButton::eButton;

// Reads the buttons the page itself collected, in that order, and skips those whose object has no
// cButton. A button without a command of its own still appears, as NOT_SET.
std::vector<B> ButtonsOf(const cPage& page)
{
    std::vector<B> ids;
    for (const Button* button : page.m_ButtonComponents)
    {
        if (const auto* command = button->GetGameObject()->GetComponent<cButton>())
        {
            ids.push_back(command->m_Button);
        }
    }
    return ids;
}

bool Holds(const std::vector<B>& ids, B id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Works on the game's real data folder with the scene of PageSceneTest, while PageDataCheckTest
// below reads from a temporary one.
class GamePagesTest : public PageSceneTest
{
protected:
    void SetUp() override
    {
        PageSceneTest::SetUp();
        // The player answered the privacy question in an earlier run: the title screen shows alone.
        PrivacyHelper::SetConsentGiven(true);
    }
};

TEST_F(GamePagesTest, TheGamesPageFilesPassTheDataCheck)
{
    // Each problem becomes its own failure, so one run lists them together instead of stopping at
    // the first.
    std::vector<std::string> problems;
    cPageTemplates::ValidateDataFiles(problems);
    for (const std::string& problem : problems)
    {
        ADD_FAILURE() << problem;
    }
}

TEST_F(GamePagesTest, EveryPageOfTheGameShowsAndHidesThroughItsController)
{
    // Capturing starts before the load, so messages from reading the files and from building the
    // pages are both covered.
    Log::Capture log;
    std::vector<cUIManager::sPageResource> order =
        cPageTemplates::LoadDrawOrder(cPageTemplates::DRAW_ORDER_FILE);
    // The loop below checks whatever was loaded, so a draw order that came back nearly empty would
    // pass without this floor.
    ASSERT_GE(order.size(), 15u);
    AddFloorPickups(*m_Scene); // the pickup layer sends floor likes along the shop's waypoints
    cUIManager* ui = MakeUI(std::move(order));
    EXPECT_EQ(log.Count("[error]"), 0);
    // Stricter than the error count above: a warning fails too, and its text is shown.
    for (const auto& [level, line] : log.Lines())
    {
        EXPECT_EQ(level, Log::eLevel::INFO) << line;
    }
    for (cPage* page : ui->m_PageList)
    {
        SCOPED_TRACE(cPage::PageName(page->m_Page));
        // The record is compared as a whole below, so each page has to start with an empty one.
        m_Hooks.clear();
        ui->ShowPage(page->m_Page);
        // 40 frames are about 0.67 s. The page's in-animation has to end within that time, because
        // IE is expected before OS.
        Frames(40);
        ui->HidePage(page->m_Page);
        Frames(40);
        const std::string name = cPage::PageName(page->m_Page);
        // An exact match also catches a hook raised twice, in the wrong order or for another page.
        EXPECT_EQ(m_Hooks,
                  (std::vector<std::string>{"IS:" + name, "IE:" + name, "OS:" + name, "OE:" + name}));
        EXPECT_FALSE(page->IsPageActive());
    }
}

TEST_F(GamePagesTest, TheStartPagesAndEveryPopupPageAreThereInDrawOrder)
{
    // The order is read back from the manager below, so the positions are those it really holds
    // and not just those in the file.
    cUIManager* ui = MakeUI(cPageTemplates::LoadDrawOrder(cPageTemplates::DRAW_ORDER_FILE));
    std::vector<ePage> order;
    for (const auto& entry : ui->GetPageDrawOrder())
    {
        order.push_back(entry.m_Type);
    }
    // A page that is not listed gets the position order.size(), which is greater than that of any
    // listed page. An EXPECT_LT could therefore pass for a missing upper page, which is why
    // presence is tested separately with TryGetPage.
    auto position = [&](ePage page) { return std::find(order.begin(), order.end(), page) - order.begin(); };
    for (ePage page : {ePage::TITLE_SCREEN, ePage::TOP_BAR_SCREEN, ePage::PICKUP_OVERLAY_SCREEN,
                       ePage::F_T_U_E_SCREEN, ePage::TRANSITION_SCREEN})
    {
        EXPECT_NE(ui->TryGetPage(page), nullptr) << cPage::PageName(page);
    }
    // The game view at the bottom, its bar above it, the overlays, then the popups, and the
    // transition screen over everything.
    EXPECT_LT(position(ePage::TITLE_SCREEN), position(ePage::TOP_BAR_SCREEN));
    EXPECT_LT(position(ePage::TOP_BAR_SCREEN), position(ePage::PICKUP_OVERLAY_SCREEN));
    // With 20 entries the last position is 19; a missing transition screen would give 20 and fail.
    EXPECT_EQ(position(ePage::TRANSITION_SCREEN), static_cast<long>(order.size()) - 1);
    // Popups must come after the tutorial-level overlay F_T_U_E_SCREEN, and since the transition
    // screen is last they also lie below it.
    for (cPopupManager::ePopup popup : cPopupManager::ValidPopups())
    {
        const ePage page = cPopupManager::GetPageForPopup(popup);
        EXPECT_NE(ui->TryGetPage(page), nullptr) << cPage::PageName(page);
        EXPECT_GT(position(page), position(ePage::F_T_U_E_SCREEN));
    }
}

// Each popup page carries the commands that close its popup, and the back key reaches one of them.
TEST_F(GamePagesTest, EveryPopupPageHoldsItsClosingCommands)
{
    // A page may hold more buttons than those listed here; the test asks only that the listed ones
    // are present.
    const std::map<ePage, std::vector<B>> closing = {
        {ePage::RATE_ME_PROMPT_SCREEN, {B::RATE_ME_PROMPT_YES, B::RATE_ME_PROMPT_NO}},
        {ePage::ALLOW_NOTIFICATIONS_SCREEN, {B::ALLOW_NOTIFICATIONS_OK, B::ALLOW_NOTIFICATIONS_LATER}},
        {ePage::NO_ADVERTS_SCREEN, {B::NO_ADS_OK}},
        {ePage::WELCOME_BACK_POPUP_SCREEN,
         {B::WELCOME_BACK_EXIT, B::WELCOME_BACK_SPEND_PREMIUM, B::WELCOME_BACK_WATCH_VIDEO}},
        {ePage::LEVEL_UP_POPUP_SCREEN, {B::LEVEL_UP_EXIT}},
        {ePage::NEW_TIER_POPUP_SCREEN, {B::NEW_TIER_EXIT, B::NEW_TIER_SHARE}},
        {ePage::UPGRADE_CHANCE_POPUP_SCREEN,
         {B::UPGRADE_CHANCE_POPUP_EXIT, B::UPGRADE_CHANCE_POPUP_WATCH_AD, B::UPGRADE_CHANCE_POPUP_PURCHASE}},
        {ePage::UPGRADE_UNLOCKED_POPUP_SCREEN, {B::UPGRADE_UNLOCKED_POPUP_EXIT}},
        {ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN, {B::PURCHASE_SUCCESSFUL_POPUP_EXIT}},
        {ePage::UPDATE_SCREEN, {B::UPDATE_CLOSE}},
    };
    cUIManager* ui = MakeUI(cPageTemplates::LoadDrawOrder(cPageTemplates::DRAW_ORDER_FILE));
    for (const auto& [page, commands] : closing)
    {
        SCOPED_TRACE(cPage::PageName(page));
        const cPage* component = ui->TryGetPage(page);
        ASSERT_NE(component, nullptr);
        const std::vector<B> ids = ButtonsOf(*component);
        for (B command : commands)
        {
            EXPECT_TRUE(Holds(ids, command)) << cButton::ButtonName(command);
        }
        // Counts the buttons that answer the back key. Exactly one is required: with none the key
        // could not close the popup, and with two it would be unclear which command it gives.
        int backKey = 0;
        for (const Button* button : component->m_ButtonComponents)
        {
            backKey += button->GetGameObject()->GetComponent<cButton>()->m_RespondToBackButton ? 1 : 0;
        }
        EXPECT_EQ(backKey, 1);
    }
    // The title screen is no popup, so it is checked on its own for the commands that lead to
    // other screens.
    const std::vector<B> title = ButtonsOf(*ui->TryGetPage(ePage::TITLE_SCREEN));
    for (B command : {B::STORE_ENTER, B::MISSION_SCREEN_ENTER, B::PROFILE_SCREEN_ENTER, B::SPINNER_ENTER,
                      B::BONUS_INCOME_ENTER})
    {
        EXPECT_TRUE(Holds(title, command)) << cButton::ButtonName(command);
    }
}

// The data check on files made for the occasion.
class PageDataCheckTest : public ::testing::Test
{
protected:
    // Points the global read-only folder at a temporary one, so names such as "ui/pages.json"
    // resolve to files the test wrote. The old folder is saved first because TearDown must put it
    // back for the tests that follow.
    void SetUp() override
    {
        m_sOldReadOnly = Paths::ReadOnly();
        Paths::SetReadOnly(m_Folder.Path());
        Files::MakeFolders(m_Folder.File("ui/pages"));
        Files::MakeFolders(m_Folder.File("ui/controllers"));
        Write("ui/controllers/good.json", GoodController());
    }
    void TearDown() override { Paths::SetReadOnly(m_sOldReadOnly); }

    // A failed ASSERT in a helper returns from the helper alone: the test is marked as failed but
    // carries on.
    void Write(const std::string& name, const nlohmann::json& json)
    {
        ASSERT_TRUE(Files::WriteAtomic(m_Folder.File(name), json.dump()));
    }

    // FaultsAreFound edits the states by index, so their order matters: 0 Idle, 1 In, 2 Shown, 3
    // Out, 4 Hidden. Each call returns a new value that the caller may change freely. In and Out
    // give a length directly, so no clips are needed.
    static nlohmann::json GoodController()
    {
        return nlohmann::json::parse(R"({
            "parameters": [{"name": "TransitionIn", "type": "trigger"}, {"name": "TransitionOut", "type": "trigger"}],
            "states": [
                {"name": "Idle", "transitions": [{"to": "In", "conditions": [{"parameter": "TransitionIn", "mode": "if"}]}]},
                {"name": "In", "length": 0.1, "transitions": [{"to": "Shown", "exitTime": 1}]},
                {"name": "Shown", "behaviours": ["cPageStaticOn"]},
                {"name": "Out", "length": 0.1, "transitions": [{"to": "Hidden", "exitTime": 1}]},
                {"name": "Hidden", "behaviours": ["cPageStaticOff"]}
            ],
            "anyState": [{"to": "Out", "conditions": [{"parameter": "TransitionOut", "mode": "if"}],
                          "canTransitionToSelf": false}]
        })");
    }

    // A page file with one button.
    void Page(const std::string& file, const std::string& page, const std::string& button = "NOT_SET",
              const std::string& controller = "controllers/good.json")
    {
        // The controller path is relative to ui, while the name given to Write is relative to the
        // data folder. The extra braces around the element make "elements" an array with one
        // object, since nlohmann reads a list of string-keyed pairs as an object.
        Write("ui/pages/" + file,
              {{"page", page},
               {"controller", controller},
               {"elements", {{{"name", "Close"}, {"type", "button"}, {"button", button}}}}});
    }

    // Every popup page, then the extra entries.
    void DrawOrder(const std::vector<std::pair<std::string, std::string>>& extra, bool withPopups = true)
    {
        // Starting from an explicit array makes an empty draw order come out as [] and not as
        // null.
        nlohmann::json order = nlohmann::json::array();
        if (withPopups)
        {
            for (cPopupManager::ePopup popup : cPopupManager::ValidPopups())
            {
                const std::string name = cPage::PageName(cPopupManager::GetPageForPopup(popup));
                // The popup pages' files are written here, but those of the extra entries are not:
                // the caller writes them, or leaves one out on purpose.
                Page(name + ".json", name);
                order.push_back({{"page", name}, {"file", "pages/" + name + ".json"}});
            }
        }
        for (const auto& [page, file] : extra)
        {
            order.push_back({{"page", page}, {"file", file}});
        }
        Write("ui/pages.json", {{"drawOrder", order}});
    }

    std::vector<std::string> Check()
    {
        std::vector<std::string> problems;
        cPageTemplates::Validate("ui/pages.json", problems);
        return problems;
    }

    // Looks for a part of a message, so the expected text can leave out the file name in front of
    // it and other problems may be present as well.
    static bool Mentions(const std::vector<std::string>& problems, const std::string& text)
    {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    }

    TempFolder m_Folder;
    std::string m_sOldReadOnly;
};

TEST_F(PageDataCheckTest, ACompleteSetPasses)
{
    Page("title.json", "TITLE_SCREEN", "STORE_ENTER");
    DrawOrder({{"TITLE_SCREEN", "pages/title.json"}});
    const std::vector<std::string> problems = Check();
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(PageDataCheckTest, FaultsAreFound)
{
    // Each fault on top of a set that would pass.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"twice", "is listed twice"},
        {"no popup page", "the popup LEVEL_UP needs its page LEVEL_UP_POPUP_SCREEN"},
        {"unknown page", "\"NOT_A_PAGE\" is not a page id"},
        {"wrong page in file", "holds page STORE_SCREEN but the draw order lists it as TITLE_SCREEN"},
        {"unknown button", "button \"NOT_A_BUTTON\" is not a button id"},
        {"missing file", "cannot be read"},
        {"leaves the folder", "must stay inside the data folder"},
        {"no out trigger", "needs the trigger \"TransitionOut\""},
        {"never shown", "never reaches a state carrying cPageStaticOn"},
        {"entry ends a hide", "must not carry cPageStaticOff"},
        {"stuck while entering", "while entering (In) never reaches a state carrying cPageStaticOff"},
        {"unknown behaviour", "unknown behaviour cPageStaticSideways"},
        {"unknown key", "unknown key \"colour\""},
    };
    for (const auto& [name, problem] : cases)
    {
        SCOPED_TRACE(name);
        const std::string which = name;
        // Written anew each round, because an earlier case may have left this file with another
        // page, button or element.
        Page("title.json", "TITLE_SCREEN", "STORE_ENTER");
        std::vector<std::pair<std::string, std::string>> extra = {{"TITLE_SCREEN", "pages/title.json"}};
        bool withPopups = true;
        nlohmann::json controller = GoodController();
        if (which == "twice")
        {
            extra.push_back({"TITLE_SCREEN", "pages/title.json"});
        }
        else if (which == "no popup page")
        {
            // Writes the full set, then removes the one entry from the list while its page file
            // stays on disk, so the fault is the missing listing. The round checks and continues
            // here because the shared end of the loop would write the complete list again.
            DrawOrder({});
            nlohmann::json order =
                nlohmann::json::parse(*Files::ReadText(m_Folder.File("ui/pages.json")))["drawOrder"];
            nlohmann::json kept = nlohmann::json::array();
            for (const auto& entry : order)
            {
                if (entry["page"] != "LEVEL_UP_POPUP_SCREEN")
                {
                    kept.push_back(entry);
                }
            }
            Write("ui/pages.json", {{"drawOrder", kept}});
            EXPECT_TRUE(Mentions(Check(), problem));
            continue;
        }
        else if (which == "unknown page")
        {
            // The file exists and is sound, so the fault lies in the id alone.
            extra.push_back({"NOT_A_PAGE", "pages/title.json"});
        }
        else if (which == "wrong page in file")
        {
            // The draw order still lists this file as TITLE_SCREEN, which makes the two disagree.
            Page("title.json", "STORE_SCREEN");
        }
        else if (which == "unknown button")
        {
            Page("title.json", "TITLE_SCREEN", "NOT_A_BUTTON");
        }
        else if (which == "missing file")
        {
            // Replaces the sound entry with a path to which no file was written.
            extra = {{"TITLE_SCREEN", "pages/nowhere.json"}};
        }
        else if (which == "leaves the folder")
        {
            // Paths in the draw order start from ui, so this one climbs above it; the expected
            // message is about the path and not about a file that cannot be read.
            extra = {{"TITLE_SCREEN", "../pages/title.json"}};
        }
        else if (which == "no out trigger")
        {
            // The any-state transition goes as well, since its condition names the trigger that
            // has just been removed.
            controller["parameters"] =
                nlohmann::json::parse(R"([{"name": "TransitionIn", "type": "trigger"}])");
            controller["anyState"] = nlohmann::json::array();
        }
        else if (which == "never shown")
        {
            // Shown is the only state with cPageStaticOn, so without it a show runs through In and
            // never reports its end.
            controller["states"][2]["behaviours"] = nlohmann::json::array();
        }
        else if (which == "entry ends a hide")
        {
            // State 0 is where a page rests before its first show, so a hide would count as
            // finished without one having run.
            controller["states"][0]["behaviours"] = nlohmann::json::array({"cPageStaticOff"});
        }
        else if (which == "stuck while entering")
        {
            // Out only from the shown state, and the in-animation cannot end while a hide waits: a
            // hide during the in-animation would never end.
            controller["anyState"] = nlohmann::json::array();
            controller["states"][1]["transitions"][0]["conditions"] =
                nlohmann::json::parse(R"([{"parameter": "TransitionOut", "mode": "ifNot"}])");
            // Shown keeps a way to Out, so hiding a page that is fully in still ends and the fault
            // is limited to a hide while entering.
            controller["states"][2]["transitions"] = nlohmann::json::parse(
                R"([{"to": "Out", "conditions": [{"parameter": "TransitionOut", "mode": "if"}]}])");
        }
        else if (which == "unknown behaviour")
        {
            // cPageStaticOn stays in the list, so the page can still finish its show and the
            // unknown name is the fault that was added.
            controller["states"][2]["behaviours"] =
                nlohmann::json::array({"cPageStaticOn", "cPageStaticSideways"});
        }
        else if (which == "unknown key")
        {
            // Overwrites the file from the start of the round directly, because Page has no
            // parameter for extra keys in an element.
            Write("ui/pages/title.json",
                  {{"page", "TITLE_SCREEN"},
                   {"controller", "controllers/good.json"},
                   {"elements", {{{"name", "Back"}, {"type", "image"}, {"colour", "#FFFFFF"}}}}});
        }
        // The popup pages use this controller too, so a damaged one may be reported for many
        // pages; one matching message is enough.
        Write("ui/controllers/good.json", controller);
        DrawOrder(extra, withPopups);
        const std::vector<std::string> problems = Check();
        EXPECT_TRUE(Mentions(problems, problem))
            << (problems.empty() ? std::string("no problem") : problems.front());
        // The "no popup page" round runs its check without writing a controller, so it relies on
        // finding a good one here.
        Write("ui/controllers/good.json", GoodController());
    }
}

TEST_F(PageDataCheckTest, ABadPageFileLeavesItsEntryWithoutATemplateAndTheRestLoads)
{
    Page("title.json", "TITLE_SCREEN");
    // Written as raw text, since Write takes parsed JSON and could not produce a malformed file.
    Files::WriteAtomic(m_Folder.File("ui/pages/broken.json"), "{ not json");
    DrawOrder({{"TITLE_SCREEN", "pages/title.json"}, {"STORE_SCREEN", "pages/broken.json"}}, false);
    Log::Capture log;
    const auto order = cPageTemplates::LoadDrawOrder("ui/pages.json");
    ASSERT_EQ(order.size(), 2u);
    EXPECT_NE(order[0].m_Template, nullptr);
    // The broken entry keeps its place with a null template, so the positions of the others do not
    // shift and users of the list must test for null.
    EXPECT_EQ(order[1].m_Template, nullptr);
    EXPECT_TRUE(log.Contains("broken.json: is not valid JSON"));
}

// The game's load builds no page to check it: a problem in a page's elements is logged by the
// template's first build, once, and the page still builds.
TEST_F(PageDataCheckTest, AnElementProblemIsLoggedOnceByTheFirstBuild)
{
    Write("ui/pages/title.json",
          {{"page", "TITLE_SCREEN"},
           {"controller", "controllers/good.json"},
           {"elements", {{{"name", "Back"}, {"type", "image"}, {"colour", "#FFFFFF"}}}}});
    DrawOrder({{"TITLE_SCREEN", "pages/title.json"}}, false);
    Log::Capture log;
    const auto order = cPageTemplates::LoadDrawOrder("ui/pages.json");
    ASSERT_EQ(order.size(), 1u);
    ASSERT_NE(order[0].m_Template, nullptr);
    // Still zero after the load, which shows that reading the file does not report the element;
    // the two builds below do the rest.
    EXPECT_EQ(log.Count("unknown key \"colour\""), 0);
    for (int build = 0; build < 2; ++build)
    {
        std::unique_ptr<GameObject> page = order[0].m_Template->InstantiateDetached();
        EXPECT_NE(page->FindChild("Back"), nullptr);
    }
    // Counted after both builds: 2 would mean that each build logs the problem again, and 0 that
    // it is lost.
    EXPECT_EQ(log.Count("ui/pages/title.json/Back: unknown key \"colour\""), 1);
}

// A problem in an element names the element by its path from the file, through unnamed elements
// (named by their type) and nested children; the element is still built with the fallback.
TEST_F(PageDataCheckTest, ElementProblemsNameTheElementsPath)
{
    struct sCase
    {
        const char* m_sName;
        nlohmann::json m_Element;
        const char* m_sProblem;
        const char* m_sBuilt; // a child of the parent that must still be there, or null
    };
    // A number where a text is expected. Inside Panel its path is the file, then Panel, then
    // Label, which is the start of the expected message.
    const nlohmann::json label = {{"name", "Label"}, {"type", "text"}, {"text", 5}};
    const std::vector<sCase> cases = {
        {"text not a text",
         {{"name", "Panel"}, {"type", "rect"}, {"children", {label}}},
         "ui/layout.json/Panel/Label: text must be a text",
         "Panel"},
        {"shape not a text",
         {{"name", "Dot"}, {"type", "image"}, {"shape", 7}},
         "ui/layout.json/Dot: shape must be a text",
         "Dot"},
        {"unknown shape, unnamed",
         {{"type", "image"}, {"shape", "hexagon"}},
         "ui/layout.json/image: shape must be rectangle, rounded or circle, not \"hexagon\"",
         "image"},
        {"tag not a text",
         {{"name", "T"}, {"type", "rect"}, {"tag", 3}},
         "ui/layout.json/T: tag must be a text",
         "T"},
        {"unknown type",
         {{"name", "X"}, {"type", "circle"}},
         "ui/layout.json/X: type must be rect, image, text, button or slider",
         nullptr},
        {"deep",
         {{"name", "A"},
          {"type", "rect"},
          {"children",
           {{{"type", "rect"}, {"children", {{{"name", "C"}, {"type", "rect"}, {"active", "yes"}}}}}}}},
         "ui/layout.json/A/rect/C: active must be true or false",
         "A"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.m_sName);
        Write("ui/layout.json", {{"elements", {c.m_Element}}});
        // A new parent for each case, so a child found below must come from this case's layout.
        GameObject parent("Canvas", nullptr);
        std::vector<std::string> problems;
        cPageTemplates::BuildLayoutFile("ui/layout.json", parent, problems);
        // Exactly one problem is allowed, so using the fallback must not raise a second one. The
        // check on an empty list is needed here because the assertion also fails when there are no
        // problems.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? std::string() : problems.front());
        EXPECT_EQ(problems.front(), c.m_sProblem);
        // The unknown type has no child to look for, so that case tests the message alone.
        if (c.m_sBuilt != nullptr)
        {
            EXPECT_NE(parent.FindChild(c.m_sBuilt), nullptr);
        }
    }
}

TEST_F(PageDataCheckTest, ColoursAreReadAsHexText)
{
    // Two hex digits per channel, divided by 255: FF gives 1, and 80 is 128, so 128 / 255 is about
    // 0.502. Without a fourth pair alpha is 1; in "#00000080" the fourth pair sets it to 0.502.
    const auto c = cUILayout::ParseColor("#FF8000");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->r, 1.0f);
    EXPECT_NEAR(c->g, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(c->a, 1.0f);
    EXPECT_NEAR(cUILayout::ParseColor("#00000080")->a, 0.502f, 0.001f);
    // In turn: no leading #, too few digits, digits that are not hexadecimal, and one pair too
    // many.
    for (const char* bad : {"FF8000", "#FF80", "#GG0000", "#FF800000FF"})
    {
        EXPECT_FALSE(cUILayout::ParseColor(bad)) << bad;
    }
    // The value comes from JSON, so it may be a number; that gives an empty result as well.
    EXPECT_FALSE(cUILayout::ParseColor(42));
}

TEST_F(PageDataCheckTest, TheLoadingLayoutBuildsItsBar)
{
    // SetUp switched to the temporary folder, but this layout is the game's own file, so the real
    // folder is put back before the load.
    Paths::SetReadOnly(m_sOldReadOnly);
    GameObject canvas("Canvas", nullptr);
    std::vector<std::string> problems;
    ASSERT_TRUE(cPageTemplates::BuildLayoutFile(cPageTemplates::LOADING_LAYOUT_FILE, canvas, problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    GameObject* bar = canvas.FindChild("ProgressBar");
    ASSERT_NE(bar, nullptr);
    const Slider* slider = bar->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    // The slider must be linked to its fill rectangle for progress to be visible, and below it
    // must not be interactable, so that a touch cannot move the bar.
    EXPECT_NE(slider->m_FillRect, nullptr);
    EXPECT_FALSE(slider->Interactable());
    EXPECT_NE(canvas.FindChild("Tip"), nullptr);
}
} // namespace
