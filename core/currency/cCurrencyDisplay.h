#pragma once
// A plain whole-number label, kept in a list of every such label so that all can be reset at once.
// A label leaves the list when it is destroyed, so the list never points at a label that is gone.

#include "engine/Component.h"

#include <cstdint>
#include <vector>

class Text;

class cCurrencyDisplay : public Component
{
public:
    // The object's own text, found when created.
    Text* m_Text = nullptr;
    // Editor data that nothing reads.
    bool m_bUseCurrentRunAmount = false;

    // Every live label, in creation order.
    inline static std::vector<cCurrencyDisplay*> m_AllCurrencyDisplays;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The text becomes the value.
    void SetValue(std::int32_t value);
    // Sets 0 on every label of the list.
    static void RefreshAll();
    std::int32_t GetThisRunCurrencyAmount() const { return 0; }
    std::int32_t GetCurrentCurrencyAmount() const { return 0; }
};
