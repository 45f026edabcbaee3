#pragma once
// The level-up popup (popup LEVEL_UP, page LEVEL_UP_POPUP_SCREEN; Main.LevelUpScreen): shows the
// level reached, what it gives (coins, merge slots, tables) and the feature it unlocks; when it
// closes it hands that feature to the feature banner.
//
// Rules:
// - The showing work (the items, achievements, the sound, analytics) runs once per showing: a
//   popup hidden by a priority popup and shown again afterwards does not report or play it again,
//   and its close work (the clip, the banner) waits for the real close.
// - The level number first shows the level just left; the page's animation event (ChangeLevel)
//   turns it into the new level's number.
// - m_UnlockBannerStyleOnClose stays set after the close: the main view's unlock routine reads and
//   clears it when the announced feature's badge lands.
// - The parts are found when the page is created: the text "LevelText", the legacy animation of
//   the page object (made here with the clips "LevelUpTextIn" and "LevelUpTextOut" from
//   data/ui/clips/ when the page has none) and every cLevelUpScreenBaseItem below the page.
// - The shown items fill the page's row places from the top, in list order: a level that gives no
//   slots or tables leaves no blank rows between the coins and the unlocked feature.

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "interface/pages/cPage.h"
#include "interface/screens/cPopupShowing.h"

#include <vector>

class LegacyAnimation;
class Text;
class cLevelUpScreenBaseItem;

class cLevelUpScreen : public Component, public IAwake
{
public:
    static constexpr const char* CLIP_IN = "LevelUpTextIn";
    static constexpr const char* CLIP_OUT = "LevelUpTextOut";
    static constexpr const char* CHANGE_LEVEL_EVENT = "ChangeLevel";

    Text* m_CurrentLevelText = nullptr;
    std::vector<cLevelUpScreenBaseItem*> m_UnlockItems;
    LegacyAnimation* m_LevelUpAnim = nullptr;
    // The feature the banner announces when the popup closes (cUnlockingManager::eUnlockType value;
    // -1 for none). Read and cleared by the main view's unlock routine.
    int m_UnlockBannerStyleOnClose = -1;

    // The game manager's hook when the page starts hiding: the closing clip and the banner.
    void OnTransitionOutStarted();
    // Writes the new level's number (the page's animation event).
    void ChangeLevel();
    // True when the page leaving now is the popup's close (not a priority popup's interruption).
    bool IsClosing() const { return m_Showing.IsClosing(); }

    void OnAwake() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void FindParts();
    void MakeAnimation();
    // Moves the shown items into the first row places, in list order.
    void StackShownRows();
    // Handler of cGameManager::OnPageTransitionOutStarted: the same moment as the game manager's
    // hook (the close work runs once however often it is asked for).
    void OnPageLeaving(cPage::ePage page);
    // Handler of cGameManager::OnPageTransitionOutFinished: the end of the showing.
    void OnTransitionOutEnded(cPage::ePage page);

    // The row places of the items as the page lays them out, top first.
    std::vector<Vec2> m_RowPositions;
    cPopupShowing m_Showing{cPopupManager::ePopup::LEVEL_UP};
    bool m_bCloseStarted = false;
    bool m_bSubscribed = false;
};
