#pragma once
// Keeps its object alive across scene changes: when created it moves the object's root into the
// scene that no load or unload removes (the loading scene goes once the game scene is active).

#include "engine/Component.h"

class cDontDestroyOnLoad : public Component
{
public:
    void Awake() override;
};
