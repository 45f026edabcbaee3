#pragma once
// Categorised developer log lines: each begins with its category between two "$!$" tags, so that a
// log reader can sort lines by category ("$!$Adverts$!$No fill for InGame").

#include "engine/Log.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

class DebugExtensions
{
public:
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

    // A line with no message is the tag alone.
    static void LogAds() { WriteTag("Adverts"); }
    static void LogQuality() { WriteTag("Quality"); }
    static void LogNotification() { WriteTag("Notification"); }
    static void LogCrossPromo() { WriteTag("CrossPromo"); }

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
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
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
