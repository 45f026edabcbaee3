/*
 * Writes the "hud" object from the top bar screen and the title screen, mostly as the text their
 * labels hold. The callback writes the top bar's fields itself and lets TitleJson add the title's
 * keys to the same object. If both screens are missing, "hud" is null; if one is missing, its keys
 * are still there with null values.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/xp/cXPManager.h"
#include "interface/pages/cProgressBar.h"
#include "interface/screens/cTitleScreen.h"
#include "interface/screens/cTopBarScreen.h"

#include <cmath>

namespace HeadlessDump
{
namespace
{
using Json = nlohmann::ordered_json;

// A label's text as the HUD shows it; null when the label is missing.
Json TextOf(const Text* text)
{
    return text != nullptr ? Json(text->GetText()) : Json(nullptr);
}

// Rounds to four decimals: 0.123456 becomes 1234.56, then 1235, then 0.1235. Infinity and NaN have
// no JSON form, so they become 0.0.
double Rounded(double value)
{
    return std::isfinite(value) ? std::round(value * 10000.0) / 10000.0 : 0.0;
}

// "progress" is computed by the XP manager and "fill" is what the slider holds, so the two come
// from different objects and need not agree. Each falls back to 0.0 if its source is missing;
// without a bar the whole value is null.
Json XPJson(const cTitleScreen& title)
{
    const cProgressBar* bar = title.m_XPBar;
    if (bar == nullptr)
    {
        return nullptr;
    }
    return {
        {"level", TextOf(bar->m_Text)},
        {"progress", Main::XPManager != nullptr ? Rounded(Main::XPManager->GetCurrentLevelProgress()) : 0.0},
        {"fill", bar->m_Slider != nullptr ? Rounded(bar->m_Slider->Value()) : 0.0}};
}

// Adds its keys to the caller's object instead of returning one. The null branch must write the
// same four keys as the normal path, or the layout of "hud" would depend on whether the title
// exists.
void TitleJson(const cTitleScreen* title, Json& out)
{
    if (title == nullptr)
    {
        out["multiplier"] = nullptr;
        out["bonusTimer"] = nullptr;
        out["xp"] = nullptr;
        out["buttons"] = nullptr;
        return;
    }
    out["multiplier"] = TextOf(title->m_BonusIncomeText);
    // The timer label may hold text while it is hidden, so null is written unless the timer is
    // shown.
    out["bonusTimer"] =
        title->IsBonusIncomeTimerShown() ? TextOf(title->m_BonusIncomeTimerText) : Json(nullptr);
    out["xp"] = XPJson(*title);
    out["buttons"] = {{"shop", title->IsShopUnlockedShown()},
                      {"missions", title->IsMissionsUnlockedShown()},
                      {"spinner", title->IsSpinnerShown()},
                      {"quickBuy", title->IsQuickBuyShown()}};
}

// A missing icon object counts as not shown, so these fields are false and not null.
bool Shown(const GameObject* object)
{
    return object != nullptr && object->ActiveSelf();
}
} // namespace

void RegisterHudSection()
{
    AddSection("hud",
               [](Json& out)
               {
                   const cTitleScreen* title = Main::TitleScreen;
                   const cTopBarScreen* bar = Main::TopBarScreen;
                   // Either screen alone is enough to write the object, which is why each one is
                   // checked again below.
                   if (title == nullptr && bar == nullptr)
                   {
                       out["hud"] = nullptr;
                       return;
                   }
                   Json hud = Json::object();
                   hud["coins"] = bar != nullptr ? TextOf(bar->m_CoinsText) : Json(nullptr);
                   hud["likes"] = bar != nullptr ? TextOf(bar->m_LikesText) : Json(nullptr);
                   hud["gems"] = bar != nullptr ? TextOf(bar->m_GemsText) : Json(nullptr);
                   hud["income"] = bar != nullptr ? TextOf(bar->m_IncomeText) : Json(nullptr);
                   // The place of this call sets the key order: the title's keys come after
                   // "income" and before "icons".
                   TitleJson(title, hud);
                   if (bar != nullptr)
                   {
                       hud["icons"] = {{"vip", Shown(bar->m_VIPCustomerBonusIcon)},
                                       {"platesFull", Shown(bar->m_PlatesFullBonusIcon)}};
                       hud["upgradeCTA"] = bar->m_bCTAActive();
                   }
                   else
                   {
                       hud["icons"] = nullptr;
                       hud["upgradeCTA"] = nullptr;
                   }
                   out["hud"] = std::move(hud);
               });
}
} // namespace HeadlessDump
