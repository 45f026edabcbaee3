#pragma once
// The debug menu host and its member markers. This build has no debug menu content: registering a
// class does nothing, and the markers keep none of what they are given (they change nothing about
// the members they mark).

#include "engine/Component.h"

#include <initializer_list>
#include <string_view>
#include <typeindex>

enum class eDebugMenuType
{
    EDITABLE = 0,
    DECREMENT = 1,
    INCREMENT = 2,
    ACTION = 3,
    LABEL = 4,
};

struct DebugMenuBase
{
    DebugMenuBase(std::string_view /*category*/, std::string_view /*name*/) {}
};

struct DebugMenuField : DebugMenuBase
{
    DebugMenuField(std::string_view category, std::string_view name, float /*change*/ = 1.0f)
        : DebugMenuBase(category, name)
    {
    }
    DebugMenuField(std::string_view category, std::string_view name,
                   std::initializer_list<std::string_view> /*options*/)
        : DebugMenuBase(category, name)
    {
    }
    DebugMenuField(std::string_view category, std::string_view name, std::type_index /*enumType*/)
        : DebugMenuBase(category, name)
    {
    }
};

struct DebugMenuProperty : DebugMenuBase
{
    DebugMenuProperty(std::string_view category, std::string_view name, bool /*editable*/ = true)
        : DebugMenuBase(category, name)
    {
    }
};

struct DebugMenuMethod : DebugMenuBase
{
    DebugMenuMethod(std::string_view category, std::string_view name,
                    eDebugMenuType /*type*/ = eDebugMenuType::ACTION,
                    std::initializer_list<float> /*arguments*/ = {})
        : DebugMenuBase(category, name)
    {
    }
};

struct DebugMenuSpacer : DebugMenuBase
{
    DebugMenuSpacer(std::string_view category, std::string_view header) : DebugMenuBase(category, header) {}
};

struct DebugMenuOrder : DebugMenuBase
{
    DebugMenuOrder(std::string_view category, std::string_view name, int /*order*/)
        : DebugMenuBase(category, name)
    {
    }
};

class cDebugMenu : public Component
{
public:
    static void AddDebugClass(std::type_index /*type*/, const void* /*object*/, bool /*all*/) {}
};
