#pragma once
// Categorised developer log lines: each begins with its category between two "$!$" tags, so that a
// log reader can sort lines by category ("$!$Adverts$!$No fill for InGame").

#include "engine/Log.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

class DebugExtensions
{
public:
    // Each category has three forms: a message of any printable type, no message, and a null
    // message (nullptr or a null text pointer). The last two write the tag alone.
    template <class T> static void LogAds(const T& message) { Write("Adverts", message); }
    template <class T> static void LogPhysics(const T& message) { Write("Physics", message); }
    template <class T> static void LogAI(const T& message) { Write("AI", message); }
    template <class T> static void LogSpam(const T& message) { Write("Spam", message); }
    template <class T> static void LogThemes(const T& message) { Write("Themes", message); }
    template <class T> static void LogQuality(const T& message) { Write("Quality", message); }
    template <class T> static void LogCrossPromo(const T& message) { Write("CrossPromo", message); }
    template <class T> static void LogNotification(const T& message) { Write("Notification", message); }
    template <class T> static void LogVIPPass(const T& message) { Write("VipPass", message); }
    template <class T> static void LogAchievement(const T& message) { Write("Achievements", message); }
    template <class T> static void LogCTA(const T& message) { Write("CTA", message); }

    static void LogAds() { WriteTag("Adverts"); }
    static void LogPhysics() { WriteTag("Physics"); }
    static void LogAI() { WriteTag("AI"); }
    static void LogSpam() { WriteTag("Spam"); }
    static void LogThemes() { WriteTag("Themes"); }
    static void LogQuality() { WriteTag("Quality"); }
    static void LogCrossPromo() { WriteTag("CrossPromo"); }
    static void LogNotification() { WriteTag("Notification"); }
    static void LogVIPPass() { WriteTag("VipPass"); }
    static void LogAchievement() { WriteTag("Achievements"); }
    static void LogCTA() { WriteTag("CTA"); }

    static void ShowEditorNotification(std::string_view /*text*/) {}

    // Builds the category line for a message.
    static std::string Line(std::string_view category, std::string_view message)
    {
        std::string line;
        line.reserve(category.size() + message.size() + 6);
        line += "$!$";
        line += category;
        line += "$!$";
        line += message;
        return line;
    }

private:
    template <class T> static void Write(std::string_view category, const T& message)
    {
        if constexpr (std::is_null_pointer_v<T>)
        {
            WriteTag(category);
        }
        else if constexpr (std::is_pointer_v<T>)
        {
            // A text pointer may be null: a null message adds nothing (string_view would read it).
            if (message == nullptr)
            {
                WriteTag(category);
            }
            else if constexpr (std::is_convertible_v<T, std::string_view>)
            {
                Log::Info(Line(category, std::string_view(message)));
            }
            else
            {
                Log::Info(Line(category, fmt::format("{}", fmt::ptr(message))));
            }
        }
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        {
            Log::Info(Line(category, std::string_view(message)));
        }
        else
        {
            Log::Info(Line(category, fmt::format("{}", message)));
        }
    }
    static void WriteTag(std::string_view category) { Log::Info(Line(category, {})); }
};
