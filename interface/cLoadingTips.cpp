/*
 * Puts one randomly picked, translated tip into the text at Start; without a text it does nothing.
 */
#include "interface/cLoadingTips.h"

#include "core/utils/cLocalization.h"
#include "engine/Random.h"
#include "engine/ui/Text.h"

#include <array>

void cLoadingTips::Start()
{
    if (m_Text == nullptr)
    {
        return;
    }
    constexpr std::array<const char*, 4> tips = {"UI/Loading/Tip1", "UI/Loading/Tip2", "UI/Loading/Tip3",
                                                 "UI/Loading/Tip4"};
    // The bound follows the array's size, so the two cannot drift apart.
    const int pick = Random::Shared().Range(0, static_cast<int>(tips.size()));
    m_Text->SetText(cLocalization::GetTranslation(tips[static_cast<std::size_t>(pick)]));
}
