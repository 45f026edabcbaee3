#pragma once
// The back-key manager (Main.BackButtonManager): turns the device's back key into interface actions.
// Interface elements that answer the key register as listeners (the button component does while its
// back-key switch is on). Each frame with a back-key press, the press is offered to the listeners
// newest first until one takes it; then OnBackButtonPressed is raised, whether or not one took it
// (the game manager leaves the app from the title screen on it).
//
// Rules:
// - only one listener acts per press, and a listener registered later wins over earlier ones;
// - a listener may register or deregister (itself or others) while a press is offered: one removed
//   is not offered the press any more, one added is offered the next press;
// - listeners are plain pointers: a listener deregisters before it goes.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "platform/app/IUIBackButtonListener.h"

#include <vector>

class cUIBackButtonManager : public Component
{
public:
    // Registration order, the newest last; a listener registered twice appears twice.
    std::vector<IUIBackButtonListener*> m_ButtonContainers;

    // Raised once for every back-key press, after the listeners were offered it.
    static inline cEvent<> OnBackButtonPressed;

    // Appends the listener (null is refused).
    void RegisterBackButton(IUIBackButtonListener* listener);
    // Removes its first occurrence; nothing when absent.
    void DeRegisterBackButton(IUIBackButtonListener* listener);

    // Offers one press to the listeners, newest first, then raises OnBackButtonPressed. Update calls
    // it for a frame with a back-key press.
    void HandleBackButton();

    // Forgets every handler of OnBackButtonPressed (tests, a restart in the same process).
    static void ResetEvents() { OnBackButtonPressed.Clear(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsRegistered(const IUIBackButtonListener* listener) const;

    // The listeners as they were when a press began; reused so that a press allocates nothing.
    std::vector<IUIBackButtonListener*> m_Offering;
};
