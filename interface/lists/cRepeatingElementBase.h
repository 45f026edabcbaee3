#pragma once
// A row of a pooled list: the list hands it the index of the element it now shows, and the row
// fills itself from that element (the console's lines, the user-history entries).

#include "engine/Component.h"

class cRepeatingElementBase : public Component
{
public:
    // Fills the row for the list element with that index.
    virtual void Setup(int index) = 0;
};
