/*
 * Keeps categories and history entries, and builds from them the list of lines to show. Category
 * ids are indices into the category list, and the display list holds indices into the entries, so
 * a shown line is resolved through Shown before its text or colour is read. The enabling setters
 * change flags and then rebuild, which raises the rebuilt event. The four logging methods are
 * empty and add no entries.
 */
#include "devtools/cUserHistoryManager.h"

#include "core/Main.h"
#include "engine/Files.h"

void cUserHistoryManager::Awake()
{
    Main::UserHistoryManager = this;
    // Data already present is kept; only a missing set is replaced by an empty one.
    if (!m_Data)
    {
        m_Data.emplace();
    }
}

void cUserHistoryManager::OnDestroy()
{
    // A later manager may have taken the global pointer, and destroying this one must not clear
    // that.
    if (Main::UserHistoryManager == this)
    {
        Main::UserHistoryManager = nullptr;
    }
}

void cUserHistoryManager::LogMenu(std::string_view /*action*/) {}

void cUserHistoryManager::LogCustom(std::string_view /*category*/, std::string_view /*action*/) {}

void cUserHistoryManager::LogPurchase(std::string_view /*action*/) {}

void cUserHistoryManager::LogCurrency(std::string_view /*action*/) {}

int cUserHistoryManager::GetCategory(std::string_view name)
{
    for (std::size_t i = 0; i < m_Categories.size(); ++i)
    {
        if (m_Categories[i].m_sCategoryName == name)
        {
            return static_cast<int>(i);
        }
    }
    // The search is by exact name, and an unknown name grows the list, so asking for an id can
    // change it.
    return AddCategory(name);
}

int cUserHistoryManager::AddCategory(std::string_view name)
{
    // Doesn't look for an existing category of that name; GetCategory does, and would go on
    // returning the first of two.
    cCategories category;
    category.m_sCategoryName = std::string(name);
    for (const ColorLookups& lookup : m_ColourLookups)
    {
        if (lookup.m_sCategoryName == name)
        {
            category.m_CategoryColor = lookup.m_Color;
            break;
        }
    }
    m_Categories.push_back(std::move(category));
    return static_cast<int>(m_Categories.size()) - 1;
}

std::string cUserHistoryManager::GetCategoryName(int id) const
{
    return id >= 0 && id < GetCategoryCount() ? m_Categories[static_cast<std::size_t>(id)].m_sCategoryName
                                              : "UNKNOWN";
}

bool cUserHistoryManager::GetIsCategoryEnabled(int id) const
{
    // The range tests come first so that a bad id never reaches the index. Entries whose id is
    // still the default -1 therefore stay shown whatever is switched off.
    return id < 0 || id >= GetCategoryCount() || m_Categories[static_cast<std::size_t>(id)].m_bEnabled;
}

Color cUserHistoryManager::GetCategoryColor(int id) const
{
    return id >= 0 && id < GetCategoryCount() ? m_Categories[static_cast<std::size_t>(id)].m_CategoryColor
                                              : GREY;
}

void cUserHistoryManager::SetCategoryEnabled(int id, bool enabled)
{
    if (id >= 0 && id < GetCategoryCount())
    {
        m_Categories[static_cast<std::size_t>(id)].m_bEnabled = enabled;
    }
    // Runs for an unknown id too, so listeners get the event even when no flag changed.
    RebuildDisplayList();
}

void cUserHistoryManager::SetAllCategoriedEnabled(bool enabled)
{
    for (cCategories& category : m_Categories)
    {
        category.m_bEnabled = enabled;
    }
    // One rebuild after the loop raises one event, with all flags already set.
    RebuildDisplayList();
}

void cUserHistoryManager::RebuildDisplayList()
{
    m_DisplayList.clear();
    if (m_Data)
    {
        for (std::size_t i = 0; i < m_Data->list.size(); ++i)
        {
            if (GetIsCategoryEnabled(m_Data->list[i].m_iCategoryID))
            {
                // Stores positions, not copies: entries of categories 0, 1, 0 with category 1 off
                // give the list 0, 2.
                m_DisplayList.push_back(static_cast<int>(i));
            }
        }
    }
    // Raised last, so listeners read the finished list; it is raised without data too, with the
    // list empty.
    m_Event_OnDisplayListRebuilt.Raise();
}

int cUserHistoryManager::GetIDFromDisplayIndex(int n) const
{
    return n >= 0 && n < GetHistoryCount() ? m_DisplayList[static_cast<std::size_t>(n)] : -1;
}

const cUserHistoryManager::cHistoryEntry* cUserHistoryManager::Shown(int n) const
{
    const int id = GetIDFromDisplayIndex(n);
    // The display list may be older than the data, so the index is checked against the entries'
    // current size as well.
    if (id < 0 || !m_Data || id >= static_cast<int>(m_Data->list.size()))
    {
        return nullptr;
    }
    // Points into the entry vector, so it must not be kept across a change to that list.
    return &m_Data->list[static_cast<std::size_t>(id)];
}

std::string cUserHistoryManager::GetHistoryLine(int n) const
{
    const cHistoryEntry* entry = Shown(n);
    if (entry == nullptr)
    {
        return "";
    }
    // The category text comes from the entry itself, while the line's colour is looked up by its
    // category id.
    return m_bShowTimeStamps ? entry->m_sTimeStamp + ":  > " + entry->m_sContents
                             : entry->m_sCategory + ": " + entry->m_sContents;
}

Color cUserHistoryManager::GetHistoryLineColor(int n) const
{
    const cHistoryEntry* entry = Shown(n);
    return entry != nullptr ? GetCategoryColor(entry->m_iCategoryID) : GREY;
}

std::string cUserHistoryManager::GetDataPath()
{
    return Paths::Persistent() + "/" + DATA_FILE;
}
