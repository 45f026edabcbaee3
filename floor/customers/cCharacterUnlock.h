#pragma once
// Makes a character special: it only comes once a decor upgrade has reached a level. Tuning data
// (data/floor/characters.json); remote data may replace it.

#include "core/Interfaces.h"
#include "engine/Visit.h"
#include "features/upgrades/cUpgradeManager.h"

#include <cstdint>

class cCharacterUnlock : public IRemoteAsset
{
public:
    cUpgradeManager::eUpgradeTypes m_UpgradeType = cUpgradeManager::eUpgradeTypes::NONE;
    std::int32_t m_UpgradeLevel = 0;

    template <class V> void Visit(V& v)
    {
        v("m_UpgradeType", m_UpgradeType);
        v("m_UpgradeLevel", m_UpgradeLevel);
    }
};
