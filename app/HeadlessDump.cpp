/*
 * Builds the state by letting each section write into one shared object. KeyDump remembers a
 * section by its index, which stays right because sections are appended or replaced in place,
 * never removed or reordered.
 */
#include "app/HeadlessDump.h"

#include <utility>
#include <vector>

namespace HeadlessDump
{
namespace
{
std::vector<std::pair<std::string, Section>>& Sections()
{
    static std::vector<std::pair<std::string, Section>> sections;
    return sections;
}
} // namespace

void AddSection(const std::string& name, Section section)
{
    for (auto& [existing, fn] : Sections())
    {
        if (existing == name)
        {
            fn = std::move(section);
            return;
        }
    }
    Sections().emplace_back(name, std::move(section));
}

nlohmann::ordered_json Build()
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto& [name, section] : Sections())
    {
        section(out);
    }
    return out;
}

KeyDump::KeyDump(std::string key) : m_sKey(std::move(key)) {}

nlohmann::ordered_json KeyDump::Build()
{
    auto& sections = Sections();
    if (m_Section && *m_Section < sections.size())
    {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        sections[*m_Section].second(out);
        if (out.contains(m_sKey))
        {
            m_bLastPartial = true;
            return out;
        }
    }
    m_bLastPartial = false;
    // Forgotten before the full build, so a key that no section writes leads to a full build next
    // time too.
    m_Section.reset();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        // Comparing before and after finds the first writer: if sections 0, 1 and 2 write "a", "b"
        // and "c", the key "b" stores 1.
        const bool had = out.contains(m_sKey);
        sections[i].second(out);
        if (!had && out.contains(m_sKey))
        {
            m_Section = i;
        }
    }
    return out;
}
} // namespace HeadlessDump
