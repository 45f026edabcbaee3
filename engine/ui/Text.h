#pragma once
// A label: text drawn through the renderer's font, at a size in canvas units, aligned inside its
// rectangle in nine ways. Line breaks ("\n") start new lines; with wrapping on, lines also break
// between words to fit the rectangle's width. Text that does not fit overflows the rectangle.

#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

class Text : public Graphic
{
public:
    enum class eAlignment
    {
        UPPER_LEFT,
        UPPER_CENTER,
        UPPER_RIGHT,
        MIDDLE_LEFT,
        MIDDLE_CENTER,
        MIDDLE_RIGHT,
        LOWER_LEFT,
        LOWER_CENTER,
        LOWER_RIGHT,
    };

    float m_fFontSize = 48.0f;   // canvas units
    float m_fLineSpacing = 1.0f; // multiple of the font's line height
    eAlignment m_Alignment = eAlignment::MIDDLE_CENTER;
    bool m_bWrap = false;

    Text() { m_bRaycastTarget = false; }

    const std::string& GetText() const { return m_sText; }
    // Replaces the text (keeps the buffer, so a label set every frame does not allocate).
    void SetText(std::string_view text) { m_sText.assign(text.data(), text.size()); }

    void OnDraw(IRenderer& renderer, const DrawArgs& args) override;

    // Calls fn(line) for each line the text takes in a width (no width limit when wrap is false).
    template <class Fn>
    static void ForEachLine(IRenderer& renderer, std::string_view text, float size, float width, bool wrap,
                            Fn&& fn);

private:
    std::string m_sText;
};

template <class Fn>
void Text::ForEachLine(IRenderer& renderer, std::string_view text, float size, float width, bool wrap,
                       Fn&& fn)
{
    while (true)
    {
        const std::size_t breakAt = text.find('\n');
        std::string_view paragraph = text.substr(0, breakAt);
        if (!wrap)
        {
            fn(paragraph);
        }
        else
        {
            // Greedy: take words while the line still fits; a single long word takes a line alone.
            while (true)
            {
                std::size_t end = 0;
                std::size_t fit = 0;
                while (end < paragraph.size())
                {
                    std::size_t next = paragraph.find(' ', end + 1);
                    if (next == std::string_view::npos)
                    {
                        next = paragraph.size();
                    }
                    if (fit != 0 && renderer.MeasureText(paragraph.substr(0, next), size).x > width)
                    {
                        break;
                    }
                    fit = next;
                    end = next;
                }
                fn(paragraph.substr(0, fit));
                if (fit >= paragraph.size())
                {
                    break;
                }
                paragraph.remove_prefix(fit);
                while (!paragraph.empty() && paragraph.front() == ' ')
                {
                    paragraph.remove_prefix(1);
                }
                if (paragraph.empty())
                {
                    break;
                }
            }
        }
        if (breakAt == std::string_view::npos)
        {
            break;
        }
        text.remove_prefix(breakAt + 1);
    }
}
