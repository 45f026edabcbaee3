/*
 * Reads the frame's keys in Update and turns a back press into one walk over a copy of the
 * listener list, from its end to its front, stopping at the first listener that returns true. The
 * copy keeps the walk valid while listeners change the live list, which is consulted again before
 * each call.
 */
#include "platform/app/cUIBackButtonManager.h"

#include "core/Main.h"
#include "engine/Input.h"
#include "engine/Log.h"

#include <algorithm>

void cUIBackButtonManager::Awake()
{
    Main::BackButtonManager = this;
}

void cUIBackButtonManager::OnDestroy()
{
    // Another manager may have taken the slot since Awake, and its pointer must stay.
    if (Main::BackButtonManager == this)
    {
        Main::BackButtonManager = nullptr;
    }
}

void cUIBackButtonManager::RegisterBackButton(IUIBackButtonListener* listener)
{
    if (listener == nullptr)
    {
        Log::Warning("cUIBackButtonManager: a null back-key listener was not registered");
        return;
    }
    m_ButtonContainers.push_back(listener);
}

void cUIBackButtonManager::DeRegisterBackButton(IUIBackButtonListener* listener)
{
    // From a list of A, B, A this leaves B, A, so A is still asked first.
    const auto it = std::find(m_ButtonContainers.begin(), m_ButtonContainers.end(), listener);
    if (it != m_ButtonContainers.end())
    {
        m_ButtonContainers.erase(it);
    }
}

bool cUIBackButtonManager::IsRegistered(const IUIBackButtonListener* listener) const
{
    // Compares addresses only, so it can be asked about a listener that is already destroyed.
    return std::find(m_ButtonContainers.begin(), m_ButtonContainers.end(), listener) !=
           m_ButtonContainers.end();
}

void cUIBackButtonManager::Update()
{
    const std::vector<Input::eKey>& keys = Input::FrameKeys();
    // One press a frame, as the device reports the key as pressed in this frame or not.
    if (std::find(keys.begin(), keys.end(), Input::eKey::BACK) != keys.end())
    {
        HandleBackButton();
    }
}

void cUIBackButtonManager::HandleBackButton()
{
    m_Offering.assign(m_ButtonContainers.begin(), m_ButtonContainers.end());
    for (auto it = m_Offering.rbegin(); it != m_Offering.rend(); ++it)
    {
        // A listener that an earlier one removed during this press may be gone already.
        if (*it == nullptr || !IsRegistered(*it))
        {
            continue;
        }
        if ((*it)->BackButtonPressed())
        {
            break;
        }
    }
    m_Offering.clear();
    OnBackButtonPressed.Raise();
}
