/*
 * Draws a label in two passes over the same line breaking: the first counts the lines to get the
 * block's height, the second draws each line below the last.
 */
#include "engine/ui/Text.h"

void Text::OnDraw(IRenderer& renderer, const DrawArgs& args)
{
    if (m_sText.empty() || args.m_Color.a <= 0.0f)
    {
        return;
    }
    const Rect& rect = args.m_Rect;
    const float size = m_fFontSize * args.m_fPixelScale;
    const float lineHeight = renderer.MeasureText("Ag", size).y * m_fLineSpacing;

    int lines = 0;
    ForEachLine(renderer, m_sText, size, rect.w, m_bWrap, [&lines](std::string_view) { ++lines; });
    const float total = lineHeight * static_cast<float>(lines);

    // eAlignment runs row by row, three columns each: MIDDLE_RIGHT is 5, giving row 1, column 2.
    // Reordering the enum breaks this.
    const int row = static_cast<int>(m_Alignment) / 3;
    const int column = static_cast<int>(m_Alignment) % 3;
    float y = rect.y;
    if (row == 1)
    {
        // A block taller than the rectangle overflows evenly: total 120 in h 100 starts 10 above
        // rect.y.
        y = rect.y + (rect.h - total) * 0.5f;
    }
    else if (row == 2)
    {
        y = rect.y + rect.h - total;
    }
    const Render::eAlign align =
        column == 0 ? Render::eAlign::LEFT : (column == 1 ? Render::eAlign::CENTER : Render::eAlign::RIGHT);
    ForEachLine(renderer, m_sText, size, rect.w, m_bWrap,
                [&](std::string_view line)
                {
                    renderer.Text(line, Rect{rect.x, y, rect.w, lineHeight}, size, args.m_Color, align);
                    y += lineHeight;
                });
}
