/*
 * Shows a whole number in a text component and shares a static list of labels, which Awake joins,
 * OnDestroy leaves and RefreshAll walks to set them to 0.
 */
#include "core/currency/cCurrencyDisplay.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>

void cCurrencyDisplay::Awake()
{
    m_Text = GetGameObject()->GetComponent<Text>();
    m_AllCurrencyDisplays.push_back(this);
}

void cCurrencyDisplay::OnEnable()
{
    SetValue(0);
}

void cCurrencyDisplay::OnDestroy()
{
    std::erase(m_AllCurrencyDisplays, this);
}

void cCurrencyDisplay::SetValue(std::int32_t value)
{
    // An object without a Text component shows nothing.
    if (m_Text != nullptr)
    {
        m_Text->SetText(fmt::format("{}", value));
    }
}

void cCurrencyDisplay::RefreshAll()
{
    for (cCurrencyDisplay* display : m_AllCurrencyDisplays)
    {
        display->SetValue(0);
    }
}
