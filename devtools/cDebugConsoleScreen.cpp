/*
 * Connects the log console to its page: buttons act on the console, and the console's events bring
 * the row counts back to the lists. OnEnable subscribes only when a console exists and is switched
 * on, and OnDisable undoes it. The console is looked up again for each action, so the page copes
 * with it being absent.
 */
#include "devtools/cDebugConsoleScreen.h"

#include "core/Main.h"
#include "devtools/cDebugConsoleManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "interface/lists/cScrollFixedNodePooler.h"
#include "interface/screens/ScreenParts.h"

#include <functional>

namespace
{
// A button that the page lacks is skipped. The actions capture the screen, so it must outlive the
// clicks.
void Bind(GameObject& pageObject, const char* name, std::function<void()> action)
{
    if (Button* button = ScreenParts::Find<Button>(pageObject, name))
    {
        button->m_OnClick.AddListener(std::move(action));
    }
}

bool SwitchedOff(const cDebugConsoleManager* console)
{
    return console == nullptr || console->m_bDisabled;
}
} // namespace

cDebugConsoleManager* cDebugConsoleScreen::Console()
{
    return Main::DebugConsole;
}

void cDebugConsoleScreen::FindParts(GameObject& pageObject)
{
    m_DisabledMessage = ScreenParts::FindObject(pageObject, "DisabledMessage");
    Bind(pageObject, "ClearButton", [this] { ClearAll(); });
    Bind(pageObject, "ShowAllButton", [this] { ToggleAll(true); });
    Bind(pageObject, "HideAllButton", [this] { ToggleAll(false); });
    Bind(pageObject, "TopButton", [this] { SkipToTop(); });
    Bind(pageObject, "BottomButton", [this] { SkipToBottom(); });
}

void cDebugConsoleScreen::OnEnable()
{
    cDebugConsoleManager* console = Console();
    ScreenParts::SetActive(m_DisabledMessage, SwitchedOff(console));
    if (SwitchedOff(console))
    {
        SetRows(0, 0);
        return;
    }
    UpdateCounts();
    console->m_Event_OnMessageAdded.Add(this, &cDebugConsoleScreen::OnMessageAdded);
    console->m_Event_DisplayListChanged.Add(this, &cDebugConsoleScreen::UpdateCounts);
    // Remembers which console was subscribed to, for the check in OnDisable.
    m_Subscribed = console;
}

void cDebugConsoleScreen::OnDisable()
{
    // The remembered console may have been destroyed, which clears the shared pointer, so it is
    // touched only while it is still the current one.
    if (m_Subscribed != nullptr && m_Subscribed == Console())
    {
        m_Subscribed->m_Event_OnMessageAdded.RemoveAll(this);
        m_Subscribed->m_Event_DisplayListChanged.RemoveAll(this);
    }
    m_Subscribed = nullptr;
}

void cDebugConsoleScreen::UpdateCounts()
{
    const cDebugConsoleManager* console = Console();
    if (SwitchedOff(console))
    {
        SetRows(0, 0);
        return;
    }
    SetRows(console->GetDisplayCount(), console->GetCategoryCount());
}

// The count is ignored because it includes lines of hidden categories, while the rows follow the
// displayed lines.
void cDebugConsoleScreen::OnMessageAdded(int /*count*/)
{
    UpdateCounts();
}

void cDebugConsoleScreen::SkipToTop()
{
    if (m_ConsolePooler != nullptr)
    {
        m_ConsolePooler->ScrollToIndex(0, true);
    }
}

void cDebugConsoleScreen::SkipToBottom()
{
    if (m_ConsolePooler != nullptr)
    {
        m_ConsolePooler->ScrollToIndex(m_iMessageRows, true);
    }
}

void cDebugConsoleScreen::ToggleAll(bool shown)
{
    cDebugConsoleManager* console = Console();
    if (!SwitchedOff(console))
    {
        // No refresh is needed here: the console rebuilds its list and raises the event that leads
        // to UpdateCounts.
        console->ToggleAllCategories(shown);
    }
}

void cDebugConsoleScreen::ClearAll()
{
    cDebugConsoleManager* console = Console();
    if (!SwitchedOff(console))
    {
        console->ClearAll();
    }
}

// The counts are stored even without the list widgets; SkipToBottom uses the message count as its
// target.
void cDebugConsoleScreen::SetRows(int messages, int categories)
{
    m_iMessageRows = messages;
    m_iCategoryRows = categories;
    if (m_ConsolePooler != nullptr)
    {
        m_ConsolePooler->SetNodeMaxTotal(messages);
    }
    if (m_CategoryPooler != nullptr)
    {
        m_CategoryPooler->SetNodeMaxTotal(categories);
    }
}
