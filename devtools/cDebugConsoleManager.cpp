/*
 * Keeps the newest log lines in a ring buffer and a list of those whose category is not hidden.
 * HandleLog splits off the category, stores the line and rebuilds the list; toggling or clearing
 * categories rebuilds it too. The getters take a position in that list, or in the category map,
 * rather than a buffer slot or a category id. Create must give the buffer room before lines can be
 * stored.
 */
#include "devtools/cDebugConsoleManager.h"

#include "core/Main.h"

#include <algorithm>
#include <iterator>

namespace
{
const char* TypeName(cDebugConsoleManager::eLogType type)
{
    using eLogType = cDebugConsoleManager::eLogType;
    switch (type)
    {
    case eLogType::Warning:
        return "Warning";
    case eLogType::Error:
        return "Error";
    case eLogType::Assert:
        return "Assert";
    case eLogType::Exception:
        return "Exception";
    // Leaves the switch for the shared return, which also covers values outside the enum. With no
    // default label, compilers can warn when a new type is not handled.
    case eLogType::Log:
        break;
    }
    return "Log";
}
} // namespace

void cDebugConsoleManager::Awake()
{
    Main::DebugConsole = this;
    Create(0);
    // This flag is what the console page reads. HandleLog does not test it; the zero capacity is
    // what stops lines there.
    m_bDisabled = true;
}

void cDebugConsoleManager::OnDestroy()
{
    // Cleared only while it still points here, so a console registered later is not dropped.
    if (Main::DebugConsole == this)
    {
        Main::DebugConsole = nullptr;
    }
}

// A negative capacity counts as 0. The display list gets one entry per slot, enough for the case
// where no category is hidden.
void cDebugConsoleManager::Create(int capacity)
{
    m_messageData.assign(static_cast<std::size_t>(std::max(capacity, 0)), MessageData{});
    m_iDisplayList.assign(m_messageData.size(), 0);
    m_iDisplayListCount = 0;
}

void cDebugConsoleManager::HandleLog(std::string_view message, std::string_view /*stackTrace*/, eLogType type)
{
    const int capacity = Capacity();
    if (capacity == 0)
    {
        return; // a buffer without room keeps nothing (writing would go past its end)
    }
    std::string category = TypeName(type);
    std::string_view text = message;
    const std::size_t first = message.find("$!$");
    const std::size_t last = message.rfind("$!$");
    // Two separate tags are needed; otherwise the log type's name is the category and the whole
    // message is kept. In "$!$Adverts$!$No fill" the tags are at 0 and 10, so the 7 characters
    // from 3 are the category and the text starts at 13.
    if (first != std::string_view::npos && last != first)
    {
        category = std::string(message.substr(first + 3, last - first - 3));
        text = message.substr(last + 3);
    }
    MessageData& slot = m_messageData[static_cast<std::size_t>(m_iMessageAddIndex)];
    slot.m_sMessage = std::string(text);
    slot.m_iCategory = GetCategoryNameFromDisplayIndex(category);
    // Once full, the slot just written held the oldest line, so the start of the display moves on
    // by one. With room for 3, the fourth line goes into slot 0 and the display runs through slots
    // 1, 2, 0.
    if (m_bBufferFull)
    {
        ++m_iMessageDisplayIndex;
    }
    else if (++m_iMessageCount >= capacity)
    {
        m_bBufferFull = true;
        m_iMessageDisplayIndex = 0;
    }
    ++m_iMessageAddIndex;
    // Listeners run before the rebuild below, so the display list they see does not include this
    // line yet.
    m_Event_OnMessageAdded.Raise(m_iMessageCount);
    m_iMessageAddIndex %= capacity;
    m_iMessageDisplayIndex %= capacity;
    RebuildDisplayList();
}

// Slots keep their old text, but a count of 0 puts it out of reach. m_iCategoryIndex is not reset,
// so ids from before the clear are not handed out again.
void cDebugConsoleManager::ClearAll()
{
    m_iMessageCount = 0;
    m_iMessageAddIndex = 0;
    m_iMessageDisplayIndex = 0;
    m_bBufferFull = false;
    m_DisabledCategories.clear();
    m_CategoryData.clear();
    RebuildDisplayList();
}

