#pragma once
// A reward line of the level-up popup: the coins of the level, or the merge-board slots or tables
// it opens beyond the previous level's ("+2").

#include "interface/screens/cLevelUpScreenBaseItem.h"

#include <cstdint>

class Text;

class cLevelUpScreenRewardItem : public cLevelUpScreenBaseItem
{
public:
    enum class eUnlockType : std::int32_t
    {
        COINS = 0,
        PLATES = 1, // merge-board slots
        BOOTHS = 2, // tables
    };

    eUnlockType m_UnlockType = eUnlockType::COINS;
    // The "+..." text; found among the holder's children when not set.
    Text* m_RewardText = nullptr;

    void SetUpUnlock() override;

private:
    void Show(bool shown);
    void SetText(const std::string& text);
};
