#pragma once
// The debug menu host. This build has no debug menu content: registering a class does nothing.

#include "engine/Component.h"

#include <typeindex>

class cDebugMenu : public Component
{
public:
    static void AddDebugClass(std::type_index /*type*/, const void* /*object*/, bool /*all*/) {}
};
