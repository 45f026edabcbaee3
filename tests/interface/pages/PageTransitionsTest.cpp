// The page system: the transitions of one page as a table of show/hide sequences, what the game
// manager's hooks hear, and the page system's failure and ordering rules.

#include "PageSceneTest.h"

#include "engine/ui/Text.h"
#include "interface/pages/cTextUpdater.h"

#include <algorithm>

namespace
{
using ePage = cPage::ePage;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class PageTransitionsTest : public PageSceneTest
{
};

// One move in a row of the table. The frame count is read only for FRAMES, so SHOW and HIDE leave
// it at 0.
struct sStep
{
    enum class eKind
    {
        SHOW,
        HIDE,
        FRAMES,
    };
    eKind m_Kind;
    int m_iFrames = 0;
};

constexpr sStep SHOW{sStep::eKind::SHOW};
constexpr sStep HIDE{sStep::eKind::HIDE};
// Used by the table only. Inside a test body the plain name Frames finds the fixture's inherited
// member first, which runs frames at once instead of describing a step.
constexpr sStep Frames(int n)
{
    return {sStep::eKind::FRAMES, n};
}

// One row: the steps played on a freshly built scene, then what must hold after the last of them.
// Nothing in between is checked by the table test.
struct sCase
{
    const char* m_sName;
    std::vector<sStep> m_Steps;
    // IS and IE are the start and end of the in-animation, OS and OE those of the out-animation.
    // The page name is left out here and added by the test.
    std::vector<std::string> m_Hooks; // of the page STORE_SCREEN, in order
    const char* m_sState;
    // Counts the shows that began or restarted an in-animation, not the calls to ShowPage: showing
    // a shown page again leaves it at 1, while a show during the out-animation makes it 2.
    int m_iShownCount;
    // True in just the rows that end in SHOWN. A page that is entering, leaving or hidden keeps
    // its buttons locked.
    bool m_bUnlocked;
};

// The in-animation takes 6 frames, the out-animation 6; 2 frames is the middle of one, 10 its end.
const std::vector<sCase> CASES = {
    {"show a hidden page", {SHOW, Frames(10)}, {"IS", "IE"}, "SHOWN", 1, true},
    {"first frames of a show", {SHOW, Frames(2)}, {"IS"}, "ENTERING", 1, false},
    {"show while shown: not restarted",
     {SHOW, Frames(10), SHOW, Frames(10)},
     {"IS", "IE", "IS"},
     "SHOWN",
     1,
     true},
    {"show while entering: not restarted",
     {SHOW, Frames(2), SHOW, Frames(10)},
     {"IS", "IS", "IE"},
     "SHOWN",
     1,
     true},
    {"hide while entering: no in-ended",
     {SHOW, Frames(2), HIDE, Frames(10)},
     {"IS", "OS", "OE"},
     "HIDDEN",
     1,
     false},
    {"hide while entering, then show again",
     {SHOW, Frames(2), HIDE, Frames(2), SHOW, Frames(10)},
     {"IS", "OS", "IS", "IE"},
     "SHOWN",
     2,
     true},
    {"hide a shown page", {SHOW, Frames(10), HIDE, Frames(10)}, {"IS", "IE", "OS", "OE"}, "HIDDEN", 1, false},
    {"middle of a hide", {SHOW, Frames(10), HIDE, Frames(2)}, {"IS", "IE", "OS"}, "LEAVING", 1, false},
    {"show during the out-animation: restarted, no out-ended",
     {SHOW, Frames(10), HIDE, Frames(2), SHOW, Frames(10)},
     {"IS", "IE", "OS", "IS", "IE"},
     "SHOWN",
     2,
     true},
    {"hide while leaving: unchanged",
     {SHOW, Frames(10), HIDE, Frames(2), HIDE, Frames(10)},
     {"IS", "IE", "OS", "OS", "OE"},
     "HIDDEN",
     1,
     false},
    {"hide a hidden page: only the out-started hook", {HIDE, Frames(10)}, {"OS"}, "HIDDEN", 0, false},
    {"show, hide, show, hide",
     {SHOW, Frames(10), HIDE, Frames(10), SHOW, Frames(10), HIDE, Frames(10)},
     {"IS", "IE", "OS", "OE", "IS", "IE", "OS", "OE"},
     "HIDDEN",
     2,
     false},
};

// Plays each row on STORE_SCREEN, with TITLE_SCREEN beside it as a page that must stay untouched.
TEST_F(PageTransitionsTest, TransitionTable)
{
    for (const sCase& c : CASES)
    {
        SCOPED_TRACE(c.m_sName);
        // Each row starts from an empty world, so shown counts and half-finished animations of the
        // row before can't leak in. The scene has to be made again, because the old one went with
        // the reset.
        World::Reset();
        m_Scene = World::Get().CreateScene("Main");
        // This pointer is global and not part of the world, so it is cleared by hand; otherwise it
        // would still hold the previous row's manager.
        Main::UIManager = nullptr;
        cUIManager* ui = MakeUI({ePage::STORE_SCREEN, ePage::TITLE_SCREEN});
        for (const sStep& step : c.m_Steps)
        {
            switch (step.m_Kind)
            {
            case sStep::eKind::SHOW:
                ui->ShowPage(ePage::STORE_SCREEN);
                break;
            case sStep::eKind::HIDE:
                ui->HidePage(ePage::STORE_SCREEN);
                break;
            case sStep::eKind::FRAMES:
                PageSceneTest::Frames(step.m_iFrames);
                break;
            }
        }
        std::vector<std::string> expected;
        for (const std::string& hook : c.m_Hooks)
        {
            // "IS" becomes "IS:STORE_SCREEN". The whole list is compared, so a missing, extra or
            // reordered report fails the row, and so does one from the other page.
            expected.push_back(hook + ":STORE_SCREEN");
        }
        EXPECT_EQ(m_Hooks, expected);
        const cPage* page = ui->TryGetPage(ePage::STORE_SCREEN);
        // An assertion and not an expectation, because the page is dereferenced below. A failure
        // here ends the whole test, not just this row.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(StateOf(*page), c.m_sState);
        EXPECT_EQ(ui->GetPageShownCount(ePage::STORE_SCREEN), c.m_iShownCount);
        EXPECT_EQ(ButtonsUnlocked(*page), c.m_bUnlocked);
        // With the other page at rest, the manager's answer for all pages has to equal that of
        // this single page.
        EXPECT_EQ(ui->IsTransitioning(), page->IsInTransition());
        // The other page never moved.
        EXPECT_EQ(StateOf(*ui->TryGetPage(ePage::TITLE_SCREEN)), "HIDDEN");
    }
}

// Whether any page is in a transition, after every step and every frame of each sequence, with a
// second page shown and hidden alongside: the same answer as a look at every page.
TEST_F(PageTransitionsTest, AnyPageInTransitionAtEveryStep)
{
    // The reference answer: it walks the page list on every call and keeps nothing between calls,
    // so it can't go stale along with the manager's own answer.
    auto fromScratch = [](const cUIManager& ui)
    {
        return std::any_of(ui.m_PageList.begin(), ui.m_PageList.end(),
                           [](const cPage* page) { return page->IsInTransition(); });
    };
    for (const sCase& c : CASES)
    {
        SCOPED_TRACE(c.m_sName);
        World::Reset();
        m_Scene = World::Get().CreateScene("Main");
        Main::UIManager = nullptr;
        cUIManager* ui = MakeUI({ePage::STORE_SCREEN, ePage::TITLE_SCREEN});
        // Counts the steps for the failure messages only.
        int step = 0;
        // Counts the shows of the store page; its parity picks what the second page does.
        int shows = 0;
        for (const sStep& s : c.m_Steps)
        {
            switch (s.m_Kind)
            {
            case sStep::eKind::SHOW:
                ui->ShowPage(ePage::STORE_SCREEN);
                // The other page shows at the first show, leaves at the second, and so on.
                if (shows++ % 2 == 0)
                {
                    ui->ShowPage(ePage::TITLE_SCREEN);
                }
                else
                {
                    // In "show, hide, show, hide" the second show starts the store page entering
                    // while the title page starts leaving, so two pages move in opposite
                    // directions at once.
                    ui->HidePage(ePage::TITLE_SCREEN);
                }
                break;
            case sStep::eKind::HIDE:
                ui->HidePage(ePage::STORE_SCREEN);
                break;
            case sStep::eKind::FRAMES:
                // One frame at a time, so that the frame on which an animation ends is looked at
                // too. Running all 10 in one call would only show the pages after they had
                // settled.
                for (int i = 0; i < s.m_iFrames; ++i)
                {
                    PageSceneTest::Frames(1);
                    ASSERT_EQ(ui->IsTransitioning(), fromScratch(*ui)) << "step " << step << ", frame " << i;
                }
                break;
            }
            // Also checked right after a show or hide, before a frame has run: the answer must
            // change within the call itself.
            ASSERT_EQ(ui->IsTransitioning(), fromScratch(*ui)) << "step " << step;
            ++step;
        }
    }
}

// Asking for a page the scene doesn't have is harmless: shows log a line, the lookups give null or
// zero, and no hook hears of it.
TEST_F(PageTransitionsTest, UnknownPageIsLoggedAndReportsNoHook)
{
    cUIManager* ui = MakeUI({ePage::TITLE_SCREEN});
    // Opened after the UI is built, so lines logged during the building are not counted.
    Log::Capture log;
    ui->ShowPage(ePage::SPINNER_SCREEN);
    ui->ShowPage(static_cast<ePage>(5)); // reserved
    ui->HidePage(ePage::SPINNER_SCREEN); // ignored without a log
    Frames(10);
    EXPECT_TRUE(log.Contains("[ShowPage] Page SPINNER_SCREEN doesn't exist in the scene!"));
    // An id without a name is printed as its number.
    EXPECT_TRUE(log.Contains("[ShowPage] Page 5 doesn't exist in the scene!"));
    // The two shows give one line each and the hide none. The count is taken before the call to
    // IsPageActive below, whose own line holds the same words and would raise it to 3.
    EXPECT_EQ(log.Count("doesn't exist"), 2);
    EXPECT_TRUE(m_Hooks.empty());
    EXPECT_EQ(ui->TryGetPage(ePage::SPINNER_SCREEN), nullptr);
    EXPECT_EQ(ui->TryGetPageAnimator(ePage::SPINNER_SCREEN), nullptr);
    EXPECT_EQ(ui->GetPageShownCount(ePage::SPINNER_SCREEN), 0);
    EXPECT_FALSE(ui->IsPageActive(ePage::SPINNER_SCREEN));
    EXPECT_TRUE(log.Contains("[IsPageActive] Page SPINNER_SCREEN doesn't exist in the scene!"));
}

// Being active and being in transition are separate answers: a settled page is active without
// moving, and a leaving page is both until its out-animation ends.
TEST_F(PageTransitionsTest, ActiveFromShowUntilTheOutAnimationEnds)
{
    cUIManager* ui = MakeUI({ePage::STORE_SCREEN});
    EXPECT_FALSE(ui->IsPageActive(ePage::STORE_SCREEN));
    EXPECT_EQ(ui->GetActivePageCount(), 0);
    ui->ShowPage(ePage::STORE_SCREEN);
    // No frame has run yet: the page becomes active inside the call to ShowPage.
    EXPECT_TRUE(ui->IsPageActive(ePage::STORE_SCREEN));
    EXPECT_TRUE(ui->IsTransitioning());
    Frames(10);
    EXPECT_FALSE(ui->IsTransitioning());
    ui->HidePage(ePage::STORE_SCREEN);
    // 2 of the 6 frames of the out-animation, so the page is still leaving and still counts as
    // active.
    Frames(2);
    EXPECT_TRUE(ui->IsPageActive(ePage::STORE_SCREEN));
    EXPECT_TRUE(ui->IsTransitioning());
    EXPECT_EQ(ui->GetActivePageCount(), 1);
    Frames(10);
    EXPECT_FALSE(ui->IsPageActive(ePage::STORE_SCREEN));
    EXPECT_FALSE(ui->IsTransitioning());
    EXPECT_EQ(ui->GetActivePageCount(), 0);
}

TEST_F(PageTransitionsTest, TheTransitionScreenBlocksInterfaceTapsUntilAnotherPageShows)
{
    cUIManager* ui = MakeUI({ePage::TITLE_SCREEN, ePage::TRANSITION_SCREEN});
    ui->ShowPage(ePage::TRANSITION_SCREEN);
    // The blocker is set by the call itself, before the first frame of the in-animation, so no tap
    // can slip in between.
    EXPECT_TRUE(m_Input.IsInputBlockerActive(cInputManager::InputBlocker::GameEventSystem));
    EXPECT_FALSE(m_Events->Enabled());
    Frames(10);
    ui->ShowPage(ePage::TITLE_SCREEN); // the transition screen is still up
    EXPECT_FALSE(m_Input.IsInputBlockerActive(cInputManager::InputBlocker::GameEventSystem));
    EXPECT_TRUE(m_Events->Enabled());
    // What released the blocker was the show of another page; the transition screen itself has not
    // been hidden.
    EXPECT_TRUE(ui->IsPageActive(ePage::TRANSITION_SCREEN));
    // Another interface bit keeps the event system off.
    m_Input.SetInputBlockerActive(cInputManager::InputBlocker::AdFramework, true);
    ui->ShowPage(ePage::TRANSITION_SCREEN);
    ui->HidePage(ePage::TRANSITION_SCREEN);
    Frames(10);
    ui->ShowPage(ePage::TITLE_SCREEN);
    // The event system comes back only when no interface bit is left, and the AdFramework bit is
    // still set.
    EXPECT_FALSE(m_Events->Enabled());
}

TEST_F(PageTransitionsTest, AShowOfAShownPageLeavesTheBlockerAlone)
{
    cUIManager* ui = MakeUI({ePage::TITLE_SCREEN, ePage::TRANSITION_SCREEN});
    ui->ShowPage(ePage::TITLE_SCREEN);
    Frames(10);
    // Shown after the title page has settled, so the blocker is already set when the title page is
    // asked for again.
    ui->ShowPage(ePage::TRANSITION_SCREEN);
    ui->ShowPage(ePage::TITLE_SCREEN); // already shown: nothing but the hook
    EXPECT_TRUE(m_Input.IsInputBlockerActive(cInputManager::InputBlocker::GameEventSystem));
    // The repeated show started no transition, so it isn't counted and has no claim on the
    // blocker.
    EXPECT_EQ(ui->GetPageShownCount(ePage::TITLE_SCREEN), 1);
}

TEST_F(PageTransitionsTest, PagesDrawInTheListsOrderWhateverTheOrderTheyAreShownIn)
{
    // This list is the draw order, back to front. The pages are then shown in the opposite order,
    // so following the order of the calls would fail.
    cUIManager* ui = MakeUI({ePage::TITLE_SCREEN, ePage::TOP_BAR_SCREEN, ePage::LEVEL_UP_POPUP_SCREEN});
    ui->ShowPage(ePage::LEVEL_UP_POPUP_SCREEN);
    ui->ShowPage(ePage::TITLE_SCREEN);
    Frames(10);
    const std::vector<cPage*> active = ui->GetActivePagesInDrawOrder();
    // The top bar is in the list but was not shown, so it is left out without disturbing the order
    // of the other two.
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->m_Page, ePage::TITLE_SCREEN);
    EXPECT_EQ(active[1]->m_Page, ePage::LEVEL_UP_POPUP_SCREEN);
    // Reads the sort order from the page's own canvas, to check that what is really drawn agrees
    // with the order of the returned list.
    auto order = [](const cPage* page) { return page->m_PageObject->GetComponent<Canvas>()->SortOrder(); };
    EXPECT_LT(order(active[0]), order(active[1]));
    // The popup's button is hit first where both pages have one.
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({540.0f, 960.0f}, hits);
    ASSERT_FALSE(hits.empty());
    // The hit object sits two levels below its page, so its parent's parent is the page's object.
    EXPECT_EQ(hits.front().m_GameObject->Parent()->Parent(), active[1]->GetGameObject());
}

