#pragma once
// An interface element that answers the device's back key through the back-key manager
// (Main.BackButtonManager), which offers each press to its listeners newest first.

class IUIBackButtonListener
{
public:
    virtual ~IUIBackButtonListener() = default;
    // The listener adds itself to the back-key manager.
    virtual void RegisterBackButton() = 0;
    // The listener removes itself.
    virtual void DeregisterBackButton() = 0;
    // Answers one press; true when the press was used.
    virtual bool BackButtonPressed() = 0;
};
