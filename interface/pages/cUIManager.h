#pragma once
// The page system's manager (Main.UIManager). On its first frame it creates every page of the
// draw-order list under the interface canvas (the object "UI"), in list order, so that later
// entries draw on top; afterwards pages are only shown and hidden, never created or destroyed.
//
// ShowPage and HidePage begin a page's transition and then report its start to the game manager;
// the page reports the end when its animator reaches the end state. Calls may come from inside
// the hooks and event handlers of other transitions: each call finishes its own steps before it
// returns. The manager also keeps the registry of texts that can be set by id (UpdateText).

#include "engine/Component.h"
#include "engine/Math.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cTextUpdater.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class Animator;
class Canvas;
struct Prefab;

class cUIManager : public Component
{
public:
    // One entry of the draw order: the page id and its template (none: the template is missing).
    struct sPageResource
    {
        cPage::ePage m_Type = cPage::ePage::NOT_SET;
        std::shared_ptr<const Prefab> m_Template;
    };

    // The draw-order list, read from this file of the read-only data folder at creation when no list
    // was given in code.
    std::string m_sPageDataFile = "ui/pages.json"; // cPageTemplates::DRAW_ORDER_FILE

    std::unordered_map<cPage::ePage, cPage*> m_Pages;
    std::unordered_map<cTextUpdater::eText, std::vector<cTextUpdater*>> m_TextToUpdate;
    std::vector<cPage*> m_PageList;
    std::vector<sPageResource> m_PageDrawOrder;

    // The interface camera's object ("UICamera"), the interface canvas's object ("UI") and its
    // canvas, whose reference resolution is copied on the first frame.
    GameObject* m_UICamera = nullptr;
    GameObject* m_UIHolder = nullptr;
    Canvas* m_CanvasScaler = nullptr;
    Vec2 m_OriginalReferenceRes;

    // The banner the advert manager reports (the safe-area part of the manager fills these).
    bool m_AdBannerOpen = false;
    bool m_AdBannerTop = false;

    // Shows a registered page, then reports the in-started hook; an unknown id logs an error (once
    // a run for each page) and reports nothing.
    void ShowPage(cPage::ePage page);
    // True when the scene holds the page; otherwise logs the missing page as ShowPage does, so a
    // caller can refuse to move to a screen that has nothing to show.
    bool CanShowPage(cPage::ePage page);
    // Hides a registered page, then reports the out-started hook; an unknown id is ignored.
    void HidePage(cPage::ePage page);
    // True from the show until the end of the out-animation; an unknown id logs an error (false).
    bool IsPageActive(cPage::ePage page);
    // True while any page runs its in- or out-animation.
    bool IsTransitioning() const;
    // Pages whose page object is active.
    int GetActivePageCount() const;
    // How often the page has started showing; 0 for an unknown id.
    int GetPageShownCount(cPage::ePage page) const;
    // Adds a page (called by the page when it is created); a second page with the same id is refused.
    void RegisterPage(cPage::ePage page, cPage* component);
    // Adds a text to the list of its id.
    void RegisterText(cTextUpdater::eText text, cTextUpdater* component);
    // Writes the amount into the registered texts of the id: those whose own object is on, or all
    // with bUpdateInactive.
    void UpdateText(cTextUpdater::eText text, int amount, bool bUpdateInactive = false);
    Animator* TryGetPageAnimator(cPage::ePage page) const;
    cPage* TryGetPage(cPage::ePage page) const;
    // The first object named "UI" that carries a canvas; none when the scene has no such object.
    GameObject* FindUIHolder() const;
    const std::vector<sPageResource>& GetPageDrawOrder() const { return m_PageDrawOrder; }

    // The registered pages whose page object is active, in draw order (bottom first).
    std::vector<cPage*> GetActivePagesInDrawOrder() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreatePages();
    // Logs "[operation] Page X doesn't exist in the scene!" the first time only: screens poll pages
    // every frame.
    void LogMissingPage(const char* operation, cPage::ePage page);

    std::set<std::pair<std::string_view, cPage::ePage>> m_MissingPagesLogged;
    // The pages that began a transition through ShowPage or HidePage (the only way one begins) and
    // may still be in it; IsTransitioning lets go of those that ended, so it reads a list of a
    // page or two instead of every page.
    mutable std::vector<cPage*> m_MaybeTransitioning;
    void NoteTransitionBegun(cPage* page);
};
