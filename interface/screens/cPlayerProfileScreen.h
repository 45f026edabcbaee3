#pragma once
// The profile page (page PLAYER_PROFILE_SCREEN): the player's level, the three decor-upgrade
// effects in percent, the lifetime coins, merges and likes, and one icon variant per effect.
//
// Rules:
// - The texts follow every coin and like change while the page is shown, and are rewritten with
//   the icons each time the page opens (after the upgrade effects are recalculated).
// - An effect shows its whole percent, the fraction cut off (0.156 shows "15%").
// - Each icon list shows exactly one variant: the one of the number of owned upgrade levels of its
//   category, the last one when more levels are owned than there are variants.
// - The parts are found by name when the page is created: texts "LevelText", "EarningsValue",
//   "TapsValue", "DiscountValue", "TotalEarning", "TotalMerges", "TotalLikes"; the children of
//   "EarningVariants", "TappingVariants" and "DiscountVariants" are the icon variants.

#include "core/utils/IAwake.h"
#include "engine/Component.h"

#include <string>
#include <vector>

class GameObject;
class Text;

class cPlayerProfileScreen : public Component, public IAwake
{
public:
    static constexpr const char* TERM_LEVEL = "UI/Career/Level";

    Text* m_LevelText = nullptr;
    Text* m_EarningsValueText = nullptr;
    Text* m_TapsValueText = nullptr;
    Text* m_DiscountValueText = nullptr;
    Text* m_TotalEarningText = nullptr;
    Text* m_TotalMergesText = nullptr;
    Text* m_TotalLikesText = nullptr;
    std::vector<GameObject*> m_EarningVariants;
    std::vector<GameObject*> m_TappingVariants;
    std::vector<GameObject*> m_DiscountVariants;

    // Rewrites the texts (only while the page is shown).
    void UpdateText();
    // Shows the icon variant of each effect (only while the page is shown).
    void UpdateIconMaterials();

    // "15%" for an effect of 0.15: the whole percent, cut toward zero.
    static std::string PercentText(float effect);
    // The variant to show for a count of owned levels among `variants` (clamped); -1 for none.
    static int VariantIndex(int ownedLevels, std::size_t variants);

    void OnAwake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // The page is made switched off, so it can go without ever being woken (and without OnDestroy).
    ~cPlayerProfileScreen() override;

private:
    void Unsubscribe();
    void FindParts();
    bool IsShown() const;

    bool m_bSubscribed = false;
};