TEST_F(PageTransitionsTest, PageLookupsAndButtonsCollectedById)
{
    std::vector<cUIManager::sPageResource> order;
    // The entry is written out so that the prefab can be given a button with a known id.
    order.push_back({ePage::STORE_SCREEN,
                     PagePrefab(ePage::STORE_SCREEN, TestController(), cButton::eButton::STORE_LEAVE)});
    cUIManager* ui = MakeUI(std::move(order));
    cPage* page = ui->TryGetPage(ePage::STORE_SCREEN);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui->TryGetPageAnimator(ePage::STORE_SCREEN), page->GetAnimator());
    ASSERT_NE(page->TryGetButton(cButton::eButton::STORE_LEAVE), nullptr);
    // A valid button id that this page doesn't carry gives null, not an error.
    EXPECT_EQ(page->TryGetButton(cButton::eButton::STORE_ENTER), nullptr);
    std::vector<RectTransform*> rects;
    // The rects are written into the caller's vector; one button on the page gives one entry.
    page->GetButtonsRectTransforms(rects);
    EXPECT_EQ(rects.size(), 1u);
    EXPECT_FALSE(page->IsPageActive());
    EXPECT_FALSE(page->Enabled()); // no per-frame work
}

// A page whose template has no controller animates nothing: it still reports the end of each
// transition, at once, so that its buttons unlock and every start has its end.
TEST_F(PageTransitionsTest, APageWithNothingToAnimateStillReportsTheEndOfItsTransitions)
{
    // Opened before the UI is built, because the lines about the missing animator come while the
    // page is being made.
    Log::Capture log;
    cUIManager* ui = MakeUI({Entry(ePage::STORE_SCREEN, nullptr)});
    EXPECT_EQ(log.Count("Page STORE_SCREEN Animator not assigned!"), 2);
    cPage* page = ui->TryGetPage(ePage::STORE_SCREEN);
    ui->ShowPage(ePage::STORE_SCREEN);
    // No frame has run since the show: start and end are both reported inside the call to
    // ShowPage.
    EXPECT_EQ(m_Hooks, (std::vector<std::string>{"IS:STORE_SCREEN", "IE:STORE_SCREEN"}));
    EXPECT_EQ(StateOf(*page), "SHOWN");
    EXPECT_TRUE(ButtonsUnlocked(*page));
    ui->HidePage(ePage::STORE_SCREEN);
    // The hide works the same way: two more reports, again without a frame, and the page is
    // already hidden when the call returns.
    EXPECT_EQ(m_Hooks, (std::vector<std::string>{"IS:STORE_SCREEN", "IE:STORE_SCREEN", "OS:STORE_SCREEN",
                                                 "OE:STORE_SCREEN"}));
    EXPECT_EQ(StateOf(*page), "HIDDEN");
    EXPECT_FALSE(ui->IsTransitioning());
}

