/*
 * Gathers the player's level, upgrade effects and lifetime totals from the upgrade manager, the
 * currency manager and the save data, and writes them to the page. OnAwake looks up the widgets
 * and hooks UpdateText to the coin and like events. OnEnable then refreshes the effects before it
 * writes texts and icons, while a later currency event rewrites the texts alone. A source that is
 * missing leaves its texts untouched, except that effects then read as zero.
 */
#include "interface/screens/cPlayerProfileScreen.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "features/upgrades/cUpgradeManager.h"
#include "interface/screens/ScreenParts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using eCurrencies = cCurrencyManager::eCurrencies;
using eCategory = cUpgradeManager::eUpgradeCategory;

// Lists the direct children of the named holder in child order. That order matters: a child's
// position is the number of owned levels it stands for. A missing holder gives an empty list,
// which ShowVariant skips.
std::vector<GameObject*> ChildrenOf(const GameObject& root, std::string_view name)
{
    std::vector<GameObject*> variants;
    if (GameObject* holder = ScreenParts::FindObject(root, name))
    {
        for (const auto& child : holder->Children())
        {
            variants.push_back(child.get());
        }
    }
    return variants;
}

float Effect(eCategory category)
{
    return Main::UpgradeManager != nullptr ? Main::UpgradeManager->GetCategoryEffect(category) : 0.0f;
}

// Switches every variant on or off in one pass, so whatever was on before needs no tracking. With
// 3 variants and 5 owned levels the index is clamped to 2 and only the third stays on. Without an
// upgrade manager the count is 0 and the first one shows.
void ShowVariant(const std::vector<GameObject*>& variants, eCategory category)
{
    if (variants.empty())
    {
        return;
    }
    const int owned =
        Main::UpgradeManager != nullptr ? Main::UpgradeManager->GetCategoryEffectCount(category) : 0;
    const int shown = cPlayerProfileScreen::VariantIndex(owned, variants.size());
    for (std::size_t i = 0; i < variants.size(); ++i)
    {
        ScreenParts::SetActive(variants[i], static_cast<int>(i) == shown);
    }
}
} // namespace

std::string cPlayerProfileScreen::PercentText(float effect)
{
    const double percent = std::trunc(static_cast<double>(effect) * 100.0);
    // NaN would pass through the clamp below, and converting it to int is undefined, so NaN and
    // infinity both end here.
    if (!std::isfinite(percent))
    {
        return "0%";
    }
    // Limited while still a double, because converting a value outside the int range is undefined.
    const double limited = std::clamp(percent, static_cast<double>(std::numeric_limits<int>::min()),
                                      static_cast<double>(std::numeric_limits<int>::max()));
    return std::to_string(static_cast<int>(limited)) + "%";
}

int cPlayerProfileScreen::VariantIndex(int ownedLevels, std::size_t variants)
{
    // With no variants the upper bound below would be -1, under the lower bound 0, which
    // std::clamp does not allow.
    if (variants == 0)
    {
        return -1;
    }
    // With 4 variants, 0 owned levels give index 0, 3 give 3, and 7 give 3 again; a negative count
    // gives 0.
    return std::clamp(ownedLevels, 0, static_cast<int>(variants) - 1);
}

void cPlayerProfileScreen::OnAwake()
{
    FindParts();
    if (!m_bSubscribed)
    {
        cEventManager::OnCurrencyTypeChanged[static_cast<int>(eCurrencies::COINS)].Add(
            this, &cPlayerProfileScreen::UpdateText);
        cEventManager::OnCurrencyTypeChanged[static_cast<int>(eCurrencies::LIKES)].Add(
            this, &cPlayerProfileScreen::UpdateText);
        m_bSubscribed = true;
    }
}

void cPlayerProfileScreen::OnDestroy()
{
    Unsubscribe();
}

cPlayerProfileScreen::~cPlayerProfileScreen()
{
    Unsubscribe();
}

// Reached from both OnDestroy and the destructor; the flag makes the second call return at once.
// The events hold a pointer to this object, so the handlers must be gone before it is.
void cPlayerProfileScreen::Unsubscribe()
{
    if (!m_bSubscribed)
    {
        return;
    }
    for (eCurrencies currency : {eCurrencies::COINS, eCurrencies::LIKES})
    {
        cEventManager::OnCurrencyTypeChanged[static_cast<int>(currency)].Remove(
            this, &cPlayerProfileScreen::UpdateText);
    }
    m_bSubscribed = false;
}

void cPlayerProfileScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_LevelText, root, "LevelText");
    FindIfMissing(m_EarningsValueText, root, "EarningsValue");
    FindIfMissing(m_TapsValueText, root, "TapsValue");
    FindIfMissing(m_DiscountValueText, root, "DiscountValue");
    FindIfMissing(m_TotalEarningText, root, "TotalEarning");
    FindIfMissing(m_TotalMergesText, root, "TotalMerges");
    FindIfMissing(m_TotalLikesText, root, "TotalLikes");
    if (m_EarningVariants.empty())
    {
        m_EarningVariants = ChildrenOf(root, "EarningVariants");
    }
    if (m_TappingVariants.empty())
    {
        m_TappingVariants = ChildrenOf(root, "TappingVariants");
    }
    if (m_DiscountVariants.empty())
    {
        m_DiscountVariants = ChildrenOf(root, "DiscountVariants");
    }
}

void cPlayerProfileScreen::OnEnable()
{
    if (Main::UpgradeManager != nullptr)
    {
        // Must come before the two updates below, which read the effects and level counts from the
        // manager.
        Main::UpgradeManager->Refresh();
    }
    UpdateText();
    UpdateIconMaterials();
}

bool cPlayerProfileScreen::IsShown() const
{
    return IsActiveAndEnabled();
}

void cPlayerProfileScreen::UpdateText()
{
    if (!IsShown())
    {
        return;
    }
    if (const cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        // The saved level counts from zero: a stored 0 is shown as level 1.
        ScreenParts::SetText(m_LevelText,
                             ScreenParts::FormatTerm(TERM_LEVEL, std::to_string(player->m_Level + 1)));
    }
    ScreenParts::SetText(m_DiscountValueText, PercentText(Effect(eCategory::COST_REDUCTION)));
    ScreenParts::SetText(m_TapsValueText, PercentText(Effect(eCategory::TAPPING)));
    ScreenParts::SetText(m_EarningsValueText, PercentText(Effect(eCategory::EARNINGS)));
    if (const cCurrencyManager* currencies = Main::CurrencyManager)
    {
        ScreenParts::SetText(m_TotalEarningText, currencies->GetTotalCurrencyText(eCurrencies::COINS));
        ScreenParts::SetText(m_TotalLikesText, currencies->GetTotalCurrencyText(eCurrencies::LIKES));
    }
    if (const cSaveDataStats* stats = Main::SaveDataStats())
    {
        ScreenParts::SetText(m_TotalMergesText,
                             std::to_string(stats->GetStatAsInt(cSaveDataStats::eStats::MERGED_ITEM,
                                                                cSaveDataStats::eStatType::SAVE_STAT)));
    }
}

void cPlayerProfileScreen::UpdateIconMaterials()
{
    if (!IsShown())
    {
        return;
    }
    ShowVariant(m_EarningVariants, eCategory::EARNINGS);
    ShowVariant(m_TappingVariants, eCategory::TAPPING);
    ShowVariant(m_DiscountVariants, eCategory::COST_REDUCTION);
}
