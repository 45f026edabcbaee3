/*
 * Builds text in a byte buffer of which only the first m_bufferPos bytes count. The appending
 * methods first call Grow, then write at that position and move it on. Each change also marks the
 * cached string stale, and ToString rebuilds it on demand. Replace works through a second scratch
 * buffer, while the IsModified pair remembers values of its own and never touches the held text.
 */
#include "core/utils/cSpeedString.h"

#include "core/utils/NumberFormat.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
// Room asked for before writing a number: the longest int, the longest grouped int, the longest int64.
constexpr int INT_ROOM = 16;
constexpr int GROUPED_INT_ROOM = 21;
constexpr int INT64_ROOM = 24;

// Writes the magnitude's digits from the lowest upward, with `separator` after every third digit when
// more follow (no separator when it is 0), then turns them round in place; returns the count.
int WriteMagnitude(char* out, std::uint64_t magnitude, char separator)
{
    int length = 0;
    int digitsInGroup = 0;
    // Tests at the end so that 0 still writes one digit. 1234567 is written as 765,432,1 and then
    // reversed; 123456 gets no leading separator because the loop ends before one is due.
    do
    {
        if (separator != 0 && digitsInGroup == 3)
        {
            out[length++] = separator;
            digitsInGroup = 0;
        }
        out[length++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
        ++digitsInGroup;
    } while (magnitude != 0);
    std::reverse(out, out + length);
    return length;
}

std::uint64_t Magnitude(std::int64_t value)
{
    // Through unsigned arithmetic, so that the most negative value has a magnitude too.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}
} // namespace

// A negative capacity counts as 0. The buffer's size and m_charsCapacity must stay equal, since
// Grow checks only the latter.
cSpeedString::cSpeedString(int capacity)
    : m_buffer(static_cast<std::size_t>(std::max(capacity, 0))), m_charsCapacity(std::max(capacity, 0))
{
}

const std::string& cSpeedString::ToString() const
{
    if (!m_isStringGenerated)
    {
        // The returned reference is to this one string, so a ToString after a later change
        // overwrites what an earlier caller still refers to.
        m_stringGenerated.assign(m_buffer.data(), static_cast<std::size_t>(m_bufferPos));
        m_isStringGenerated = true;
    }
    return m_stringGenerated;
}

bool cSpeedString::IsModified(int value)
{
    if (value == m_valueControlInt)
    {
        return false;
    }
    m_valueControlInt = value;
    return true;
}

bool cSpeedString::IsModified(std::string_view value)
{
    // The optional tells "nothing given yet" from an empty text, so a first call with "" returns
    // true.
    if (m_valueControl.has_value() && *m_valueControl == value)
    {
        return false;
    }
    if (m_valueControl.has_value())
    {
        m_valueControl->assign(value);
    }
    else
    {
        m_valueControl.emplace(value);
    }
    return true;
}

void cSpeedString::Set(std::string_view text)
{
    // Clear only resets the position and leaves the bytes in place, so text may even be a view of
    // this buffer.
    Clear();
    Append(text);
    // Copied from the buffer, not from text, which may be a view of the cached text itself.
    m_stringGenerated.assign(m_buffer.data(), static_cast<std::size_t>(m_bufferPos));
    m_isStringGenerated = true;
}

cSpeedString& cSpeedString::Clear()
{
    m_bufferPos = 0;
    m_isStringGenerated = false;
    return *this;
}

void cSpeedString::Grow(int needed)
{
    if (m_bufferPos + needed <= m_charsCapacity)
    {
        return;
    }
    // With 8 of 10 bytes used and 16 needed, this takes max(26, 20) = 26. Resizing may move the
    // characters, so pointers into the buffer must be taken again afterwards.
    m_charsCapacity = std::max(m_charsCapacity + needed, 2 * m_charsCapacity);
    m_buffer.resize(static_cast<std::size_t>(m_charsCapacity));
}

cSpeedString& cSpeedString::Append(std::string_view text)
{
    const int length = static_cast<int>(text.size());
    if (length == 0)
    {
        m_isStringGenerated = false;
        return *this;
    }
    // The text may be a view of this builder's own characters, which growing would move.
    const char* begin = m_buffer.data();
    const std::less<const char*> before;
    // std::less orders unrelated pointers reliably, which the built-in < does not promise.
    const bool ownText = !before(text.data(), begin) && before(text.data(), begin + m_charsCapacity);
    const std::size_t ownOffset = ownText ? static_cast<std::size_t>(text.data() - begin) : 0;
    Grow(length);
    const char* source = ownText ? m_buffer.data() + ownOffset : text.data();
    // Source and target can overlap: holding "abcdef", a Set with the view "cdef" moves those
    // bytes down to position 0.
    std::memmove(m_buffer.data() + m_bufferPos, source, text.size());
    m_bufferPos += length;
    m_isStringGenerated = false;
    return *this;
}

cSpeedString& cSpeedString::Append(int value)
{
    // Asks for the full room even for a single digit, because the writes below do not check the
    // buffer's end.
    Grow(INT_ROOM);
    if (value < 0)
    {
        m_buffer[static_cast<std::size_t>(m_bufferPos++)] = '-';
    }
    m_bufferPos += WriteMagnitude(m_buffer.data() + m_bufferPos, Magnitude(value), 0);
    m_isStringGenerated = false;
    return *this;
}

cSpeedString& cSpeedString::Append(int value, char separator)
{
    Grow(GROUPED_INT_ROOM);
    if (value < 0)
    {
        m_buffer[static_cast<std::size_t>(m_bufferPos++)] = '-';
    }
    m_bufferPos += WriteMagnitude(m_buffer.data() + m_bufferPos, Magnitude(value), separator);
    m_isStringGenerated = false;
    return *this;
}

cSpeedString& cSpeedString::AppendInt64(std::int64_t value)
{
    Grow(INT64_ROOM);
    if (value < 0)
    {
        m_buffer[static_cast<std::size_t>(m_bufferPos++)] = '-';
    }
    m_bufferPos += WriteMagnitude(m_buffer.data() + m_bufferPos, Magnitude(value), 0);
    m_isStringGenerated = false;
    return *this;
}

cSpeedString& cSpeedString::AppendDouble(double value)
{
    char text[NumberFormat::BUFFER_SIZE];
    const int length = NumberFormat::RoundTrip(text, value, NumberFormat::DecimalSeparator());
    return Append(std::string_view(text, static_cast<std::size_t>(length)));
}

cSpeedString& cSpeedString::AppendFloat(float value)
{
    char text[NumberFormat::BUFFER_SIZE];
    const int length = NumberFormat::RoundTrip(text, value, NumberFormat::DecimalSeparator());
    return Append(std::string_view(text, static_cast<std::size_t>(length)));
}

cSpeedString& cSpeedString::AppendFixed(double value, int decimals)
{
    char text[NumberFormat::BUFFER_SIZE];
    const int length = NumberFormat::Fixed(text, value, decimals, NumberFormat::DecimalSeparator());
    return Append(std::string_view(text, static_cast<std::size_t>(length)));
}

cSpeedString& cSpeedString::Replace(std::string_view oldText, std::string_view newText)
{
    // An empty old text would match at every position without moving on.
    if (m_bufferPos == 0 || oldText.empty())
    {
        return *this;
    }
    // This view stays valid during the scan because the buffer is not written until the result is
    // complete; oldText and newText may be views of it too.
    const std::string_view held = View();
    m_replacement.clear();
    std::size_t i = 0;
    while (i < held.size())
    {
        if (i + oldText.size() <= held.size() && held.compare(i, oldText.size(), oldText) == 0)
        {
            // Inserted text is not searched again, so replacing "a" by "aa" in "aba" ends as
            // "aabaa". Matches are taken from the left without overlap: "aa" to "b" turns "aaa"
            // into "ba".
            m_replacement.insert(m_replacement.end(), newText.begin(), newText.end());
            i += oldText.size();
        }
        else
        {
            m_replacement.push_back(held[i]);
            ++i;
        }
    }
    const int newLength = static_cast<int>(m_replacement.size());
    if (newLength > m_bufferPos)
    {
        // Grow counts from the current position, so the difference makes room for newLength bytes
        // in total.
        Grow(newLength - m_bufferPos);
    }
    if (newLength > 0)
    {
        std::memcpy(m_buffer.data(), m_replacement.data(), m_replacement.size());
    }
    m_bufferPos = newLength;
    m_replacement.clear();
    m_isStringGenerated = false;
    return *this;
}
