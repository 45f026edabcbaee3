/*
 * Looks up terms in a map that is filled from the current language's file on the first lookup.
 * Every lookup goes through Texts, which loads only while the optional map is empty; SetLanguage
 * and Reset empty it, so the next lookup loads again. The state has no lock.
 */
#include "core/utils/cLocalization.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <map>
#include <optional>

namespace
{
struct State
{
    std::string m_sLanguage = "English";
    std::optional<std::map<std::string, std::string, std::less<>>> m_Texts;
};

State& Current()
{
    static State state;
    return state;
}

const std::map<std::string, std::string, std::less<>>& Texts()
{
    State& state = Current();
    if (!state.m_Texts)
    {
        // Created before the read, so a failed load leaves an empty map: the error is logged once
        // and later lookups don't open the file again.
        state.m_Texts.emplace();
        const std::string name = "texts/" + state.m_sLanguage + ".json";
        const std::optional<std::string> text =
            Files::ReadText(Paths::Join(Paths::ReadOnly(), name), 4u << 20);
        nlohmann::json json;
        std::string error;
        if (!text || !Json::Parse(*text, json, error) || !json.is_object())
        {
            Log::Error("Localisation: {} cannot be read {}", name, error);
            return *state.m_Texts;
        }
        for (const auto& [term, value] : json.items())
        {
            if (value.is_string())
            {
                state.m_Texts->emplace(term, value.get<std::string>());
            }
        }
    }
    return *state.m_Texts;
}
} // namespace

std::string_view cLocalization::GetTranslation(std::string_view term)
{
    const auto& texts = Texts();
    auto it = texts.find(term);
    // The view points into the map or at the caller's own term, so it must not be kept past a
    // language change or the term's lifetime.
    return it != texts.end() ? std::string_view(it->second) : term;
}

bool cLocalization::HasTranslation(std::string_view term)
{
    return Texts().count(term) > 0;
}

const std::string& cLocalization::CurrentLanguage()
{
    return Current().m_sLanguage;
}

void cLocalization::SetLanguage(std::string language)
{
    Current().m_sLanguage = std::move(language);
    Current().m_Texts.reset();
}

void cLocalization::Reset()
{
    Current() = State{};
}
