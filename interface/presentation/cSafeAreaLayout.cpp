/*
 * Turns the safe-area keys of interface elements into components on their game objects. Page data
 * passes through a fixed chain: the file is read and its outer shape checked, each entry's page
 * and element names are taken out, and every component key is handed to its own adder. An adder
 * creates the component first and then overwrites defaults with the values that pass their checks.
 * Applying and validating share this chain; they differ in the object that receives the
 * components, a real page element or a throwaway one. Problems collect in the caller's list, and a
 * bad entry does not stop the ones after it.
 */
#include "interface/presentation/cSafeAreaLayout.h"

#include "core/utils/cObjectPool.h"
#include "engine/EnumNames.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "interface/pages/cUIManager.h"
#include "interface/presentation/cSafeRegionHelper.h"
#include "interface/presentation/cScissorHelper.h"
#include "interface/presentation/ciPhoneXScaler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace
{
using Json = nlohmann::json;
using eHelperType = cSafeRegionHelper::eHelperType;

// The spelling accepted for "type" in the page data. The problem text in AddSafeRegion repeats
// these names by hand, so a new type has to be added in both places.
constexpr EnumName<eHelperType> TYPES[] = {
    {eHelperType::ALL, "ALL"},
    {eHelperType::TOP_AND_BOTTOM, "TOP_AND_BOTTOM"},
    {eHelperType::LEFT_AND_RIGHT, "LEFT_AND_RIGHT"},
    {eHelperType::TOP, "TOP"},
    {eHelperType::BOTTOM, "BOTTOM"},
    {eHelperType::LEFT, "LEFT"},
    {eHelperType::RIGHT, "RIGHT"},
};

// Looks at one component's JSON value and puts that value's path in front of each problem it
// reports. It keeps references to the JSON and to the problem list, so both must outlive it; the
// path is its own copy.
class Reader
{
public:
    Reader(const Json& spec, std::string path, std::vector<std::string>& problems)
        : m_Spec(spec), m_sPath(std::move(path)), m_Problems(problems)
    {
    }

    // Has to succeed before CheckKeys is called: asking an iterator for its key throws when the
    // JSON value is an array or a number.
    bool IsObject()
    {
        if (!m_Spec.is_object())
        {
            Problem("must be an object");
            return false;
        }
        return true;
    }
    // An unknown key is reported but stops nothing. A misspelt "egdes" therefore gives a problem
    // and leaves the edges at their default, while the other keys are still read.
    void CheckKeys(const std::set<std::string_view>& known)
    {
        for (auto it = m_Spec.begin(); it != m_Spec.end(); ++it)
        {
            if (known.count(it.key()) == 0)
            {
                Problem("unknown key \"" + it.key() + "\"");
            }
        }
    }
    // Points into the JSON, or is null when the key is absent. A key written with the value null
    // counts as present, so it reaches the caller's type check and is reported instead of quietly
    // meaning the default.
    const Json* Get(std::string_view key) const
    {
        const auto it = m_Spec.find(key);
        return it != m_Spec.end() ? &*it : nullptr;
    }
    void Problem(const std::string& message) { m_Problems.push_back(m_sPath + ": " + message); }

private:
    const Json& m_Spec;
    std::string m_sPath;
    std::vector<std::string>& m_Problems;
};

void AddSafeRegion(GameObject& object, const Json& spec, const std::string& path,
                   std::vector<std::string>& problems)
{
    Reader r(spec, path + ".safeRegion", problems);
    if (!r.IsObject())
    {
        return;
    }
    r.CheckKeys({"type", "edges", "inputs"});
    // Added before any value is read, so a bad value still leaves the element with a component,
    // running on the default for that field.
    auto* helper = object.AddComponent<cSafeRegionHelper>();
    if (const Json* type = r.Get("type"))
    {
        // The string test comes first because get_ref throws on another JSON type. A non-string
        // and an unknown name both end as an empty optional and share one message.
        const std::optional<eHelperType> value =
            type->is_string() ? EnumNames::Parse(TYPES, type->get_ref<const std::string&>()) : std::nullopt;
        if (value)
        {
            helper->m_HelperType = *value;
        }
        else
        {
            r.Problem("type must be one of ALL, TOP_AND_BOTTOM, LEFT_AND_RIGHT, TOP, BOTTOM, LEFT, RIGHT");
        }
    }
    // Reads an optional bit mask into a field, which keeps its default when the key is absent or
    // refused. A value written as 3.0 is refused, since JSON stores it as a floating-point number.
    // The range is tested in 64 bits before narrowing: 4294967297 is reported, where a cast made
    // first would have turned it into 1.
    const auto bits = [&](const char* key, int max, std::int32_t& field)
    {
        if (const Json* v = r.Get(key))
        {
            if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= max)
            {
                field = static_cast<std::int32_t>(v->get<long long>());
            }
            else
            {
                r.Problem(std::string(key) + " must be a whole number from 0 to " + std::to_string(max));
            }
        }
    };
    // The limits are all bits set: 1 + 2 + 4 + 8 = 15 for the four edges and 1 + 2 = 3 for the two
    // inputs. Edges 5 means top and left (1 + 4); 0 is accepted and respects no edge.
    bits("edges", 15, helper->m_RespectEdges);
    bits("inputs", 3, helper->m_RespectInputs);
}

