#pragma once
// One random tip under the loading bar, chosen on the first frame from the four translated tips.

#include "engine/Component.h"

class Text;

class cLoadingTips : public Component
{
public:
    Text* m_Text = nullptr;

    void Start() override;
};