// The hooks raise static events whose handlers show and hide pages (the game does this
// constantly): every handler of a raise runs once, whatever the handlers add, remove or raise.
TEST_F(PageTransitionsTest, HandlersThatShowAndHidePagesNeitherSkipNorRepeatHandlers)
{
    cUIManager* ui = MakeUI({ePage::TITLE_SCREEN, ePage::TOP_BAR_SCREEN, ePage::STORE_SCREEN});
    std::vector<std::string> calls;
    // Their values don't matter; their addresses identify the handlers when they are removed.
    int owner1 = 0, owner2 = 0, owner3 = 0;
    // The first handler shows another page (a nested raise of the same event) and removes itself.
    cGameManager::OnPageTransitionInStarted.Add(&owner1, 0,
                                                [&](ePage page)
                                                {
                                                    // Recorded before the handler does anything else, so
                                                    // the list shows the order in which handlers were
                                                    // entered, nested raises included.
                                                    calls.push_back("first:" + cPage::PageName(page));
                                                    if (page == ePage::TITLE_SCREEN)
                                                    {
                                                        // Removed before the nested show, so the raise for
                                                        // TOP_BAR_SCREEN already finds this handler gone.
                                                        cGameManager::OnPageTransitionInStarted.Remove(
                                                            &owner1, 0);
                                                        // This raise runs to its end before the outer one
                                                        // goes on, which is why the second handler hears
                                                        // TOP_BAR_SCREEN before TITLE_SCREEN.
                                                        ui->ShowPage(ePage::TOP_BAR_SCREEN);
                                                    }
                                                });
    // The second hides the page that was just shown and adds a late handler.
    cGameManager::OnPageTransitionInStarted.Add(
        &owner2, 0,
        [&](ePage page)
        {
            calls.push_back("second:" + cPage::PageName(page));
            if (page == ePage::TOP_BAR_SCREEN)
            {
                // Hides the page from within the report of its own start, before its in-animation
                // has had a frame.
                ui->HidePage(ePage::TOP_BAR_SCREEN);
                // Added while two raises of this event are still running; neither of them may call
                // it.
                cGameManager::OnPageTransitionInStarted.Add(
                    &owner3, 0, [&](ePage p) { calls.push_back("late:" + cPage::PageName(p)); });
            }
        });
    ui->ShowPage(ePage::TITLE_SCREEN);
    // The nested raise already goes without the first handler; the outer one still reaches the
    // second handler once, and the late handler waits for the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:TITLE_SCREEN", "second:TOP_BAR_SCREEN",
                                               "second:TITLE_SCREEN"}));
    // Cleared so that the next raise can be read by itself.
    calls.clear();
    ui->ShowPage(ePage::STORE_SCREEN);
    // The handler that removed itself stays away, and the late one now runs once, after the one
    // added before it.
    EXPECT_EQ(calls, (std::vector<std::string>{"second:STORE_SCREEN", "late:STORE_SCREEN"}));
    Frames(10);
    EXPECT_EQ(StateOf(*ui->TryGetPage(ePage::TOP_BAR_SCREEN)), "HIDDEN");
    EXPECT_EQ(StateOf(*ui->TryGetPage(ePage::TITLE_SCREEN)), "SHOWN");
    // The event is static and the handlers capture locals of this test by reference, so they must
    // go before it returns. The first handler has already removed itself.
    cGameManager::OnPageTransitionInStarted.RemoveAll(&owner2);
    cGameManager::OnPageTransitionInStarted.RemoveAll(&owner3);
}

