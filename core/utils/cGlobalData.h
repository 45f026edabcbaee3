#pragma once
// Shared number and time formatting, and the preference keys that several parts of the game share.
// The formatting writes into one shared builder of 64 characters and hands back its text, which is
// valid until the next formatting call: read it at once (main thread only, the builder is not
// guarded). The builder forms take any builder instead.

#include "core/utils/cSpeedString.h"
#include "engine/Layers.h"

#include <string>

class GameObject;
class Text;

class cGlobalData
{
public:
    // The layer of the interface (the layer named "UI").
    static inline const int Layer_UI = Layers::NameToLayer("UI");

    // Quality level 0 to 2.
    static constexpr const char* PREF_KEY_QUALITY_LEVEL = "prefs_key_quality_level";
    // Written 0 by the game manager when it is created; nothing reads it.
    static constexpr const char* PREFS_KEY_RUNS_PER_SESSION = "prefs_key_runs_per_session";
    static constexpr const char* PREFS_BOARD_STORE_SCROLL = "prefs_board_store_scroll";
    // Battery saver 0 or 1.
    static constexpr const char* PREF_KEY_BATTERY_SAVER = "prefs_key_battery_saver";

    // The shared builder.
    static inline cSpeedString m_SpeedString{64};

    // Writes the number into the builder (replacing its text) with "," between groups of three digits.
    static void SetFormattedNumber(cSpeedString& builder, int number);
    // The number with "," between groups of three digits, formatted in the shared builder.
    static const std::string& GetFormattedNumber(int number);
    // Formats the number in the shared builder and sets the label's text to it.
    static void SetFormattedNumber(Text& text, int number);

    // Writes the time into the builder (replacing its text): "mm:ss", or "hh:mm:ss" from one hour up
    // or when bIncludeHours is set. Seconds are rounded up to whole seconds; a negative or unknown
    // time shows as 0.
    static void FormatTime(cSpeedString& builder, float seconds, bool bIncludeHours);
    // The time formatted in the shared builder.
    static const std::string& GetFormattedTime(float seconds, bool bIncludeHours);
    // Formats the time in the shared builder and sets the label's text to it.
    static void SetFormattedTime(Text& text, float seconds, bool bIncludeHours);

    // Puts the object and, depth first in child order, every descendant on the layer.
    static void SetLayerRecursively(GameObject* object, int layer);
};
