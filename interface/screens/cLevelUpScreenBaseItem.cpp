/*
 * Gives the popup's items what they share: the object to show or hide, the saved level, and the XP
 * table's size to check that level against.
 */
#include "interface/screens/cLevelUpScreenBaseItem.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "features/xp/cXPManager.h"

void cLevelUpScreenBaseItem::Disable()
{
    Holder()->SetActive(false);
}

GameObject* cLevelUpScreenBaseItem::Holder()
{
    return m_Holder != nullptr ? m_Holder : GetGameObject();
}

int cLevelUpScreenBaseItem::SavedLevel()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    // The -1 fails the items' level check, so they hide.
    return player != nullptr ? player->m_Level : -1;
}

int cLevelUpScreenBaseItem::LevelCount()
{
    return Main::XPManager != nullptr ? static_cast<int>(Main::XPManager->m_XPData.m_Levels.size()) : 0;
}
