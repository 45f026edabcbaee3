/*
 * Writes the "devtools" key, a picture of the developer pages: which of them are active, and what
 * the toolbar, the adverts test, the advert locations, the console and the user history hold. The
 * entry function needs the page manager and hands each part to a helper that returns null when its
 * source is absent. Console and history mix two sources, a manager for the data and a page for the
 * visible rows, so their "page" part can be null while the rest is filled.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "devtools/cDebugAdLocationScreen.h"
#include "devtools/cDebugConsoleManager.h"
#include "devtools/cDebugConsoleScreen.h"
#include "devtools/cIMGUIBar.h"
#include "devtools/cUserHistoryManager.h"
#include "devtools/cUserHistoryScreen.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "interface/pages/cUIManager.h"

#include <array>
#include <vector>

namespace HeadlessDump
{
namespace
{
// The pages that "overlayPages" reports. The array's size follows from its entries, so a new
// developer page needs just one more entry here.
constexpr std::array DEVELOPER_PAGES = {
    cPage::ePage::FRAMERATE_SCREEN,          cPage::ePage::FRAMERATE_OVERLAY_SCREEN,
    cPage::ePage::ADVERTS_TEST_SCREEN,       cPage::ePage::AD_LOCATION_SCREEN,
    cPage::ePage::DEBUG_MENU_SCREEN,         cPage::ePage::DEBUG_CONSOLE_SCREEN,
    cPage::ePage::DEBUG_USER_HISTORY_SCREEN,
};

// Finds a component of type T below a page's object. The result is null when the page is not found
// or holds no such component, so callers have one case to test.
template <class T> T* OnPage(const cUIManager& ui, cPage::ePage page)
{
    const cPage* found = ui.TryGetPage(page);
    return found != nullptr ? found->GetGameObject()->GetComponentInChildren<T>(true) : nullptr;
}

// Keeps a missing label (null) apart from a label with empty text ("").
nlohmann::ordered_json TextOf(const Text* text)
{
    return text != nullptr ? nlohmann::ordered_json(text->GetText()) : nullptr;
}

// State of the frame-rate toolbar, including the graph window it owns.
nlohmann::ordered_json Toolbar(const cIMGUIBar* bar)
{
    if (bar == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["shown"] = bar->GetGameObject()->ActiveInHierarchy() && bar->Shown(); // on its page, while it shows
    out["mode"] = cWindowBase::ModeName(bar->m_eCurrentMode);
    // The window array is indexed by mode, so this picks the graph window whichever mode is
    // current.
    const cWindowBase* window = bar->m_Windows[static_cast<std::size_t>(cWindowBase::eModes::FPS_Graph)];
    // A cast of a null pointer gives null, so an empty entry and a window of another type are
    // handled alike: not visible, with an empty lowest label.
    const auto* graph = dynamic_cast<const cFPS_Window*>(window);
    out["graphVisible"] = graph != nullptr && graph->m_bVisible;
    out["lowest"] = graph != nullptr ? graph->LowestLabel() : "";
    return out;
}

// The three statistics labels as displayed, not the figures behind them.
nlohmann::ordered_json AdsTest(const cAdsTestScreen* screen)
{
    if (screen == nullptr)
    {
        return nullptr;
    }
    return {{"interstitial", TextOf(screen->m_StatInfo_Interstitial)},
            {"videos", TextOf(screen->m_StatInfo_Videos)},
            {"banners", TextOf(screen->m_StatInfo_Banners)}};
}

// The advert locations page with one row per placement item, read from the labels on screen.
nlohmann::ordered_json AdLocations(const cDebugAdLocationScreen* screen)
{
    if (screen == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["showingInterstitials"] = screen->m_bShowingInterstitials;
    // Two levels can be missing, the title panel and its text; both give null.
    out["title"] = screen->m_PanelTitle != nullptr ? TextOf(screen->m_PanelTitle->m_Text) : nullptr;
    out["button"] = TextOf(screen->m_ButtonText);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    std::vector<cDebugAdLocationItem*> items;
    // Rows are gathered from the object tree on each dump, so they follow what exists there now.
    // With no items "rows" is an empty array.
    screen->GetGameObject()->GetComponentsInChildren<cDebugAdLocationItem>(items, true);
    for (const cDebugAdLocationItem* item : items)
    {
        // An item without a location still gets a row, with an empty placement name.
        rows.push_back({{"placement", item->m_Location.value_or("")},
                        {"interstitial", item->m_bIntersititial},
                        {"skipCount", TextOf(item->m_SkipCountText)},
                        {"wait", TextOf(item->m_BlockTimeText)},
                        {"reason", TextOf(item->m_ReasonText)}});
    }
    out["rows"] = std::move(rows);
    return out;
}
// The debug console: counts from its manager first, then the rows of its page.
nlohmann::ordered_json Console(const cUIManager& ui)
{
    const cDebugConsoleManager* console = Main::DebugConsole;
    if (console == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["disabled"] = console->m_bDisabled;
    out["messages"] = console->GetMessageCount();
    // Written separately from the total above, so a script can compare the displayed count with
    // the full count.
    out["shown"] = console->GetDisplayCount();
    out["categories"] = console->GetCategoryCount();
    const auto* screen = OnPage<cDebugConsoleScreen>(ui, cPage::ePage::DEBUG_CONSOLE_SCREEN);
    // The page part is null when the screen cannot be found, while the manager's counts above are
    // still reported. "notice" is true only if the disabled message exists and its own active flag
    // is set.
    out["page"] = screen == nullptr
                      ? nlohmann::ordered_json(nullptr)
                      : nlohmann::ordered_json{{"notice", screen->m_DisabledMessage != nullptr &&
                                                              screen->m_DisabledMessage->ActiveSelf()},
                                               {"messageRows", screen->MessageRows()},
                                               {"categoryRows", screen->CategoryRows()}};
    return out;
}

// The user history, built like the console: manager data first, then the page's rows.
nlohmann::ordered_json History(const cUIManager& ui)
{
    const cUserHistoryManager* history = Main::UserHistoryManager;
    if (history == nullptr)
    {
        return nullptr;
    }
    nlohmann::ordered_json out;
    // History data that is not there counts as 0 entries; null is kept for a missing manager.
    out["entries"] = history->m_Data ? history->m_Data->list.size() : 0u;
    out["shown"] = history->GetHistoryCount();
    out["categories"] = history->GetCategoryCount();
    out["timeStamps"] = history->m_bShowTimeStamps;
    const auto* screen = OnPage<cUserHistoryScreen>(ui, cPage::ePage::DEBUG_USER_HISTORY_SCREEN);
    out["page"] = screen == nullptr ? nlohmann::ordered_json(nullptr)
                                    : nlohmann::ordered_json{{"historyRows", screen->HistoryRows()},
                                                             {"categoryRows", screen->CategoryRows()}};
    return out;
}
} // namespace

void RegisterDevToolsSection()
{
    AddSection("devtools",
               [](nlohmann::ordered_json& out)
               {
                   const cUIManager* ui = Main::UIManager;
                   if (ui == nullptr)
                   {
                       // Without the page manager the whole section is null, console and history
                       // included, even if their managers exist.
                       out["devtools"] = nullptr;
                       return;
                   }
                   nlohmann::ordered_json devtools;
                   nlohmann::ordered_json shown = nlohmann::ordered_json::array();
                   // The outer loop runs over the active pages, so the names come out in draw
                   // order and not in the order of DEVELOPER_PAGES.
                   for (const cPage* page : ui->GetActivePagesInDrawOrder())
                   {
                       for (const cPage::ePage developer : DEVELOPER_PAGES)
                       {
                           if (page->m_Page == developer)
                           {
                               shown.push_back(cPage::PageName(developer));
                           }
                       }
                   }
                   devtools["overlayPages"] = std::move(shown);
                   devtools["toolbar"] =
                       Toolbar(OnPage<cIMGUIBar>(*ui, cPage::ePage::FRAMERATE_OVERLAY_SCREEN));
                   devtools["adsTest"] =
                       AdsTest(OnPage<cAdsTestScreen>(*ui, cPage::ePage::ADVERTS_TEST_SCREEN));
                   // This screen is taken from Main directly, not searched for through its page as
                   // the two above are.
                   devtools["adLocations"] = AdLocations(Main::AdLocationsScreen);
                   devtools["console"] = Console(*ui);
                   devtools["history"] = History(*ui);
                   out["devtools"] = std::move(devtools);
               });
}
} // namespace HeadlessDump