// A handler of the out-ended report shows the same page again: the page restarts its in-animation
// on the next frame and reports it in full.
TEST_F(PageTransitionsTest, ShowingAPageFromItsOwnOutEndedReport)
{
    cUIManager* ui = MakeUI({ePage::STORE_SCREEN});
    int owner = 0;
    // Lets the handler act on the first out-ended report only, so that a later hide would not
    // bring the page back again.
    bool again = true;
    cGameManager::OnPageTransitionOutFinished.Add(&owner, 0,
                                                  [&](ePage page)
                                                  {
                                                      if (again)
                                                      {
                                                          again = false;
                                                          ui->ShowPage(page);
                                                      }
                                                  });
    ui->ShowPage(ePage::STORE_SCREEN);
    Frames(10);
    ui->HidePage(ePage::STORE_SCREEN);
    // Enough for both animations: 6 frames out, the restart on the next frame, then 6 frames in,
    // which is about 13 of the 20.
    Frames(20);
    EXPECT_EQ(m_Hooks, (std::vector<std::string>{"IS:STORE_SCREEN", "IE:STORE_SCREEN", "OS:STORE_SCREEN",
                                                 "OE:STORE_SCREEN", "IS:STORE_SCREEN", "IE:STORE_SCREEN"}));
    EXPECT_EQ(StateOf(*ui->TryGetPage(ePage::STORE_SCREEN)), "SHOWN");
    cGameManager::OnPageTransitionOutFinished.RemoveAll(&owner);
}

