// The popup manager as a table of scenarios: requests with their queue and priority flags, closes
// and frames, then the current popup, the queue, the stack and the log.

#include "PageSceneTest.h"

#include "features/rewards/cRewardManager.h"

namespace
{
using ePopup = cPopupManager::ePopup;
using ePage = cPage::ePage;

// Short names that keep the rows of the scenario table readable.
constexpr ePopup NONE = ePopup::NOT_SHOWN;
constexpr ePopup LEVEL = ePopup::LEVEL_UP;
constexpr ePopup TIER = ePopup::NEW_TIER;
constexpr ePopup BACK = ePopup::WELCOME_BACK;
constexpr ePopup REWARD = ePopup::PURCHASE_SUCCESSFUL;
constexpr ePopup RATE = ePopup::RATE_ME_SCREEN_TITLE;

// One step of a scenario. TRY uses the popup, both flags and the expected result; the two hides
// use just the popup; FRAMES and SHARE_TIMER each read their own number.
struct sOp
{
    enum class eKind
    {
        TRY,
        HIDE,
        HIDE_ONLY, // without serving the waiting popups
        FRAMES,
        SHARE_TIMER,
    };
    eKind m_Kind;
    ePopup m_Popup = NONE;
    bool m_bQueue = true;
    bool m_bPriority = true;
    // What TryShowPopup must return. It is true only when the popup is shown at once: a request
    // that goes into the queue returns false, just like a refused one.
    bool m_bExpected = true;
    int m_iFrames = 0;
    float m_fTimer = 0.0f;
};

sOp Try(ePopup popup, bool queue, bool priority, bool expected)
{
    return {sOp::eKind::TRY, popup, queue, priority, expected};
}
sOp Hide(ePopup popup)
{
    return {sOp::eKind::HIDE, popup};
}
sOp HideOnly(ePopup popup)
{
    return {sOp::eKind::HIDE_ONLY, popup};
}
sOp Wait()
{
    // The values before the 30 only fill the places of members that FRAMES doesn't read.
    return {sOp::eKind::FRAMES, NONE, true, true, true, 30}; // every popup page has finished moving
}
sOp ShareTimer(float seconds)
{
    sOp op{sOp::eKind::SHARE_TIMER};
    // Set by name, because the timer is the last member and a positional list would have to spell
    // out all the ones before it.
    op.m_fTimer = seconds;
    return op;
}

// The steps, then the manager's state after the last one.
struct sScenario
{
    const char* m_sName;
    std::vector<sOp> m_Ops;
    ePopup m_Current;
    // Front first: the first entry is the next one served.
    std::vector<ePopup> m_Queue;
    // Oldest first: the last entry is the one that comes back next. With BACK and LEVEL stacked,
    // closing the current popup brings LEVEL back and leaves BACK.
    std::vector<ePopup> m_Stack;
    // A popup that comes back counts again: LEVEL, then REWARD over it, then LEVEL once more makes
    // 3.
    int m_iShownEvents;              // OnPopupShown raises
    std::vector<const char*> m_Logs; // lines the log must hold
    bool m_bQuiet = false;           // no error line at all
};

// Wait() matters wherever a pushed popup should return, since a popup whose page is still leaving
// can't be shown and is dropped. In "the stack comes before the queue", LEVEL pushes BACK and TIER
// is queued; after the wait, closing LEVEL brings BACK back, TIER stays queued, and 3 shows were
// raised. In the last row BACK is current and also on the stack below LEVEL, so REWARD pushes
// nothing and the stack stays BACK, LEVEL.
const std::vector<sScenario> SCENARIOS = {
    {"no popup current: shown whatever the flags",
     {Try(LEVEL, false, false, true)},
     LEVEL,
     {},
     {},
     1,
     {},
     true},
    {"asking again for the current popup",
     {Try(LEVEL, true, true, true), Try(LEVEL, true, true, false), Try(LEVEL, true, false, false)},
     LEVEL,
     {},
     {},
     1,
     {},
     true},
    {"queued once, in the order asked",
     {Try(LEVEL, true, true, true), Try(TIER, true, false, false), Try(TIER, true, false, false),
      Try(BACK, true, false, false)},
     LEVEL,
     {TIER, BACK},
     {},
     1,
     {},
     true},
    {"refused without the queue flag",
     {Try(LEVEL, true, true, true), Try(TIER, false, true, false)},
     LEVEL,
     {},
     {},
     1,
     {},
     true},
    {"priority pushes the current popup and it comes back when closed",
     {Try(LEVEL, true, false, true), Try(REWARD, true, true, true), Wait(), Hide(REWARD)},
     LEVEL,
     {},
     {},
     3,
     {},
     true},
    {"priority: the pushed popup waits on the stack",
     {Try(LEVEL, true, false, true), Try(REWARD, true, true, true)},
     REWARD,
     {},
     {LEVEL},
     2,
     {},
     true},
    {"closing at once, while the pushed popup's page still leaves, drops it",
     {Try(LEVEL, true, false, true), Try(REWARD, true, true, true), Hide(REWARD)},
     NONE,
     {},
     {},
     2,
     {},
     true},
    {"the queue is served in order",
     {Try(LEVEL, true, false, true), Try(TIER, true, false, false), Try(BACK, true, false, false),
      Hide(LEVEL)},
     TIER,
     {BACK},
     {},
     2,
     {},
     true},
    {"the queue until empty",
     {Try(LEVEL, true, false, true), Try(TIER, true, false, false), Try(BACK, true, false, false),
      Hide(LEVEL), Hide(TIER), Hide(BACK)},
     NONE,
     {},
     {},
     3,
     {},
     true},
    {"the stack comes before the queue",
     {Try(BACK, true, true, true), Try(LEVEL, true, true, true), Try(TIER, true, false, false), Wait(),
      Hide(LEVEL)},
     BACK,
     {TIER},
     {},
     3,
     {},
     true},
    {"newest interrupted first",
     {Try(BACK, true, true, true), Try(LEVEL, true, true, true), Try(REWARD, true, true, true), Wait(),
      Hide(REWARD)},
     LEVEL,
     {},
     {BACK},
     4,
     {},
     true},
    {"invalid ids are refused without a log",
     {Try(static_cast<ePopup>(0), true, true, false), Try(static_cast<ePopup>(8), true, true, false),
      Try(ePopup::FREE_TO_REPLACE, true, true, false), Try(static_cast<ePopup>(12), true, true, false),
      Try(static_cast<ePopup>(14), true, true, false), Try(static_cast<ePopup>(-1), true, true, false)},
     NONE,
     {},
     {},
     0,
     {},
     true},
    {"rate-me refused while the share timer runs, with no popup current",
     {ShareTimer(30.0f), Try(RATE, true, true, false)},
     NONE,
     {},
     {},
     0,
     {},
     true},
    {"rate-me refused and not queued while the share timer runs",
     {ShareTimer(30.0f), Try(LEVEL, true, false, true), Try(RATE, true, false, false)},
     LEVEL,
     {},
     {},
     1,
     {},
     true},
    {"rate-me shown once the share timer has run out",
     {ShareTimer(0.0f), Try(RATE, true, false, true)},
     RATE,
     {},
     {},
     1,
     {},
     true},
    {"closing a popup that is not current logs and still serves the queue",
     {Try(LEVEL, true, false, true), Try(TIER, true, false, false), Hide(BACK)},
     LEVEL,
     {},
     {},
     1,
     {"Trying to hide popup WELCOME_BACK, but it's not being shown!"}},
    {"a popup taken from the stack while another is current is dropped",
     {Try(LEVEL, true, false, true), Try(REWARD, true, true, true), Wait(), Hide(TIER)},
     REWARD,
     {},
     {},
     2,
     {"Trying to hide popup NEW_TIER, but it's not being shown!"}},
    {"closing without serving the waiting popups",
     {Try(LEVEL, true, false, true), Try(TIER, true, false, false), HideOnly(LEVEL)},
     NONE,
     {TIER},
     {},
     1,
     {},
     true},
    {"a popup whose page still leaves is refused",
     {Try(LEVEL, true, false, true), HideOnly(LEVEL), Try(LEVEL, true, true, false)},
     NONE,
     {},
     {},
     1,
     {},
     true},
    // A popup on the stack made current again by a priority request of its own: a further priority
    // request does not push it twice, and hides it, so that one popup page is up.
    {"the current popup already on the stack is not pushed twice",
     {Try(BACK, true, true, true), Try(LEVEL, true, true, true), Wait(), Try(BACK, true, true, true), Wait(),
      Try(REWARD, true, true, true)},
     REWARD,
     {},
     {BACK, LEVEL},
     4,
     {},
     true},
};

// Builds the managers on request and not in a set-up step, because the scenario test needs a new
// set for each row.
class PopupManagerTest : public PageSceneTest
{
protected:
    // The UI manager with every popup page (and the title page), the popup manager and the
    // reward manager.
    void MakePopups()
    {
        std::vector<cUIManager::sPageResource> order;
        order.push_back(Entry(ePage::TITLE_SCREEN));
        // The pages are derived from the popup list, so a popup added there gets its page here
        // without a change to this loop.
        for (ePopup popup : cPopupManager::ValidPopups())
        {
            order.push_back(Entry(cPopupManager::GetPageForPopup(popup)));
        }
        m_UI = MakeUI(std::move(order));
        m_Popups = m_Scene->CreateObject("PopupManager")->AddComponent<cPopupManager>();
        m_Rewards = m_Scene->CreateObject("RewardManager")->AddComponent<cRewardManager>();
        // The event is static and the handler holds this fixture, so each test that calls
        // MakePopups has to remove it again before it ends.
        cPopupManager::OnPopupShown.Add(this, 1, [this] { ++m_iShownEvents; });
    }

