/*
 * Creates the pages once from the draw-order list, then routes show, hide and query calls to them
 * by page id. Awake publishes the manager and fills the list before Start instantiates the
 * templates, and pages enter m_Pages and m_PageList through RegisterPage as they are created. The
 * map answers lookups by id and the list serves walks over the pages. ShowPage and HidePage start
 * a transition, note the page for IsTransitioning, report to the game manager and then complete a
 * transition that has no animation. Texts are kept apart, in lists by text id that UpdateText
 * writes to.
 */
#include "interface/pages/cUIManager.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "interface/pages/cPageTemplates.h"

#include <algorithm>

void cUIManager::Awake()
{
    Main::UIManager = this;
    cPage::RegisterStateBehaviours();
    m_Pages.reserve(32);
    m_TextToUpdate.reserve(64);
    m_PageList.reserve(32);
    // A list already given in code wins; the file is read only when the list is empty and a file
    // name is set.
    if (m_PageDrawOrder.empty() && !m_sPageDataFile.empty())
    {
        m_PageDrawOrder = cPageTemplates::LoadDrawOrder(m_sPageDataFile);
    }
}

void cUIManager::OnDestroy()
{
    // Cleared only while it still points here, so destroying this manager after another one's
    // Awake leaves the newer pointer in place.
    if (Main::UIManager == this)
    {
        Main::UIManager = nullptr;
    }
}

void cUIManager::Start()
{
    CreatePages();
}

GameObject* cUIManager::FindUIHolder() const
{
    // An object named "UI" counts only with a Canvas. The manager's own scene is asked first, and
    // the world-wide search follows when that yields nothing suitable.
    auto isHolder = [](GameObject* object)
    { return object != nullptr && object->GetComponent<Canvas>() != nullptr; };
    if (Scene* own = GetGameObject()->GetScene())
    {
        if (GameObject* found = own->Find("UI"); isHolder(found))
        {
            return found;
        }
    }
    GameObject* found = World::Get().Find("UI");
    return isHolder(found) ? found : nullptr;
}

void cUIManager::CreatePages()
{
    if (m_UICamera == nullptr)
    {
        if (Scene* own = GetGameObject()->GetScene())
        {
            m_UICamera = own->Find("UICamera", true);
        }
    }
    m_UIHolder = FindUIHolder();
    // Without a holder no template is instantiated, and m_CanvasScaler is left as it was.
    if (m_UIHolder == nullptr)
    {
        Log::Error("Couldn't find UI holder object, make sure that it is present in the scene and has Canvas "
                   "Scaler component assigned");
        return;
    }
    m_CanvasScaler = m_UIHolder->GetComponent<Canvas>();
    m_OriginalReferenceRes = m_CanvasScaler->m_ReferenceResolution;

    std::vector<GameObject*> roots;
    std::unordered_map<cPage::ePage, int> drawPosition;
    roots.reserve(m_PageDrawOrder.size());
    drawPosition.reserve(m_PageDrawOrder.size());
    for (std::size_t i = 0; i < m_PageDrawOrder.size(); ++i)
    {
        const sPageResource& entry = m_PageDrawOrder[i];
        if (entry.m_Template == nullptr)
        {
            Log::Error("UI page prefab not found: {}", cPage::PageName(entry.m_Type));
            continue;
        }
        if (entry.m_Type == cPage::ePage::NOT_SET)
        {
            Log::Error("Page enum on the {} was not set", entry.m_Template->m_sName);
            continue;
        }
        // drawPosition catches an id repeated in this list, while m_Pages also catches a page
        // registered by other means. The test must come before Instantiate, or a refused duplicate
        // would still leave its objects under the canvas.
        if (drawPosition.count(entry.m_Type) != 0 || m_Pages.count(entry.m_Type) != 0)
        {
            Log::Error("Page {} is listed twice in the draw order; the first entry keeps it",
                       cPage::PageName(entry.m_Type));
            continue;
        }
        // The page's own creation runs inside the instantiation.
        GameObject* root = entry.m_Template->Instantiate(m_UIHolder);
        if (root == nullptr)
        {
            continue;
        }
        // The root carries the cPage component and its first child is the page object. Only the
        // child is switched off, so the page starts hidden while its root is left alone.
        if (GameObject* pageObject = root->Child(0))
        {
            pageObject->SetActive(false);
        }
        // Skipped entries leave gaps in the positions, which do no harm because only their order
        // counts: if entry 1 of 0 to 2 has no template, the others keep 0 and 2.
        drawPosition[entry.m_Type] = static_cast<int>(i);
        roots.push_back(root);
    }
    // Later entries draw on top, whatever else the canvas already holds.
    std::vector<std::pair<int, GameObject*>> ordered;
    for (GameObject* root : roots)
    {
        if (const cPage* page = root->GetComponent<cPage>())
        {
            // Looked up by the id the component itself holds, not the entry's. A root whose id is
            // not in the map keeps its sibling place.
            if (auto it = drawPosition.find(page->m_Page); it != drawPosition.end())
            {
                ordered.emplace_back(it->second, root);
            }
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, root] : ordered)
    {
        (void)position;
        // Each move puts a root above all earlier ones, so going through positions 0, 2, 5 in
        // rising order leaves 5 on top.
        root->SetAsLastSibling();
    }
    // The safe area, the banner insets and the tall-screen camera correction are set up here by
    // the safe-area part of the manager.
}