void cDebugConsoleManager::RebuildDisplayList()
{
    m_iDisplayListCount = 0;
    const int capacity = Capacity();
    for (int i = 0; i < m_iMessageCount && capacity > 0; ++i)
    {
        // Walks from oldest to newest, wrapping at the end, and stores buffer positions rather
        // than copies of the lines.
        const int position = (m_iMessageDisplayIndex + i) % capacity;
        if (!Hidden(m_messageData[static_cast<std::size_t>(position)].m_iCategory))
        {
            m_iDisplayList[static_cast<std::size_t>(m_iDisplayListCount++)] = position;
        }
    }
    m_Event_DisplayListChanged.Raise();
}

// Turns a display position into its buffer slot, or null when out of range. The slot is reused as
// the ring turns, so the getters copy from it at once.
const cDebugConsoleManager::MessageData* cDebugConsoleManager::Shown(int displayIndex) const
{
    if (displayIndex < 0 || displayIndex >= m_iDisplayListCount)
    {
        return nullptr;
    }
    return &m_messageData[static_cast<std::size_t>(m_iDisplayList[static_cast<std::size_t>(displayIndex)])];
}

bool cDebugConsoleManager::Hidden(int categoryId) const
{
    return std::find(m_DisabledCategories.begin(), m_DisabledCategories.end(), categoryId) !=
           m_DisabledCategories.end();
}

std::string cDebugConsoleManager::GetLog(int displayIndex) const
{
    const MessageData* shown = Shown(displayIndex);
    return shown != nullptr ? shown->m_sMessage : "Error";
}

Color cDebugConsoleManager::GetColor(int displayIndex) const
{
    return GetCategoryColor(GetMessageCategory(displayIndex));
}

int cDebugConsoleManager::GetMessageCategory(int displayIndex) const
{
    const MessageData* shown = Shown(displayIndex);
    return shown != nullptr ? shown->m_iCategory : 0;
}

Color cDebugConsoleManager::GetCategoryColor(int categoryId) const
{
    const auto found = m_CategoryData.find(categoryId);
    return found != m_CategoryData.end() ? found->second.m_Color : GREY;
}

// n is a place in id order, not an id. The two differ after a clear: if three categories existed,
// the next one has id 3 at place 0.
int cDebugConsoleManager::GetCategoryIDFromDisplayIndex(int n) const
{
    if (n < 0 || n >= GetCategoryCount())
    {
        return 0;
    }
    return std::next(m_CategoryData.begin(), n)->first;
}

std::string cDebugConsoleManager::GetCategoryNameFromDisplayIndex(int n) const
{
    if (n < 0 || n >= GetCategoryCount())
    {
        return "Error";
    }
    return std::next(m_CategoryData.begin(), n)->second.m_sName;
}

// Unlike the overload that takes an index, this finds an id by name and creates the category when
// there is none, so it cannot be const.
int cDebugConsoleManager::GetCategoryNameFromDisplayIndex(const std::string& name)
{
    for (const auto& [id, data] : m_CategoryData)
    {
        if (data.m_sName == name)
        {
            return id;
        }
    }
    return AddNewCategory(name);
}

Color cDebugConsoleManager::GetCategoryColorFromDisplayIndex(int n) const
{
    return GetCategoryColor(GetCategoryIDFromDisplayIndex(n));
}

int cDebugConsoleManager::AddNewCategory(std::string_view name)
{
    Color colour = GREY;
    for (const ColorLookups& lookup : m_ColourLookups)
    {
        if (lookup.m_sName == name)
        {
            colour = lookup.m_Color; // the last entry of that name
        }
    }
    const int id = m_iCategoryIndex++;
    m_CategoryData[id] = CategoryData{std::string(name), colour};
    return id;
}

// Being in the hidden list beforehand means the category becomes visible, so the result is true
// when it is now shown.
bool cDebugConsoleManager::ToggleCategory(int n)
{
    const int id = GetCategoryIDFromDisplayIndex(n);
    const auto found = std::find(m_DisabledCategories.begin(), m_DisabledCategories.end(), id);
    const bool nowShown = found != m_DisabledCategories.end();
    if (nowShown)
    {
        m_DisabledCategories.erase(found);
    }
    else
    {
        m_DisabledCategories.push_back(id);
    }
    RebuildDisplayList();
    return nowShown;
}

// Hiding lists the categories known now; one first met later starts out visible.
void cDebugConsoleManager::ToggleAllCategories(bool shown)
{
    m_DisabledCategories.clear();
    if (!shown)
    {
        for (const auto& entry : m_CategoryData)
        {
            m_DisabledCategories.push_back(entry.first);
        }
    }
    RebuildDisplayList();
}

bool cDebugConsoleManager::GetCategoryEnabled(int n) const
{
    return !Hidden(GetCategoryIDFromDisplayIndex(n));
}