    // These three point into the current world. They are stale after World::Reset() until
    // MakePopups fills them again.
    cUIManager* m_UI = nullptr;
    cPopupManager* m_Popups = nullptr;
    cRewardManager* m_Rewards = nullptr;
    int m_iShownEvents = 0;
};

// Comparing names instead of ids makes a failure readable; the order is kept, so it is compared
// too.
std::vector<std::string> Names(const std::vector<ePopup>& popups)
{
    std::vector<std::string> names;
    for (ePopup popup : popups)
    {
        names.push_back(cPopupManager::PopupName(popup));
    }
    return names;
}

TEST_F(PopupManagerTest, Scenarios)
{
    for (const sScenario& s : SCENARIOS)
    {
        SCOPED_TRACE(s.m_sName);
        World::Reset();
        Main::UIManager = nullptr;
        // World::Reset() doesn't reach this static event. A handler left from before would count
        // each show twice.
        cPopupManager::OnPopupShown.Clear();
        m_iShownEvents = 0;
        m_Scene = World::Get().CreateScene("Main");
        MakePopups();
        // Opened after the managers are built, so that a quiet row is judged by its own steps
        // only.
        Log::Capture log;
        for (std::size_t i = 0; i < s.m_Ops.size(); ++i)
        {
            const sOp& op = s.m_Ops[i];
            // Adds the step's index to the row's name in a failure message.
            SCOPED_TRACE("step " + std::to_string(i));
            switch (op.m_Kind)
            {
            case sOp::eKind::TRY:
                EXPECT_EQ(m_Popups->TryShowPopup(op.m_Popup, op.m_bQueue, op.m_bPriority), op.m_bExpected);
                break;
            case sOp::eKind::HIDE:
                // True: closing also brings up the next waiting popup, from the stack first and
                // then from the queue.
                m_Popups->HidePopup(op.m_Popup, true);
                break;
            case sOp::eKind::HIDE_ONLY:
                m_Popups->HidePopup(op.m_Popup, false);
                break;
            case sOp::eKind::FRAMES:
                Frames(op.m_iFrames);
                break;
            case sOp::eKind::SHARE_TIMER:
                // Written straight into the timer, in seconds. The rows that use it run no frames,
                // so the value is still the same when the popup is asked for.
                m_Rewards->m_Timers[static_cast<std::size_t>(cRewardManager::eRewards::SHARE)] = op.m_fTimer;
                break;
            }
        }
        EXPECT_EQ(cPopupManager::PopupName(m_Popups->m_CurrentPopup), cPopupManager::PopupName(s.m_Current));
        // Copied into a vector, front first, because Names takes nothing else.
        EXPECT_EQ(Names({m_Popups->m_PopupQueue.begin(), m_Popups->m_PopupQueue.end()}), Names(s.m_Queue));
        EXPECT_EQ(Names(m_Popups->m_PopupStack), Names(s.m_Stack));
        EXPECT_EQ(m_iShownEvents, s.m_iShownEvents);
        for (const char* line : s.m_Logs)
        {
            EXPECT_TRUE(log.Contains(line)) << line;
        }
        if (s.m_bQuiet)
        {
            for (const auto& [level, line] : log.Lines())
            {
                // Only the error level counts; lines of other levels are allowed in a quiet row.
                EXPECT_NE(level, Log::eLevel::ERROR) << line;
            }
        }
        // One popup page is up at most, and it is the current popup's.
        int activePopupPages = 0;
        for (ePopup popup : cPopupManager::ValidPopups())
        {
            const cPage* page = m_UI->TryGetPage(cPopupManager::GetPageForPopup(popup));
            // A leaving page is still active, so it is excluded here. When REWARD has just pushed
            // LEVEL, both pages are active but LEVEL's is on its way out, which gives 1. The
            // lookup can't be null, since MakePopups made a page for each valid popup.
            activePopupPages += page->IsPageActive() && !page->m_bIsTransitioningOUT ? 1 : 0;
        }
        EXPECT_EQ(activePopupPages, m_Popups->IsAnyPopupShown() ? 1 : 0);
        // Removed per row, so no handler is left over when the last row is done.
        cPopupManager::OnPopupShown.RemoveAll(this);
    }
}

TEST_F(PopupManagerTest, IsPopupShownOfNotShownMeansNoPopupIsCurrent)
{
    MakePopups();
    // NOT_SHOWN is also the value of the current popup when there is none, so asking for it turns
    // the question round: true means nothing is up.
    EXPECT_TRUE(m_Popups->IsPopupShown(NONE));
    EXPECT_FALSE(m_Popups->IsAnyPopupShown());
    m_Popups->TryShowPopup(LEVEL, true, false);
    EXPECT_FALSE(m_Popups->IsPopupShown(NONE));
    EXPECT_TRUE(m_Popups->IsPopupShown(LEVEL));
    // Showing a popup activates the page mapped to it within the same call.
    EXPECT_TRUE(m_UI->IsPageActive(ePage::LEVEL_UP_POPUP_SCREEN));
    cPopupManager::OnPopupShown.RemoveAll(this);
}

TEST_F(PopupManagerTest, EveryValidPopupHasAPageOfItsOwn)
{
    const std::vector<ePopup> valid = cPopupManager::ValidPopups();
    // Pins both the members and their order, so a popup added to or taken from the valid ones has
    // to be changed here as well.
    EXPECT_EQ(Names(valid),
              (std::vector<std::string>{"RATE_ME_SCREEN_TITLE", "ALLOW_NOTIFICATIONS_SCREEN", "NO_AD_POPUP",
                                        "WELCOME_BACK", "LEVEL_UP", "NEW_TIER", "UPGRADE_CHANCE",
                                        "UPGRADE_UNLOCKED", "PURCHASE_SUCCESSFUL", "UPDATE"}));
    // A set drops repeats, so an equal size below proves that no two popups share a page.
    std::set<ePage> pages;
    for (ePopup popup : valid)
    {
        pages.insert(cPopupManager::GetPageForPopup(popup));
    }
    EXPECT_EQ(pages.size(), valid.size());
    EXPECT_EQ(cPopupManager::GetPageForPopup(RATE), ePage::RATE_ME_PROMPT_SCREEN);
    EXPECT_EQ(cPopupManager::GetPageForPopup(ePopup::UPDATE), ePage::UPDATE_SCREEN);
    // Ids that are no valid popup, be it the replaceable one, a gap such as 8 or one past the end
    // such as 40, map to NOT_SET instead of some page.
    EXPECT_EQ(cPopupManager::GetPageForPopup(ePopup::FREE_TO_REPLACE), ePage::NOT_SET);
    EXPECT_EQ(cPopupManager::GetPageForPopup(static_cast<ePopup>(8)), ePage::NOT_SET);
    EXPECT_EQ(cPopupManager::GetPageForPopup(static_cast<ePopup>(40)), ePage::NOT_SET);
    // A popup id without a name is printed as its number, as page ids are.
    EXPECT_EQ(cPopupManager::PopupName(static_cast<ePopup>(12)), "12");
}
} // namespace
