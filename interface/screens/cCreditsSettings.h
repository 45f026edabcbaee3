#pragma once
// The credits' team list (a data asset, data/ui/credits.json): roles, each with its staff. The
// credits page turns it into its scrolling list; members no longer active are not shown.

#include <string>
#include <vector>

class cCreditsSettings
{
public:
    static constexpr const char* DATA_FILE = "ui/credits.json";

    class cStaff
    {
    public:
        bool m_bActive = true;
        std::string m_Name;
        std::string m_ShortName;

        template <class V> void Visit(V& v)
        {
            v("m_bActive", m_bActive);
            v("m_Name", m_Name);
            v("m_ShortName", m_ShortName);
        }
    };

    class cRole
    {
    public:
        std::string m_Name;
        std::string m_ShortName;
        std::vector<cStaff> m_StaffList;

        // True when some staff member of the role has exactly that name.
        bool ContainsName(const std::string& name) const;
        // The number of staff members still active.
        int GetActiveStaffCount() const;

        template <class V> void Visit(V& v)
        {
            v("m_Name", m_Name);
            v("m_ShortName", m_ShortName);
            v("m_StaffList", m_StaffList);
        }
    };

    std::vector<cRole> m_Categories;
    cRole m_UnassignedCategory;

    // Reads DATA_FILE; false (with log lines) when it is missing or unreadable, the list then empty.
    bool Load();

    template <class V> void Visit(V& v)
    {
        v("m_Categories", m_Categories);
        v("m_UnassignedCategory", m_UnassignedCategory);
    }
};
