#pragma once
// The credits page (page CREDITS_SCREEN): the team list as a scrolling list that can only be
// scrolled once the page's entrance is over.
//
// Rules:
// - Each time the page is enabled its scroll view is switched off; it is switched on again when a
//   page finishes its in-transition (in practice the credits page's own entrance).
// - The list is built once, when the page is created, from the credits data (cCreditsSettings):
//   one title line per role, then one line per active staff member; the roles without an active
//   member are left out, and the unassigned members come last under no title.
// - The parts are found by name when the page is created: "CreditsScroll" (the viewport, which
//   gets the scroll view) and "CreditsContent" (the content that moves, where the lines go).

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "interface/pages/cPage.h"
#include "interface/screens/cCreditsSettings.h"

class ScrollRect;

class cCreditsScreen : public Component, public IAwake
{
public:
    ScrollRect* m_ScrollRect = nullptr;
    cCreditsSettings m_Settings;

    // Handler of cGameManager::OnPageTransitionInFinished: lets the list scroll.
    void EnableScroll(cPage::ePage page);

    // Line heights of the built list, in canvas units.
    static constexpr float TITLE_HEIGHT = 110.0f;
    static constexpr float NAME_HEIGHT = 80.0f;
    static constexpr float GAP = 40.0f;

    void OnAwake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void FindParts();
    void BuildList();

    bool m_bSubscribed = false;
};