void AddScissor(GameObject& object, const Json& spec, const std::string& path,
                std::vector<std::string>& problems)
{
    Reader r(spec, path + ".scissor", problems);
    if (!r.IsObject())
    {
        return;
    }
    r.CheckKeys({"topEdge", "overlap"});
    auto* scissor = object.AddComponent<cScissorHelper>();
    if (const Json* v = r.Get("topEdge"))
    {
        if (v->is_boolean())
        {
            scissor->m_TopEdge = v->get<bool>();
        }
        else
        {
            r.Problem("topEdge must be true or false");
        }
    }
    if (const Json* v = r.Get("overlap"))
    {
        // Whole numbers, fractions and negative values all pass here; the sign is not checked.
        if (v->is_number() && std::isfinite(v->get<double>()))
        {
            scissor->m_Overlap = v->get<float>();
        }
        else
        {
            r.Problem("overlap must be a number of pixels");
        }
    }
}

void AddScaler(GameObject& object, const Json& spec, const std::string& path,
               std::vector<std::string>& problems)
{
    Reader r(spec, path + ".phoneXScaler", problems);
    if (!r.IsObject())
    {
        return;
    }
    r.CheckKeys({"scale"});
    auto* scaler = object.AddComponent<ciPhoneXScaler>();
    if (const Json* v = r.Get("scale"))
    {
        // The tests run left to right, so the size is known to be 2 before the elements are
        // indexed; indexing a constant array past its end is undefined.
        if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
        {
            scaler->m_iPhoneScale = {(*v)[0].get<float>(), (*v)[1].get<float>()};
        }
        else
        {
            r.Problem("scale must be two numbers [x, y]");
        }
    }
}
} // namespace

// The three keys are independent, and one element may carry them all. Other keys are ignored here
// because an element also holds keys that are not about the safe area; for page data EntryNames
// reports the strangers. An element that is not an object is skipped without a problem.
void cSafeAreaLayout::AddComponents(GameObject& object, const nlohmann::json& element,
                                    const std::string& path, std::vector<std::string>& problems)
{
    if (!element.is_object())
    {
        return;
    }
    if (const auto it = element.find("safeRegion"); it != element.end())
    {
        AddSafeRegion(object, *it, path, problems);
    }
    if (const auto it = element.find("scissor"); it != element.end())
    {
        AddScissor(object, *it, path, problems);
    }
    if (const auto it = element.find("phoneXScaler"); it != element.end())
    {
        AddScaler(object, *it, path, problems);
    }
}

