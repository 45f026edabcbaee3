#pragma once
// The in-game log console (Main.DebugConsole). It is switched off when it is created: its buffer has
// room for no message and it is never attached to the log stream, so its page shows only the notice
// that the console is off. The buffer rules (categories from "$!$" tags, a ring of the newest lines,
// hidden categories) are kept so that a console given room works as one.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class cDebugConsoleManager : public Component
{
public:
    struct ColorLookups
    {
        std::string m_sName;
        Color m_Color;
    };
    struct MessageData
    {
        std::string m_sMessage;
        int m_iCategory = -1;
    };
    struct CategoryData
    {
        std::string m_sName;
        Color m_Color;
    };
    enum class eLogType
    {
        Log,
        Warning,
        Error,
        Assert,
        Exception,
    };

    static constexpr int i_MaxEntries = 300;
    static constexpr Color GREY{0.5f, 0.5f, 0.5f, 1.0f};

    std::vector<ColorLookups> m_ColourLookups;
    bool m_bDisabled = false;
    std::vector<int> m_iDisplayList;
    int m_iDisplayListCount = 0;
    std::vector<MessageData> m_messageData;
    int m_iMessageAddIndex = 0;
    int m_iMessageDisplayIndex = 0;
    int m_iMessageCount = 0;
    bool m_bBufferFull = false;
    int m_iCategoryIndex = 0;
    std::map<int, CategoryData> m_CategoryData;
    std::vector<int> m_DisabledCategories;
    // Raised with the message count after every stored line, and after every display rebuild; the
    // console page follows them while it shows.
    cEvent<int> m_Event_OnMessageAdded;
    cEvent<> m_Event_DisplayListChanged;

    void Awake() override;
    void OnDestroy() override;
    // Sizes the buffer (the console is made with 0).
    void Create(int capacity);

    void HandleLog(std::string_view message, std::string_view stackTrace, eLogType type);
    void ClearAll();
    void RebuildDisplayList();
    std::string GetLog(int displayIndex) const;
    Color GetColor(int displayIndex) const;
    int GetMessageCategory(int displayIndex) const;
    Color GetCategoryColor(int categoryId) const;
    int GetCategoryIDFromDisplayIndex(int n) const;
    std::string GetCategoryNameFromDisplayIndex(int n) const;
    int GetCategoryNameFromDisplayIndex(const std::string& name);
    Color GetCategoryColorFromDisplayIndex(int n) const;
    int AddNewCategory(std::string_view name);
    bool ToggleCategory(int n);
    void ToggleAllCategories(bool shown);
    bool GetCategoryEnabled(int n) const;
    int GetMessageCount() const { return m_iMessageCount; }
    int GetDisplayCount() const { return m_iDisplayListCount; }
    int GetCategoryCount() const { return static_cast<int>(m_CategoryData.size()); }

private:
    int Capacity() const { return static_cast<int>(m_messageData.size()); }
    const MessageData* Shown(int displayIndex) const;
    bool Hidden(int categoryId) const;
};
