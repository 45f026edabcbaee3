#pragma once
// The merge board (Main.MergeItemsManager). For now only what the core loop needs: on its first
// frame it counts as loaded (there are no saved cakes to restore yet) and hands the time away to the
// resume components; and the balloon boxes that the balloon's gem purchase gives. The board joins
// this class with the shop floor.

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/Component.h"
#include "engine/Log.h"

class cMergeItemsManager : public Component
{
public:
    // Puts the balloon mystery boxes into the arrival queue and shows them (not built yet).
    void GiveBalloonItems() { Log::Info("cMergeItemsManager.GiveBalloonItems (not built yet)"); }

    // True once the board has restored its saved cakes (the autosave waits for it).
    bool m_bLoaded = false;

    void Awake() override { Main::MergeItemsManager = this; }
    void Start() override
    {
        m_bLoaded = true;
        if (Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->RegisterResume();
        }
    }
    void OnDestroy() override
    {
        if (Main::MergeItemsManager == this)
        {
            Main::MergeItemsManager = nullptr;
        }
    }
};