namespace
{
// The entries of a page data file; none (with a problem) when it cannot be read.
std::optional<Json> ReadPageData(const std::string& relativePath, std::vector<std::string>& problems)
{
    const std::optional<std::string> text = Files::ReadText(Paths::Join(Paths::ReadOnly(), relativePath));
    if (!text)
    {
        problems.push_back(relativePath + ": missing or unreadable");
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next,
    // so bad data ends as a reported problem.
    const Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded())
    {
        problems.push_back(relativePath + ": not JSON");
        return std::nullopt;
    }
    // contains() must come before the lookup, because operator[] on a constant object requires the
    // key to exist.
    if (!json.is_object() || !json.contains("elements") || !json["elements"].is_array())
    {
        problems.push_back(relativePath + ": needs {\"elements\": [...]}");
        return std::nullopt;
    }
    // Returned as a copy, since the parsed document ends with this function. Callers keep the
    // optional alive while they hold references to its entries.
    return json["elements"];
}

// The page and element names of an entry; false (with a problem) when they are missing.
bool EntryNames(const Json& entry, const std::string& path, std::string& page, std::string& element,
                std::vector<std::string>& problems)
{
    if (!entry.is_object() || !entry.contains("page") || !entry["page"].is_string() ||
        !entry.contains("element") || !entry["element"].is_string())
    {
        problems.push_back(path + ": needs \"page\" and \"element\" names");
        return false;
    }
    page = entry["page"].get<std::string>();
    element = entry["element"].get<std::string>();
    for (auto it = entry.begin(); it != entry.end(); ++it)
    {
        // Reported only; the entry is still used for the keys that are known. A new component key
        // needs a place in ELEMENT_KEYS as well as a branch in AddComponents, or it is reported
        // here as unknown.
        const bool known =
            it.key() == "page" || it.key() == "element" ||
            std::find(cSafeAreaLayout::ELEMENT_KEYS.begin(), cSafeAreaLayout::ELEMENT_KEYS.end(), it.key()) !=
                cSafeAreaLayout::ELEMENT_KEYS.end();
        if (!known)
        {
            problems.push_back(path + ": unknown key \"" + it.key() + "\"");
        }
    }
    return true;
}
} // namespace

void cSafeAreaLayout::ApplyPageData(const cUIManager& ui, const std::string& relativePath,
                                    std::vector<std::string>& problems)
{
    const std::optional<Json> entries = ReadPageData(relativePath, problems);
    if (!entries)
    {
        return;
    }
    for (std::size_t i = 0; i < entries->size(); ++i)
    {
        const Json& entry = (*entries)[i];
        const std::string path = relativePath + ": elements[" + std::to_string(i) + "]";
        std::string pageName, elementName;
        if (!EntryNames(entry, path, pageName, elementName, problems))
        {
            continue;
        }
        // An unknown page name, a page the manager does not have and a missing child all lead to a
        // null element, so they share the one message below.
        const std::optional<cPage::ePage> page = cPage::ParsePage(pageName);
        cPage* component = page ? ui.TryGetPage(*page) : nullptr;
        GameObject* element = component != nullptr
                                  ? cObjectPool::FindTransformChild(component->GetGameObject(), elementName)
                                  : nullptr;
        if (element == nullptr)
        {
            problems.push_back(path + ": no element \"" + elementName + "\" on page " + pageName);
            continue;
        }
        // The path grows as it is passed down, so a message locates the value: "ui/safe_area.json:
        // elements[0] (TOP_BAR_SCREEN/Scallops).scissor: topEdge must be true or false".
        AddComponents(*element, entry, path + " (" + pageName + "/" + elementName + ")", problems);
    }
}

// Works without a UI manager, so it can check that a page name is known but not that the page has
// the named element; that shows only in ApplyPageData.
void cSafeAreaLayout::ValidatePageData(std::vector<std::string>& problems)
{
    const std::optional<Json> entries = ReadPageData(PAGE_DATA_FILE, problems);
    if (!entries)
    {
        return;
    }
    for (std::size_t i = 0; i < entries->size(); ++i)
    {
        const Json& entry = (*entries)[i];
        const std::string path = std::string(PAGE_DATA_FILE) + ": elements[" + std::to_string(i) + "]";
        std::string pageName, elementName;
        if (!EntryNames(entry, path, pageName, elementName, problems))
        {
            continue;
        }
        // No continue here: the values of an entry with an unknown page are still checked, so one
        // run reports both kinds of mistake.
        if (!cPage::ParsePage(pageName))
        {
            problems.push_back(path + ": unknown page " + pageName);
        }
        // The values, on an object that belongs to no scene (its components never run).
        GameObject probe("probe", nullptr);
        // Switched off before the components are added. An enabled safe-region component would
        // raise the static helper count, which decides when FullyAdjusted is raised.
        probe.SetActive(false);
        AddComponents(probe, entry, path, problems);
    }
}
