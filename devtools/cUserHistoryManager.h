#pragma once
// The user-action history (Main.UserHistoryManager): a developer page listing what the player did,
// by category. In this build its logging operations keep nothing, so the history stays empty for the
// whole run and its page shows empty lists; the category and display-list rules are kept so that
// the lists read correctly whatever they hold.
//
// Rules:
// - A history line reads "time stamp:  > contents" with time stamps shown, "category: contents"
//   without, and is empty outside the list; its colour is its category's (grey outside).
// - A category id outside the list reads as "UNKNOWN", enabled and grey.
// - The display list holds the entries whose category is enabled (an unknown category counts as
//   enabled); every rebuild raises m_Event_OnDisplayListRebuilt.
// - GetDataPath names "debugactions.json" in the persistent folder; nothing reads or writes it.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cUserHistoryManager : public Component
{
public:
    struct ColorLookups
    {
        std::string m_sCategoryName;
        Color m_Color;
    };
    struct cHistoryEntry
    {
        std::string m_sTimeStamp;
        std::string m_sCategory;
        std::string m_sContents;
        int m_iCategoryID = -1;
    };
    struct cDebugActionSaveData
    {
        std::vector<cHistoryEntry> list;
    };
    struct cCategories
    {
        std::string m_sCategoryName;
        bool m_bEnabled = true;
        Color m_CategoryColor = GREY;
    };

    static constexpr Color GREY{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr const char* DATA_FILE = "debugactions.json";

    cEvent<> m_Event_OnMessageAdded;
    cEvent<> m_Event_OnDisplayListRebuilt;
    std::vector<ColorLookups> m_ColourLookups;
    bool m_bShowTimeStamps = true;
    // Made empty at creation when the scene gives none.
    std::optional<cDebugActionSaveData> m_Data;
    std::vector<cCategories> m_Categories;
    std::vector<int> m_DisplayList;

    void Awake() override;
    void OnDestroy() override;

    // The player's actions; none is kept in this build.
    void LogMenu(std::string_view action);
    void LogCustom(std::string_view category, std::string_view action);
    void LogPurchase(std::string_view action);
    void LogCurrency(std::string_view action);

    // The id of the category of that name, added when new.
    int GetCategory(std::string_view name);
    // A new category (enabled, grey unless the first lookup of that name gives a colour); its id.
    int AddCategory(std::string_view name);
    std::string GetCategoryName(int id) const;
    bool GetIsCategoryEnabled(int id) const;
    Color GetCategoryColor(int id) const;
    void SetCategoryEnabled(int id, bool enabled);
    void SetAllCategoriedEnabled(bool enabled);

    void RebuildDisplayList();
    // The entry index of the n-th shown line; -1 outside the display list.
    int GetIDFromDisplayIndex(int n) const;
    std::string GetHistoryLine(int n) const;
    Color GetHistoryLineColor(int n) const;
    int GetHistoryCount() const { return static_cast<int>(m_DisplayList.size()); }
    int GetCategoryCount() const { return static_cast<int>(m_Categories.size()); }
    static std::string GetDataPath();

private:
    const cHistoryEntry* Shown(int n) const;
};