TEST_F(PageTransitionsTest, DrawOrderFaultsAreLoggedAndTheOtherPagesStillCome)
{
    Log::Capture log;
    // Five entries, three of them faulty in different ways: no prefab, an unset page id and a
    // repeated id. The good ones stand between and after them, so stopping at the first fault
    // would lose pages.
    std::vector<cUIManager::sPageResource> order;
    order.push_back({ePage::MISSION_SCREEN, nullptr});
    order.push_back(Entry(ePage::NOT_SET));
    order.push_back(Entry(ePage::TITLE_SCREEN));
    order.push_back(Entry(ePage::TITLE_SCREEN));
    order.push_back(Entry(ePage::STORE_SCREEN));
    cUIManager* ui = MakeUI(std::move(order));
    EXPECT_TRUE(log.Contains("UI page prefab not found: MISSION_SCREEN"));
    EXPECT_TRUE(log.Contains("Page enum on the NOT_SET was not set"));
    EXPECT_TRUE(log.Contains("TITLE_SCREEN is listed twice"));
    // Of the five entries the null prefab, the unset id and the second TITLE_SCREEN are dropped,
    // which leaves 2.
    EXPECT_EQ(ui->m_PageList.size(), 2u);
    EXPECT_NE(ui->TryGetPage(ePage::TITLE_SCREEN), nullptr);
    EXPECT_NE(ui->TryGetPage(ePage::STORE_SCREEN), nullptr);
}

