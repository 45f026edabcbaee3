/*
 * Lets one button switch the game to one language, using a fixed table that pairs language codes
 * with the names of their text files. Awake wires the press and hides the button if its texts are
 * absent. A press translates the code to a name for cLocalization, which works with names, while
 * analytics is given the code. The static lookups share the same table.
 */
#include "interface/screens/cChangeLanguageButton.h"

#include "core/utils/cLocalization.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "interface/screens/ScreenParts.h"
#include "services/analytics/cAnalyticsManager.h"

#include <algorithm>

const std::vector<cChangeLanguageButton::sLanguage>& cChangeLanguageButton::KnownLanguages()
{
    static const std::vector<sLanguage> languages = {
        {"en", "English"}, {"fr", "French"},  {"de", "German"},
        {"es", "Spanish"}, {"it", "Italian"}, {"pt", "Portuguese"},
    };
    return languages;
}

std::vector<std::string> cChangeLanguageButton::EnabledLanguageCodes()
{
    std::vector<std::string> codes;
    for (const sLanguage& language : KnownLanguages())
    {
        const std::string file =
            Paths::Join(Paths::ReadOnly(), std::string("texts/") + language.m_sName + ".json");
        if (Files::Exists(file))
        {
            codes.emplace_back(language.m_sCode);
        }
    }
    return codes;
}

std::string cChangeLanguageButton::CurrentLanguageCode()
{
    const std::string& current = cLocalization::CurrentLanguage();
    for (const sLanguage& language : KnownLanguages())
    {
        if (current == language.m_sName)
        {
            return language.m_sCode;
        }
    }
    // An empty code equals no code in the table, so with an unlisted current language every button
    // with a listed code counts as not current.
    return {};
}

std::string cChangeLanguageButton::LanguageName(std::string_view code)
{
    for (const sLanguage& language : KnownLanguages())
    {
        if (code == language.m_sCode)
        {
            return language.m_sName;
        }
    }
    return {};
}

void cChangeLanguageButton::Awake()
{
    GameObject& self = *GetGameObject();
    m_ButtonComponent = self.GetComponentInChildren<Button>(true);
    // The fallback needs an object named "Button" that carries an Image. Without one the component
    // stays null and no press is wired.
    if (m_ButtonComponent == nullptr)
    {
        if (GameObject* image = ScreenParts::FindObject(self, "Button");
            image != nullptr && image->GetComponent<Image>() != nullptr)
        {
            m_ButtonComponent = image->AddComponent<Button>();
        }
    }
    if (m_ButtonComponent != nullptr)
    {
        m_ButtonComponent->m_OnClick.AddListener([this] { ButtonPress(); });
    }
    m_AvailableLanguageCodes = EnabledLanguageCodes();
    if (std::find(m_AvailableLanguageCodes.begin(), m_AvailableLanguageCodes.end(), m_LanguageCode) ==
        m_AvailableLanguageCodes.end())
    {
        self.SetActive(false);
    }
}

bool cChangeLanguageButton::IsCurrentLanguage() const
{
    return m_LanguageCode == CurrentLanguageCode();
}

void cChangeLanguageButton::ButtonPress()
{
    if (IsCurrentLanguage())
    {
        return;
    }
    const std::string name = LanguageName(m_LanguageCode);
    // A code outside the table, such as "xx", stops here, before the language is changed or
    // analytics hears of it.
    if (name.empty())
    {
        Log::Warning("Language {} is not one the game knows", m_LanguageCode);
        return;
    }
    cLocalization::SetLanguage(name);
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->LogSetLanguageChange(m_LanguageCode);
    }
}
