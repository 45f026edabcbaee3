/*
 * Shows the one feature that the level just reached unlocks. SetUpUnlock asks the unlock manager
 * for it, switches on the matching holder, passes the same value to the level-up popup for its
 * closing banner, and hides the whole line when there is nothing to unlock. The popup resets its
 * banner style before setting up its items, so the value written here holds for the coming close.
 */
#include "interface/screens/cLevelUpScreenUnlockItems.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "features/xp/cUnlockingManager.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cLevelUpScreen.h"

void cLevelUpScreenUnlockItems::FindHolders()
{
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_HolderStore, root, "HolderStore");
    FindIfMissing(m_HolderMissions, root, "HolderMissions");
    FindIfMissing(m_HolderUpgrades, root, "HolderUpgrades");
    FindIfMissing(m_HolderSpinner, root, "HolderSpinner");
    FindIfMissing(m_HolderBoost, root, "HolderBoost");
}

void cLevelUpScreenUnlockItems::SetUpUnlock()
{
    FindHolders();
    const int level = SavedLevel();
    // Returns before the banner style is written, so the popup keeps the -1 it set on opening.
    if (level < 0 || level >= LevelCount())
    {
        Holder()->SetActive(false);
        return;
    }
    using eUnlockType = cUnlockingManager::eUnlockType;
    const int unlock = Main::UnlockManager != nullptr ? Main::UnlockManager->NextUnlockForLevelUpScreen()
                                                      : static_cast<int>(eUnlockType::NONE);
    // All five holders are tested against this one value, so at most one is switched on.
    auto is = [unlock](eUnlockType type) { return unlock == static_cast<int>(type); };
    ScreenParts::SetActive(m_HolderStore, is(eUnlockType::SHOP));
    ScreenParts::SetActive(m_HolderMissions, is(eUnlockType::MISSIONS));
    ScreenParts::SetActive(m_HolderUpgrades, is(eUnlockType::LIKESYSTEM_UPGRADES));
    ScreenParts::SetActive(m_HolderBoost, is(eUnlockType::BOOSTS));
    ScreenParts::SetActive(m_HolderSpinner, is(eUnlockType::SPINNER));
    if (Main::LevelUpScreen != nullptr)
    {
        Main::LevelUpScreen->m_UnlockBannerStyleOnClose = unlock;
    }
    Holder()->SetActive(!is(eUnlockType::NONE));
}
