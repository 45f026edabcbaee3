/*
 * Connects an interface button, by click or back key, to the command table. Awake binds the click
 * to ButtonPressed, which leaves all the work to cButtonCommands::Run. Enabling and disabling the
 * object adds it to and removes it from the back-key manager. The name functions read the same
 * table in both directions.
 */
#include "interface/pages/cButton.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "interface/pages/cButtonCommands.h"
#include "interface/pages/cUIManager.h"
#include "platform/app/cUIBackButtonManager.h"

std::string cButton::ButtonName(eButton button)
{
    const cButtonCommands::sEntry* entry = cButtonCommands::Find(button);
    if (entry != nullptr && !entry->m_bReserved)
    {
        return entry->m_sName;
    }
    return std::to_string(static_cast<std::int32_t>(button));
}

std::optional<cButton::eButton> cButton::ParseButton(std::string_view name)
{
    // The loop reads name[0], which an empty view does not have.
    if (name.empty())
    {
        return std::nullopt;
    }
    for (const cButtonCommands::sEntry& entry : cButtonCommands::Table())
    {
        // The first letters are compared first: most rows differ there, and the whole name of a row
        // is measured only when they agree.
        if (!entry.m_bReserved && entry.m_sName[0] == name[0] && name == entry.m_sName)
        {
            return entry.m_Button;
        }
    }
    return std::nullopt;
}

void cButton::Awake()
{
    m_ButtonComponent = GetGameObject()->GetComponent<Button>();
    if (m_ButtonComponent != nullptr)
    {
        m_ButtonComponent->m_OnClick.AddListener([this]
                                                 { ButtonPressed(); }); // both live as long as the object
    }
}

void cButton::OnEnable()
{
    RegisterBackButton();
}

void cButton::OnDisable()
{
    DeregisterBackButton();
}

void cButton::ButtonPressed()
{
    cButtonCommands::Run(*this);
}

void cButton::RegisterBackButton()
{
    if (m_RespondToBackButton && Main::BackButtonManager != nullptr)
    {
        Main::BackButtonManager->RegisterBackButton(this);
    }
}

void cButton::DeregisterBackButton()
{
    // Tests the same flag as the registration, so the flag must not change while the button is
    // enabled: cleared in between, it would leave the button registered.
    if (m_RespondToBackButton && Main::BackButtonManager != nullptr)
    {
        Main::BackButtonManager->DeRegisterBackButton(this);
    }
}

bool cButton::BackButtonPressed()
{
    if (!m_RespondToBackButton || !GetGameObject()->ActiveInHierarchy())
    {
        return false;
    }
    // Without a Button component the back key is refused too.
    if (m_ButtonComponent == nullptr || !m_ButtonComponent->IsInteractable())
    {
        return false;
    }
    if (Main::UIManager != nullptr && Main::UIManager->IsTransitioning())
    {
        return false; // the back-key manager offers the key to the next listener
    }
    ButtonPressed();
    // The key counts as taken even when Run drops the press during a game state change.
    return true;
}
