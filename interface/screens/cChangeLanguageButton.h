#pragma once
// A button of the language page that makes one language current.
//
// Rules:
// - On creation it finds the button below it (inactive ones included; an image named "Button" is
//   made a button when there is none) and listens to its presses; it collects the codes of the
//   enabled languages and hides its object when its own code is not among them.
// - Pressing the button of the current language does nothing and reports nothing; any other press
//   makes its language current and reports the change to analytics when analytics exists.
// - The enabled languages are those of the table below whose texts file ships in the read-only
//   data folder (data/texts/<name>.json); the game ships English.

#include "engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

class Button;

class cChangeLanguageButton : public Component
{
public:
    // A language the game knows: its code and the name of its texts file.
    struct sLanguage
    {
        const char* m_sCode;
        const char* m_sName;
    };

    std::string m_LanguageCode = "en";
    Button* m_ButtonComponent = nullptr;
    std::vector<std::string> m_AvailableLanguageCodes;

    // Makes this button's language current (the button's press).
    void ButtonPress();
    // True when this button's language is the current one.
    bool IsCurrentLanguage() const;

    // The languages the game knows, and those of them whose texts ship.
    static const std::vector<sLanguage>& KnownLanguages();
    static std::vector<std::string> EnabledLanguageCodes();
    // The code of the current language ("en"); empty for a language the table does not know.
    static std::string CurrentLanguageCode();
    // The texts file name of a code ("English"); empty for an unknown code.
    static std::string LanguageName(std::string_view code);

    void Awake() override;
};
