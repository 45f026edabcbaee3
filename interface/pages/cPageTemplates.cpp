/*
 * Turns JSON page files into prefabs for the UI manager and checks the same data for validation. A
 * load reads the draw order, lets jobs read and parse the page files, and makes the templates in
 * draw order on the calling thread, so problems come out in a fixed order. A template's build
 * function holds the shared controller and element tree, which therefore live as long as the
 * template does. Validation loads the same way but builds the elements at once, then walks each
 * controller's state graph to see whether showing and hiding a page can finish.
 */
#include "interface/pages/cPageTemplates.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/JobBatch.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "interface/pages/cPageScripts.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUILayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>

namespace
{
using JsonTree = nlohmann::json;

// 1 << 20 is 1,048,576 bytes. The read and the later failure log are given the same limit and must
// stay in step.
constexpr std::size_t MAX_PAGE_FILE_BYTES = 1u << 20;
// Compared as plain text with the behaviour names in a controller's states, so the spelling must
// match the names used in the data.
constexpr const char* STATIC_ON = "cPageStaticOn";
constexpr const char* STATIC_OFF = "cPageStaticOff";

// The folder part of a relative path ("ui/pages.json" -> "ui").
std::string FolderOf(const std::string& path)
{
    // A path without a slash gives an empty folder, which JoinRelative then leaves out.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// An empty folder adds no slash, since ReadJsonQuietly refuses a path that starts with one: "" and
// "a.json" give "a.json", not "/a.json".
std::string JoinRelative(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

// A data file read and parsed where nothing may log: the tree, or why there is none, which
// TakeRead gives out later in the order the files are used.
struct sJsonRead
{
    std::optional<JsonTree> m_Json;
    std::string m_sPath; // empty when the name was refused
    // Kept beside the tree because its failure details are needed later, when TakeRead logs them.
    Files::ReadResult m_Read;
    std::string m_sProblem;
};

// A data file under the folder root, parsed. Names that would leave the data folder are refused.
sJsonRead ReadJsonQuietly(const std::string& root, const std::string& relativePath)
{
    sJsonRead read;
    // The test is on the text alone, so a name such as "a..b.json" is refused too.
    if (relativePath.find("..") != std::string::npos || (!relativePath.empty() && relativePath[0] == '/'))
    {
        // m_sPath stays empty here, which tells TakeRead that no file was opened and there is no
        // read failure to log.
        read.m_sProblem = relativePath + ": a data file name must stay inside the data folder";
        return read;
    }
    read.m_sPath = Paths::Join(root, relativePath);
    read.m_Read = Files::Read(read.m_sPath, MAX_PAGE_FILE_BYTES);
    if (!read.m_Read.Ok())
    {
        read.m_sProblem = read.m_sPath + ": cannot be read";
        return read;
    }
    // The text below is a view into these bytes, so they have to stay alive until the parse is
    // done.
    const Bytes bytes = std::move(read.m_Read.m_Data);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    JsonTree json;
    std::string error;
    if (!Json::Parse(text, json, error))
    {
        read.m_sProblem = read.m_sPath + ": is not valid JSON";
        return read;
    }
    read.m_Json = std::move(json);
    return read;
}

// The tree of a read; a failed read is logged and its problem added here.
std::optional<JsonTree> TakeRead(sJsonRead& read, std::vector<std::string>& problems)
{
    // A refused name and bad JSON give a problem only; a file that could not be read is also
    // logged with its details. The problem and the tree are moved out, so each read is good for
    // one call.
    if (!read.m_sPath.empty() && !read.m_Read.Ok())
    {
        Files::LogReadFailure(read.m_sPath, MAX_PAGE_FILE_BYTES, read.m_Read);
    }
    if (!read.m_sProblem.empty())
    {
        problems.push_back(std::move(read.m_sProblem));
    }
    return std::move(read.m_Json);
}

// A data file under the read-only folder, parsed; none (with a problem) when missing or bad.
std::optional<JsonTree> ReadJson(const std::string& relativePath, std::vector<std::string>& problems)
{
    sJsonRead read = ReadJsonQuietly(Paths::ReadOnly(), relativePath);
    return TakeRead(read, problems);
}

// Controllers are shared by every page that names them; each file is read once per load.
class ControllerCache
{
public:
    std::shared_ptr<const AnimatorController> Get(const std::string& relativePath,
                                                  std::vector<std::string>& problems)
    {
        // A null entry is a hit as well: a controller file that failed is not read again, and its
        // problems are listed once, for the first page that names it.
        auto it = m_Controllers.find(relativePath);
        if (it != m_Controllers.end())
        {
            return it->second;
        }
        std::shared_ptr<const AnimatorController> controller;
        if (auto json = ReadJson(relativePath, problems))
        {
            Log::Capture capture; // the engine's own reasons become this file's problems
            controller = AnimatorController::FromJson(*json, relativePath);
            for (const auto& [level, line] : capture.Lines())
            {
                // Warnings count as problems even when a controller comes out; only information
                // lines are dropped.
                if (level != Log::eLevel::INFO)
                {
                    problems.push_back(relativePath + ": " + line);
                }
            }
            if (controller == nullptr)
            {
                problems.push_back(relativePath + ": is not an animator controller");
            }
        }
        // Stored whether or not it loaded, which is what keeps a second page from repeating the
        // read.
        m_Controllers.emplace(relativePath, controller);
        return controller;
    }

private:
    // Keyed by the joined path as text. The pointers are shared with the templates, so controllers
    // outlive this cache.
    std::map<std::string, std::shared_ptr<const AnimatorController>> m_Controllers;
};

// When the problems of a page's elements are found: at load, by building the page once into a detached
// copy (the data check, which wants every problem of every file), or on the template's first build,
// where they are logged (the game, which builds every page once at start and need not build it twice).
enum class eElementCheck
{
    AT_LOAD,
    LOGGED_ON_FIRST_BUILD,
};

// Whether a template has logged the problems of its elements yet; they are the same on every build.
struct sElementReport
{
    bool m_bLogged = false;
};

// The template of one page file.
std::shared_ptr<const Prefab> LoadTemplate(const std::string& folder, const std::string& relative,
                                           std::optional<JsonTree> json, cPage::ePage expected,
                                           ControllerCache& controllers, eElementCheck check,
                                           std::vector<std::string>& problems)
{
    // TakeRead has already listed why there is no tree, so nothing is added here.
    if (!json)
    {
        return nullptr;
    }
    if (!json->is_object())
    {
        problems.push_back(relative + ": a page file must be an object");
        return nullptr;
    }
    for (auto it = json->begin(); it != json->end(); ++it)
    {
        // An unknown key is reported but does not stop the load, so a misspelt name shows up while
        // the rest of the page still works.
        if (it.key() != "page" && it.key() != "controller" && it.key() != "elements")
        {
            problems.push_back(relative + ": unknown key \"" + it.key() + "\"");
        }
    }
    const std::string pageName = json->value("page", std::string());
    const std::optional<cPage::ePage> page = cPage::ParsePage(pageName);
    if (!page)
    {
        problems.push_back(relative + ": page \"" + pageName + "\" is not a page id");
        return nullptr;
    }
    // The id stands in both the draw order and the page file. On a mismatch the template is
    // dropped, so that one page's content is not shown under another page's id.
    if (*page != expected)
    {
        problems.push_back(relative + ": holds page " + pageName + " but the draw order lists it as " +
                           cPage::PageName(expected));
        return nullptr;
    }
    std::shared_ptr<const AnimatorController> controller;
    // The controller path is relative to the draw-order file's folder, not to the page file's.
    // Without a usable controller the template is still made, with a null one.
    if (json->contains("controller") && (*json)["controller"].is_string())
    {
        controller =
            controllers.Get(JoinRelative(folder, (*json)["controller"].get<std::string>()), problems);
    }
    else
    {
        problems.push_back(relative + ": no controller");
    }
    // The element tree is moved out of the parsed file: a page's tree is its largest part. It is freed
    // from its leaves up when the last copy of the template lets go of it.
    std::shared_ptr<JsonTree> ownedElements(
        new JsonTree(json->contains("elements") ? std::move((*json)["elements"]) : JsonTree::array()),
        [](JsonTree* tree)
        {
            Json::Free(*tree);
            delete tree;
        });
    // Shares ownership, and so the deleter, with the pointer above. Being const, it keeps a build
    // from changing the tree that later builds read again.
    std::shared_ptr<const JsonTree> elements = std::move(ownedElements);

    auto prefab = std::make_shared<Prefab>();
    prefab->m_sName = pageName;
    const cPage::ePage id = *page;
    // Held by shared pointer so that copies of the build function use one flag. It is null for
    // AT_LOAD, where the problems go to the caller's list and a build must not log them.
    std::shared_ptr<sElementReport> report =
        check == eElementCheck::LOGGED_ON_FIRST_BUILD ? std::make_shared<sElementReport>() : nullptr;
    // Captures by value because the function runs long after this call has returned.
    prefab->m_Build = [id, controller, elements, relative, report](GameObject& root)
    {
        root.AddComponent<RectTransform>()->Stretch();
        auto* component = root.AddComponent<cPage>();
        component->m_Page = id;
        component->m_AnimatorController = controller;

        GameObject* pageObject = root.CreateChild("Page");
        pageObject->AddComponent<RectTransform>()->Stretch();
        pageObject->AddComponent<Canvas>()->m_bOverrideSorting = true;
        pageObject->AddComponent<CanvasGroup>();
        std::vector<std::string> elementProblems;
        cUILayout::BuildChildren(*pageObject, *elements, relative, elementProblems);
        // Later builds find the same problems again and drop them.
        if (report != nullptr && !report->m_bLogged)
        {
            report->m_bLogged = true;
            for (const std::string& problem : elementProblems)
            {
                Log::Warning("{}", problem);
            }
        }
        // Added after BuildChildren, so the page's elements already exist when its scripts arrive.
        AddPageScripts(id, *pageObject);
    };
    if (check == eElementCheck::AT_LOAD)
    {
        std::vector<std::string> elementProblems;
        {
            // The elements are built straight under a bare object, without the page component,
            // canvas or page scripts. The inner block destroys it before the problems are copied
            // over.
            auto probe = std::make_unique<GameObject>(pageName, nullptr);
            cUILayout::BuildChildren(*probe, *elements, relative, elementProblems);
        }
        problems.insert(problems.end(), elementProblems.begin(), elementProblems.end());
    }
    return prefab;
}

// An entry of the draw order: its page and page file, or the problem that leaves it out.
struct sOrderEntry
{
    // Either m_sProblem is filled and the other two keep their defaults, or it is empty and both
    // of them are set.
    cPage::ePage m_Page = cPage::ePage::NOT_SET;
    std::string m_sFile; // relative to the data folder
    std::string m_sProblem;
};

// Gives one result per entry in the listed order, refused ones included, so that LoadOrder can
// report each problem at its place among those of the page files.
std::vector<sOrderEntry> ReadEntries(const std::string& relativePath, const JsonTree& entries)
{
    const std::string folder = FolderOf(relativePath);
    std::vector<sOrderEntry> result;
    std::set<cPage::ePage> seen;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const JsonTree& entry = entries[i];
        const std::string where = relativePath + ": drawOrder[" + std::to_string(i) + "]";
        // Added before the checks, so each early continue leaves an entry holding just its
        // problem. The reference stays valid because nothing else is added to the vector in the
        // same round.
        sOrderEntry& out = result.emplace_back();
        if (!entry.is_object() || !entry.contains("page") || !entry["page"].is_string() ||
            !entry.contains("file") || !entry["file"].is_string())
        {
            out.m_sProblem = where + " needs \"page\" and \"file\" texts";
            continue;
        }
        const std::string name = entry["page"].get<std::string>();
        const std::optional<cPage::ePage> page = cPage::ParsePage(name);
        // A name can parse and still mean NOT_SET, which is no page to show, so both cases are
        // refused.
        if (!page || *page == cPage::ePage::NOT_SET)
        {
            out.m_sProblem = where + ": \"" + name + "\" is not a page id";
            continue;
        }
        // The first listing wins: with A, B, A the third entry is refused. The first one counts
        // even if its page file later fails to load.
        if (!seen.insert(*page).second)
        {
            out.m_sProblem = where + ": page " + name + " is listed twice";
            continue;
        }
        out.m_Page = *page;
        out.m_sFile = JoinRelative(folder, entry["file"].get<std::string>());
    }
    return result;
}

// The draw order with a template for every entry whose page file loads. The page files are read
// and parsed on a few threads while the templates are made from them in order.
std::vector<cUIManager::sPageResource> LoadOrder(const std::string& relativePath, eElementCheck check,
                                                 std::vector<std::string>& problems)
{
    std::vector<cUIManager::sPageResource> order;
    std::optional<JsonTree> json = ReadJson(relativePath, problems);
    if (!json)
    {
        return order;
    }
    // Points into json, which therefore has to stay alive until ReadEntries has copied out the
    // names.
    const JsonTree* entries =
        json->is_object() && json->contains("drawOrder") ? &(*json)["drawOrder"] : nullptr;
    if (entries == nullptr || !entries->is_array())
    {
        problems.push_back(relativePath + ": needs a \"drawOrder\" array");
        return order;
    }
    const std::vector<sOrderEntry> pages = ReadEntries(relativePath, *entries);
    // Pointers into pages, which is const and so never moves its strings while jobs read them.
    // Refused entries are skipped, so an index here is not an index in the draw order.
    std::vector<const std::string*> files;
    for (const sOrderEntry& page : pages)
    {
        if (page.m_sProblem.empty())
        {
            files.push_back(&page.m_sFile);
        }
    }
    const std::string& root = Paths::ReadOnly();
    // Given its full size before the batch starts: each job writes its own element and the vector
    // never grows under them, so no lock is needed.
    std::vector<sJsonRead> reads(files.size());
    // The jobs use the quiet read, which leaves logging to TakeRead on this thread. The batch is
    // declared after the vectors it refers to and is therefore destroyed before them.
    JobBatch batch(
        files.size(), [&](std::size_t i) { reads[i] = ReadJsonQuietly(root, *files[i]); },
        JobBatch::ThreadsFor(3));

    const std::string folder = FolderOf(relativePath);
    // Used by this thread alone, between the jobs' results, so it needs no lock.
    ControllerCache controllers;
    // Index of the next read to take, moved on for good entries only. With entries good, refused,
    // good, the third one takes reads[1].
    std::size_t next = 0;
    for (const sOrderEntry& page : pages)
    {
        if (!page.m_sProblem.empty())
        {
            problems.push_back(page.m_sProblem);
            continue;
        }
        // Has to come before reads[next] is touched, since until then a job may still be writing
        // it.
        batch.Finish(next);
        std::optional<JsonTree> file = TakeRead(reads[next], problems);
        ++next;
        cUIManager::sPageResource resource;
        resource.m_Type = page.m_Page;
        resource.m_Template =
            LoadTemplate(folder, page.m_sFile, std::move(file), page.m_Page, controllers, check, problems);
        // Added even when m_Template is null: the page keeps its place in the order and can be
        // reported as not found.
        order.push_back(std::move(resource));
    }
    return order;
}

bool Carries(const AnimatorController::State& state, const char* behaviour)
{
    for (const std::string& name : state.m_Behaviours)
    {
        if (name == behaviour)
        {
            return true;
        }
    }
    return false;
}

// Whether a transition can fire with only `trigger` set (and still unused), every other parameter
// at its default; `usesTrigger` tells whether firing it uses the trigger up.
bool CanFire(const AnimatorController& controller, const AnimatorController::Transition& t, int trigger,
             bool triggerSet, bool& usesTrigger)
{
    using M = AnimatorController::eConditionMode;
    // Set before the loop because a transition without conditions returns true straight away.
    // After a false return the value may already be true; Reachable reads it only when the
    // transition fires.
    usesTrigger = false;
    for (const auto& c : t.m_Conditions)
    {
        // A condition on a parameter that does not exist can never hold, so it blocks the whole
        // transition.
        if (c.m_iParameter < 0 || c.m_iParameter >= static_cast<int>(controller.m_Parameters.size()))
        {
            return false;
        }
        const auto& parameter = controller.m_Parameters[static_cast<std::size_t>(c.m_iParameter)];
        float value = parameter.m_fDefault;
        if (parameter.m_Type == AnimatorController::eParameterType::TRIGGER)
        {
            // The followed trigger reads as 1 until it is used up; other triggers read as 0,
            // whatever default the file gives them.
            value = c.m_iParameter == trigger && triggerSet ? 1.0f : 0.0f;
            // IF takes the trigger, while IF_NOT merely tests it and leaves it set for a later
            // transition.
            if (c.m_iParameter == trigger && c.m_Mode == M::IF)
            {
                usesTrigger = true;
            }
        }
        // Stays false for a mode the switch does not know, so such a condition blocks the
        // transition.
        bool holds = false;
        switch (c.m_Mode)
        {
        case M::IF:
            holds = value != 0.0f;
            break;
        case M::IF_NOT:
            holds = value == 0.0f;
            break;
        case M::GREATER:
            holds = value > c.m_fThreshold;
            break;
        case M::LESS:
            holds = value < c.m_fThreshold;
            break;
        case M::EQUALS:
            holds = value == c.m_fThreshold;
            break;
        case M::NOT_EQUAL:
            holds = value != c.m_fThreshold;
            break;
        }
        if (!holds)
        {
            return false;
        }
    }
    return true;
}

// Breadth first over (state, trigger still set) from the start states.
std::vector<bool> Reachable(const AnimatorController& controller, const std::vector<int>& starts, int trigger)
{
    const std::size_t n = controller.m_States.size();
    // Two slots per state: state * 2 with the trigger used up, plus 1 while it is still set. With
    // 3 states, state 1 has slots 2 and 3 of 6.
    std::vector<bool> seen(n * 2, false);
    std::vector<bool> reached(n, false);
    std::deque<std::pair<int, bool>> open;
    for (int s : starts)
    {
        // Starts outside the state list, and repeated ones, are dropped.
        if (s >= 0 && static_cast<std::size_t>(s) < n && !seen[static_cast<std::size_t>(s) * 2 + 1])
        {
            seen[static_cast<std::size_t>(s) * 2 + 1] = true;
            open.emplace_back(s, true);
        }
    }
    while (!open.empty())
    {
        // Plain names rather than a structured binding, which some compilers cannot capture.
        const int state = open.front().first;
        const bool triggerSet = open.front().second;
        open.pop_front();
        // Start states count as reached too, and the two trigger slots of a state are merged into
        // one answer.
        reached[static_cast<std::size_t>(state)] = true;
        auto follow = [&](const AnimatorController::Transition& t)
        {
            bool usesTrigger = false;
            if (t.m_iTo < 0 || static_cast<std::size_t>(t.m_iTo) >= n ||
                !CanFire(controller, t, trigger, triggerSet, usesTrigger))
            {
                return;
            }
            // A used trigger never comes back, and each slot is queued at most once, so the walk
            // ends even when the states form a loop.
            const bool stillSet = triggerSet && !usesTrigger;
            // Take states 0, 1, 2, where 0 goes to 1 on the trigger and 1 goes to 2 without
            // conditions. From (0, set) the walk queues key 2 for (1, used), then key 4 for (2,
            // used).
            const std::size_t key = static_cast<std::size_t>(t.m_iTo) * 2 + (stillSet ? 1 : 0);
            if (!seen[key])
            {
                seen[key] = true;
                open.emplace_back(t.m_iTo, stillSet);
            }
        };
        for (const auto& t : controller.m_AnyStateTransitions)
        {
            // An any-state transition back into the current state is followed only where the
            // controller allows it.
            if (t.m_iTo != state || t.m_bCanTransitionToSelf)
            {
                follow(t);
            }
        }
        for (const auto& t : controller.m_States[static_cast<std::size_t>(state)].m_Transitions)
        {
            follow(t);
        }
    }
    return reached;
}
} // namespace

std::vector<cUIManager::sPageResource> cPageTemplates::LoadDrawOrder(const std::string& relativePath)
{
    std::vector<std::string> problems;
    std::vector<cUIManager::sPageResource> order =
        LoadOrder(relativePath, eElementCheck::LOGGED_ON_FIRST_BUILD, problems);
    // Logged once the whole order is loaded; the problems of elements are not among these and
    // follow at each template's first build.
    for (const std::string& problem : problems)
    {
        Log::Warning("{}", problem);
    }
    return order;
}

std::vector<cUIManager::sPageResource> cPageTemplates::LoadDrawOrder(const std::string& relativePath,
                                                                     std::vector<std::string>& problems)
{
    return LoadOrder(relativePath, eElementCheck::AT_LOAD, problems);
}

void cPageTemplates::CheckController(const AnimatorController& controller, const std::string& source,
                                     std::vector<std::string>& problems)
{
    // Has to come before CreateBehaviour is asked for names below. It runs for each controller
    // checked and in Validate too, so registering must bear being repeated.
    cPage::RegisterStateBehaviours();
    auto trigger = [&](const char* name)
    {
        // A missing parameter and one of another type both give -1 and the same problem.
        const int index = controller.FindParameter(AnimatorController::StringToHash(name));
        if (index < 0 || controller.m_Parameters[static_cast<std::size_t>(index)].m_Type !=
                             AnimatorController::eParameterType::TRIGGER)
        {
            problems.push_back(source + ": needs the trigger \"" + std::string(name) + "\"");
            return -1;
        }
        return index;
    };
    // Both are looked up before anything returns, so a controller lacking both gets both problems.
    const int in = trigger("TransitionIn");
    const int out = trigger("TransitionOut");
    // Without this return the clamp below would get an upper bound of -1, under its lower bound of
    // 0, which std::clamp does not allow.
    if (controller.m_States.empty())
    {
        problems.push_back(source + ": has no states");
        return;
    }
    for (const auto& state : controller.m_States)
    {
        for (const std::string& name : state.m_Behaviours)
        {
            if (AnimatorController::CreateBehaviour(name) == nullptr)
            {
                problems.push_back(source + ": state " + state.m_sName + " names the unknown behaviour " +
                                   name);
            }
        }
    }
    // A default state out of range becomes the nearest valid one: with 3 states, 7 gives 2 and -1
    // gives 0.
    const int entry =
        std::clamp(controller.m_iDefaultState, 0, static_cast<int>(controller.m_States.size()) - 1);
    // An animator starts here when its page is shown, and this behaviour would report the end of
    // an out-transition on its first update.
    if (Carries(controller.m_States[static_cast<std::size_t>(entry)], STATIC_OFF))
    {
        problems.push_back(source + ": the entry state " +
                           controller.m_States[static_cast<std::size_t>(entry)].m_sName + " must not carry " +
                           STATIC_OFF);
    }
    // The walks below need both trigger indexes; a missing one has been reported above.
    if (in < 0 || out < 0)
    {
        return;
    }

    // Showing: from the entry state, TransitionIn must lead to a StaticOn state.
    const std::vector<bool> entering = Reachable(controller, {entry}, in);
    std::vector<int> shown;
    std::vector<int> onTheWay;
    for (std::size_t s = 0; s < entering.size(); ++s)
    {
        // The walk does not stop at a state carrying STATIC_ON, so plain states reached beyond it
        // land in onTheWay as well and must also lead off.
        if (!entering[s])
        {
            continue;
        }
        if (Carries(controller.m_States[s], STATIC_ON))
        {
            shown.push_back(static_cast<int>(s));
        }
        else
        {
            onTheWay.push_back(static_cast<int>(s));
        }
    }
    if (shown.empty())
    {
        problems.push_back(
            source + ": \"TransitionIn\" from the entry state never reaches a state carrying " + STATIC_ON);
        return;
    }
    // Hiding: from a shown page, and from every state of the way in (a hide while entering),
    // TransitionOut must lead to a StaticOff state.
    auto leadsOff = [&](int from)
    {
        // Each hide is a new walk from one state with TransitionOut freshly set. The state itself
        // counts as reached, so one that carries STATIC_OFF passes at once.
        const std::vector<bool> leaving = Reachable(controller, {from}, out);
        for (std::size_t s = 0; s < leaving.size(); ++s)
        {
            if (leaving[s] && Carries(controller.m_States[s], STATIC_OFF))
            {
                return true;
            }
        }
        return false;
    };
    for (int from : shown)
    {
        if (!leadsOff(from))
        {
            problems.push_back(source + ": \"TransitionOut\" from " +
                               controller.m_States[static_cast<std::size_t>(from)].m_sName +
                               " never reaches a state carrying " + STATIC_OFF);
        }
    }
    for (int from : onTheWay)
    {
        // The entry state is skipped here; if it carries STATIC_ON it is in shown and was checked
        // above.
        if (from != entry && !leadsOff(from))
        {
            problems.push_back(source + ": \"TransitionOut\" while entering (" +
                               controller.m_States[static_cast<std::size_t>(from)].m_sName +
                               ") never reaches a state carrying " + STATIC_OFF);
        }
    }
}

bool cPageTemplates::BuildLayoutFile(const std::string& relativePath, GameObject& parent,
                                     std::vector<std::string>& problems)
{
    // The result says whether the file could be used. Problems with single elements are appended
    // during the build and still return true.
    std::optional<JsonTree> layout = ReadLayoutFile(relativePath, problems);
    if (!layout)
    {
        return false;
    }
    BuildLayout(*layout, relativePath, parent, problems);
    Json::Free(*layout);
    return true;
}

std::optional<JsonTree> cPageTemplates::ReadLayoutFile(const std::string& relativePath,
                                                       std::vector<std::string>& problems)
{
    std::optional<JsonTree> json = ReadJson(relativePath, problems);
    if (!json)
    {
        return std::nullopt;
    }
    if (!json->is_object() || !json->contains("elements"))
    {
        problems.push_back(relativePath + ": needs an \"elements\" array");
        return std::nullopt;
    }
    for (auto it = json->begin(); it != json->end(); ++it)
    {
        if (it.key() != "elements")
        {
            // Reported without refusing the file: the tree is returned with the unknown key in it,
            // and BuildLayout reads "elements" alone.
            problems.push_back(relativePath + ": unknown key \"" + it.key() + "\"");
        }
    }
    return json;
}

void cPageTemplates::BuildLayout(const JsonTree& layout, const std::string& relativePath, GameObject& parent,
                                 std::vector<std::string>& problems)
{
    // Checked again because a caller may pass a tree that did not come from ReadLayoutFile. On a
    // const tree, operator[] with a missing key is undefined behaviour.
    if (!layout.is_object() || !layout.contains("elements"))
    {
        problems.push_back(relativePath + ": needs an \"elements\" array");
        return;
    }
    cUILayout::BuildChildren(parent, layout["elements"], relativePath, problems);
}

void cPageTemplates::Validate(const std::string& relativePath, std::vector<std::string>& problems)
{
    cPage::RegisterStateBehaviours();
    // This overload checks elements at load, so their problems are in the list before the
    // controllers are looked at.
    const std::vector<cUIManager::sPageResource> order = LoadDrawOrder(relativePath, problems);

    // Every controller a page uses must run the page transitions.
    std::set<const AnimatorController*> checked;
    for (const auto& entry : order)
    {
        // The load has already listed why this entry has no template.
        if (entry.m_Template == nullptr)
        {
            continue;
        }
        // The controller is held inside the template's build function, so a copy is built to get
        // at it. That build logs nothing, as templates made with AT_LOAD carry no report.
        std::unique_ptr<GameObject> copy = entry.m_Template->InstantiateDetached();
        const cPage* page = copy->GetComponent<cPage>();
        if (page == nullptr || page->m_AnimatorController == nullptr)
        {
            continue;
        }
        // Pages naming the same file share one controller object, so it is checked once and named
        // after the first page in draw order. The raw pointers stay valid because order keeps the
        // templates alive.
        if (checked.insert(page->m_AnimatorController.get()).second)
        {
            CheckController(*page->m_AnimatorController,
                            relativePath + " (controller of " + cPage::PageName(entry.m_Type) + ")",
                            problems);
        }
    }

    // Every popup that can be shown has its page.
    for (cPopupManager::ePopup popup : cPopupManager::ValidPopups())
    {
        const cPage::ePage page = cPopupManager::GetPageForPopup(popup);
        // A page that is listed but failed to load counts as absent, so its popup adds a problem
        // beside the one from the load.
        const bool present = std::any_of(order.begin(), order.end(),
                                         [page](const auto& entry)
                                         { return entry.m_Type == page && entry.m_Template != nullptr; });
        if (!present)
        {
            problems.push_back(relativePath + ": the popup " + cPopupManager::PopupName(popup) +
                               " needs its page " + cPage::PageName(page));
        }
    }
}

void cPageTemplates::ValidateDataFiles(std::vector<std::string>& problems)
{
    Validate(DRAW_ORDER_FILE, problems);
    // The loading layout is built into a copy that belongs to no scene (it never runs).
    GameObject probe("LoadingCanvas", nullptr);
    // The returned bool is not needed, since a file that cannot be used has added its reason to
    // problems.
    BuildLayoutFile(LOADING_LAYOUT_FILE, probe, problems);
}