TEST_F(PageTransitionsTest, APageWithAnIdAlreadyRegisteredIsRefused)
{
    cUIManager* ui = MakeUI({ePage::STORE_SCREEN});
    Log::Capture log;
    cPage* first = ui->TryGetPage(ePage::STORE_SCREEN);
    // Instantiated straight under the UI holder and not through the draw order, so the duplicate
    // reaches the manager by the page's own registration.
    PagePrefab(ePage::STORE_SCREEN, TestController())->Instantiate(ui->m_UIHolder);
    EXPECT_TRUE(log.Contains("Page STORE_SCREEN is already registered"));
    // The page registered first keeps the id, so pointers handed out earlier still match the
    // lookup.
    EXPECT_EQ(ui->TryGetPage(ePage::STORE_SCREEN), first);
    EXPECT_EQ(ui->m_PageList.size(), 1u);
}

TEST_F(PageTransitionsTest, WithoutTheInterfaceCanvasNoPageIsMade)
{
    Log::Capture log;
    std::vector<cUIManager::sPageResource> order;
    order.push_back(Entry(ePage::TITLE_SCREEN));
    // The false leaves out the interface canvas that the pages would be placed under.
    cUIManager* ui = MakeUI(std::move(order), false);
    EXPECT_TRUE(log.Contains("Couldn't find UI holder object"));
    // The manager itself still exists, with an empty page list.
    EXPECT_TRUE(ui->m_PageList.empty());
}

