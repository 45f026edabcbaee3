/*
 * Answers questions about a role's staff by walking its list, and fills the whole settings object
 * from the JSON data file.
 */
#include "interface/screens/cCreditsSettings.h"

#include "engine/Json.h"

#include <algorithm>

// Inactive members match too, and an empty list gives false.
bool cCreditsSettings::cRole::ContainsName(const std::string& name) const
{
    return std::any_of(m_StaffList.begin(), m_StaffList.end(),
                       [&name](const cStaff& staff) { return staff.m_Name == name; });
}

int cCreditsSettings::cRole::GetActiveStaffCount() const
{
    return static_cast<int>(std::count_if(m_StaffList.begin(), m_StaffList.end(),
                                          [](const cStaff& staff) { return staff.m_bActive; }));
}

bool cCreditsSettings::Load()
{
    return Json::LoadDataFile(DATA_FILE, *this);
}