void cUIManager::RegisterPage(cPage::ePage page, cPage* component)
{
    if (component == nullptr)
    {
        return;
    }
    // This check also keeps m_PageList free of repeats, since both containers grow together below.
    if (m_Pages.count(page) != 0)
    {
        Log::Error("Page {} is already registered; the first page keeps the id", cPage::PageName(page));
        return;
    }
    m_Pages.emplace(page, component);
    m_PageList.push_back(component);
}

void cUIManager::ShowPage(cPage::ePage page)
{
    cPage* component = TryGetPage(page);
    if (component == nullptr)
    {
        LogMissingPage("ShowPage", page);
        return;
    }
    component->Show();
    // Noted before the report, so a handler that asks IsTransitioning already sees this page.
    NoteTransitionBegun(component);
    if (cGameManager* game = Main::GameManager)
    {
        game->PageTransitionInStarted(page);
    }
    // A page with nothing to animate ends its transition as soon as its start is reported, unless
    // a handler of that report already moved it on.
    if (!component->HasTransitionAnimation() && component->m_bIsTransitioningIN)
    {
        component->TransitionInComplete();
    }
}

bool cUIManager::CanShowPage(cPage::ePage page)
{
    if (TryGetPage(page) != nullptr)
    {
        return true;
    }
    // Logged under the name "ShowPage", so this check and a later ShowPage share one message for
    // each page.
    LogMissingPage("ShowPage", page);
    return false;
}

void cUIManager::LogMissingPage(const char* operation, cPage::ePage page)
{
    // The insertion succeeds only for a new pair of operation and page. The set stores a view of
    // the operation text, not a copy, so callers must pass text that outlives the manager, such as
    // a literal.
    if (m_MissingPagesLogged.emplace(operation, page).second)
    {
        Log::Error("[{}] Page {} doesn't exist in the scene!", operation, cPage::PageName(page));
    }
}

void cUIManager::HidePage(cPage::ePage page)
{
    cPage* component = TryGetPage(page);
    if (component == nullptr)
    {
        return;
    }
    component->Hide();
    NoteTransitionBegun(component);
    if (cGameManager* game = Main::GameManager)
    {
        game->PageTransitionOutStarted(page);
    }
    // The flag is read after the report, so an out-transition that a handler has already ended is
    // not completed twice.
    if (!component->HasTransitionAnimation() && component->m_bIsTransitioningOUT)
    {
        component->TransitionOutComplete();
    }
}

bool cUIManager::IsPageActive(cPage::ePage page)
{
    cPage* component = TryGetPage(page);
    if (component == nullptr)
    {
        LogMissingPage("IsPageActive", page);
        return false;
    }
    return component->IsPageActive();
}

void cUIManager::NoteTransitionBegun(cPage* page)
{
    // A page hidden while its in-transition still runs is already listed and is not added again.
    if (page->IsInTransition() && std::find(m_MaybeTransitioning.begin(), m_MaybeTransitioning.end(), page) ==
                                      m_MaybeTransitioning.end())
    {
        m_MaybeTransitioning.push_back(page);
    }
}

bool cUIManager::IsTransitioning() const
{
    // Ended pages are dropped during the query, which is why the list is mutable: with two noted
    // and one finished, one remains and the answer is true.
    std::erase_if(m_MaybeTransitioning, [](const cPage* page) { return !page->IsInTransition(); });
    return !m_MaybeTransitioning.empty();
}

int cUIManager::GetActivePageCount() const
{
    return static_cast<int>(std::count_if(m_PageList.begin(), m_PageList.end(),
                                          [](const cPage* page) { return page->IsPageActive(); }));
}

int cUIManager::GetPageShownCount(cPage::ePage page) const
{
    const cPage* component = TryGetPage(page);
    return component != nullptr ? component->GetShownCount() : 0;
}

void cUIManager::RegisterText(cTextUpdater::eText text, cTextUpdater* component)
{
    auto [it, added] = m_TextToUpdate.try_emplace(text);
    // Space is reserved only when the id is new; later texts join the existing list.
    if (added)
    {
        it->second.reserve(4);
    }
    it->second.push_back(component);
}

void cUIManager::UpdateText(cTextUpdater::eText text, int amount, bool bUpdateInactive)
{
    auto it = m_TextToUpdate.find(text);
    if (it == m_TextToUpdate.end())
    {
        return;
    }
    for (cTextUpdater* component : it->second)
    {
        // The text's own switch decides, not its parents': a text on a hidden page is still written.
        if (component != nullptr && (bUpdateInactive || component->GetGameObject()->ActiveSelf()))
        {
            component->SetFormattedNumber(amount);
        }
    }
}

Animator* cUIManager::TryGetPageAnimator(cPage::ePage page) const
{
    const cPage* component = TryGetPage(page);
    return component != nullptr ? component->GetAnimator() : nullptr;
}

cPage* cUIManager::TryGetPage(cPage::ePage page) const
{
    auto it = m_Pages.find(page);
    return it != m_Pages.end() ? it->second : nullptr;
}

std::vector<cPage*> cUIManager::GetActivePagesInDrawOrder() const
{
    std::vector<cPage*> active;
    for (cPage* page : m_PageList)
    {
        if (page->IsPageActive())
        {
            active.push_back(page);
        }
    }
    // m_PageList is in registration order, so the sibling index decides the draw order here.
    // Comparing indices works because the page roots share the canvas object as parent.
    std::stable_sort(active.begin(), active.end(),
                     [](const cPage* a, const cPage* b) {
                         return a->GetGameObject()->GetSiblingIndex() < b->GetGameObject()->GetSiblingIndex();
                     });
    return active;
}