TEST_F(PageTransitionsTest, UpdateTextFollowsTheTextsOwnSwitch)
{
    cUIManager* ui = MakeUI({ePage::SETTINGS_SCREEN});
    cPage* page = ui->TryGetPage(ePage::SETTINGS_SCREEN);
    // Adds a text to the page on an object created inactive, so that the updater's fields are set
    // before it can wake and register itself with its id.
    auto addText = [&](const char* name)
    {
        GameObject* object = page->m_PageObject->CreateChild(name, false);
        object->AddComponent<RectTransform>();
        auto* label = object->AddComponent<Text>();
        auto* text = object->AddComponent<cTextUpdater>();
        text->m_TextType = cTextUpdater::eText::FACEBOOK_REWARD;
        text->m_bAccesFromManager = true;
        text->m_bUpdateEnabled = false;
        object->SetActive(true); // wakes once its page shows
        return label;
    };
    Text* on = addText("On");
    Text* off = addText("Off");
    ui->ShowPage(ePage::SETTINGS_SCREEN); // the texts wake and register
    Frames(10);
    // Switched off while the page is still up. Both texts then sit inside a hidden page and differ
    // only in their own switch.
    off->GetGameObject()->SetActive(false);
    ui->HidePage(ePage::SETTINGS_SCREEN);
    Frames(10);
    // The checks below mean something only if the page is really down.
    ASSERT_FALSE(page->IsPageActive());

    ui->UpdateText(cTextUpdater::eText::FACEBOOK_REWARD, 12345);
    // The number is written with its digits grouped: 12345 becomes "12,345".
    EXPECT_EQ(on->GetText(), "12,345"); // on inside a hidden page: written
    EXPECT_NE(off->GetText(), "12,345");
    // With the last argument true, a text whose own object is off is written as well.
    ui->UpdateText(cTextUpdater::eText::FACEBOOK_REWARD, 7, true);
    EXPECT_EQ(off->GetText(), "7");
    ui->UpdateText(cTextUpdater::eText::SETTINGS_SFX, 1); // no text of that id: nothing
}
} // namespace
