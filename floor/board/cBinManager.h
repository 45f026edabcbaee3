#pragma once
// The bin (Main.BinManager): a cake dropped on the bin display leaves the board and refunds a share
// of its tier's starting price (m_fStartingPricePercentage, half by default). The display
// (cBinItem) registers itself on its first frame, so a refund always finds the bin's position.

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

#include <span>

class cBinItem;
class cMergeItem;

class cBinManager : public Component
{
public:
    // How far below the bin (world units) the refund's coin popup shows.
    static constexpr float REFUND_POPUP_DROP = 0.2f;

    cBinItem* m_Bin = nullptr;

    // True when a hit object's parent carries the bin display; the bin shows HOVERING or IDLE.
    bool UpdateHover(std::span<const RaycastResult> hits);
    // Refund, coin popup, statistics, haptic, sound, analytics; the board pools the cake itself.
    void RemoveItem(cMergeItem* cake);
    void RegisterBin(cBinItem* bin) { m_Bin = bin; }
    void DeRegisterBin() { m_Bin = nullptr; }

    void Awake() override;
    void OnDestroy() override;
};
