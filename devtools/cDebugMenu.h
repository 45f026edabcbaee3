#pragma once
// The debug menu host and its member markers. This build has no debug menu content: registering a
// class does nothing, and the markers keep none of what they are given (they change nothing about
// the members they mark). A marker stands beside its member as a constant named after it
// (`static constexpr DebugMenuField m_bForceRateMe_Debug{"Rate Me", "Force rate me"};`), so the
// menu a developer build adds can find what to show.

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
    constexpr DebugMenuBase(std::string_view /*category*/, std::string_view /*name*/) {}
};

struct DebugMenuField : DebugMenuBase
{
    constexpr DebugMenuField(std::string_view category, std::string_view name, float /*change*/ = 1.0f)
        : DebugMenuBase(category, name)
    {
    }
    constexpr DebugMenuField(std::string_view category, std::string_view name,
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
    constexpr DebugMenuProperty(std::string_view category, std::string_view name, bool /*editable*/ = true)
        : DebugMenuBase(category, name)
    {
    }
};

struct DebugMenuMethod : DebugMenuBase
{
    constexpr DebugMenuMethod(std::string_view category, std::string_view name,
                              eDebugMenuType /*type*/ = eDebugMenuType::ACTION,
                              std::initializer_list<float> /*arguments*/ = {})
        : DebugMenuBase(category, name)
    {
    }
};

struct DebugMenuSpacer : DebugMenuBase
{
    constexpr DebugMenuSpacer(std::string_view category, std::string_view header)
        : DebugMenuBase(category, header)
    {
    }
};

struct DebugMenuOrder : DebugMenuBase
{
    constexpr DebugMenuOrder(std::string_view category, std::string_view name, int /*order*/)
        : DebugMenuBase(category, name)
    {
    }
};

class cDebugMenu : public Component
{
public:
    static void AddDebugClass(std::type_index /*type*/, const void* /*object*/, bool /*all*/) {}
};
