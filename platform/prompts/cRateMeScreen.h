#pragma once
// The rate page's texts (RATE_ME_SCREEN): each time the page opens, the description announces the
// rate-me reward and the box-count label shows its amount.

#include "engine/Component.h"

class Text;

class cRateMeScreen : public Component
{
public:
    static constexpr const char* DESCRIPTION_TERM = "UI/RateMeScreen/RateMe";
    static constexpr const char* BOX_COUNT_TERM = "UI/Spinner/PreMultiplier";

    Text* m_DescriptionText = nullptr;
    Text* m_BoxCountText = nullptr;

    void OnEnable() override;
};
