/*
 * Reads typed values out of pugixml trees, with a default for whatever is missing or does not
 * parse. The XPath getters go through MatchText, which has Select run the query and turns the
 * match into plain text; the parser for the wanted type then trims and checks that text. The
 * attribute getters look the name up on the node itself and share the number parsers. Nothing is
 * kept between calls, so the document passed in is the only state.
 */
#include "engine/Xml.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace Xml
{
namespace
{
// The result is a view into the caller's characters, so it is good only while they live.
std::string_view Trim(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
    {
        return {};
    }
    // Cannot be npos here, as a non-space character was found above. For "  42 " first is 2 and
    // last is 3, giving a length of 2.
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// A leading "+" is allowed as in "-"; from_chars takes only the latter.
std::string_view WithoutPlus(std::string_view text)
{
    // A sign after the "+" keeps the text as it is, so that "+-5" is refused by from_chars instead
    // of being read as -5. A lone "+" stays too and fails the same way.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
    {
        text.remove_prefix(1);
    }
    return text;
}

pugi::xpath_node Select(const pugi::xml_node& base, std::string_view xpath)
{
    if (!base)
    {
        return {};
    }
    try
    {
        // pugixml wants a terminated string and a view need not be one, hence the copy.
        const pugi::xpath_query query(std::string(xpath).c_str());
        // An expression such as "count(item)" is valid but yields a number, and evaluate_node
        // needs a node set.
        if (!query || query.return_type() != pugi::xpath_type_node_set)
        {
            return {};
        }
        return query.evaluate_node(base);
    }
    catch (const std::exception&)
    {
        // Invalid XPath, or no memory for a hostile expression.
        return {};
    }
}

// Collects what pugixml prints. One print may call write several times, so each piece is appended.
struct StringWriter : pugi::xml_writer
{
    std::string m_sText;
    void write(const void* data, std::size_t size) override
    {
        m_sText.append(static_cast<const char*>(data), size);
    }
};

// The text a match stands for: an attribute's value or a node's inner text; none for no match.
bool MatchText(const pugi::xml_node& base, std::string_view xpath, std::string& out)
{
    // A match with empty text still counts as a match: out becomes "" and the result is true.
    const pugi::xpath_node match = Select(base, xpath);
    if (match.attribute())
    {
        out = match.attribute().value();
        return true;
    }
    if (match.node())
    {
        out = InnerText(match.node());
        return true;
    }
    return false;
}
} // namespace

bool Parse(std::string_view text, pugi::xml_document& out, std::string& error, std::size_t maxBytes)
{
    // Checked before parsing, so an oversize text costs no tree; exactly maxBytes still passes.
    if (text.size() > maxBytes)
    {
        error = "text of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
                std::to_string(maxBytes);
        return false;
    }
    // load_buffer works on its own copy, so text may go away afterwards. parse_default drops
    // comments, processing instructions and white space standing alone between tags, so ToText
    // cannot give them back.
    const pugi::xml_parse_result result =
        out.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result)
    {
        error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        // pugixml keeps the nodes built before the error; the reset stops a caller from using half
        // a document.
        out.reset();
        return false;
    }
    return true;
}

std::string ToText(const pugi::xml_node& node)
{
    StringWriter writer;
    node.print(writer, "", pugi::format_raw);
    // A member is not moved implicitly on return; without std::move the whole text would be
    // copied.
    return std::move(writer.m_sText);
}

pugi::xml_node SelectNode(const pugi::xml_node& base, std::string_view xpath)
{
    const pugi::xpath_node match = Select(base, xpath);
    // For an attribute match node() is empty and parent() is the element that holds it.
    return match.attribute() ? match.parent() : match.node();
}

std::string InnerText(const pugi::xml_node& node)
{
    if (!node)
    {
        return {};
    }
    // A text node, as selected by "title/text()", has no children to walk; its own value is the
    // answer.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
    {
        return node.value();
    }
    // Walked without recursion: documents come from outside and may nest deeply.
    std::string text;
    // Goes down first, then sideways, then up: "<a>x<b>y</b>z</a>" read from a gives "xyz".
    pugi::xml_node current = node.first_child();
    while (current && current != node)
    {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata)
        {
            text += current.value();
        }
        if (current.first_child())
        {
            current = current.first_child();
            continue;
        }
        // Climbs to the nearest ancestor with a following sibling, but stops at node so that the
        // walk does not leak into node's own siblings.
        while (current != node && !current.next_sibling())
        {
            current = current.parent();
        }
        if (current != node)
        {
            current = current.next_sibling();
        }
    }
    return text;
}

std::string GetString(const pugi::xml_node& base, std::string_view xpath, std::string_view defaultValue)
{
    std::string text;
    return MatchText(base, xpath, text) ? text : std::string(defaultValue);
}

std::int32_t GetInt(const pugi::xml_node& base, std::string_view xpath, std::int32_t defaultValue)
{
    std::string text;
    std::int32_t value = defaultValue;
    // The parser runs only after a match. "7.5" matches but does not parse, so it gives the
    // default.
    return MatchText(base, xpath, text) && ParseInt(text, value) ? value : defaultValue;
}

float GetFloat(const pugi::xml_node& base, std::string_view xpath, float defaultValue)
{
    std::string text;
    float value = defaultValue;
    return MatchText(base, xpath, text) && ParseFloat(text, value) ? value : defaultValue;
}

bool GetBool(const pugi::xml_node& base, std::string_view xpath, bool defaultValue)
{
    std::string text;
    bool value = defaultValue;
    return MatchText(base, xpath, text) && ParseBool(text, value) ? value : defaultValue;
}

std::string GetAttributeString(const pugi::xml_node& node, std::string_view name,
                               std::string_view defaultValue)
{
    // The name is taken literally, not as an XPath. An empty node yields an empty attribute and so
    // the default.
    const pugi::xml_attribute attribute = node.attribute(std::string(name).c_str());
    return attribute ? std::string(attribute.value()) : std::string(defaultValue);
}

std::int32_t GetAttributeInt(const pugi::xml_node& node, std::string_view name, std::int32_t defaultValue)
{
    const pugi::xml_attribute attribute = node.attribute(std::string(name).c_str());
    std::int32_t value = defaultValue;
    // An attribute present but empty fails to parse and gives the default, whereas
    // GetAttributeString returns its "".
    return attribute && ParseInt(attribute.value(), value) ? value : defaultValue;
}

float GetAttributeFloat(const pugi::xml_node& node, std::string_view name, float defaultValue)
{
    const pugi::xml_attribute attribute = node.attribute(std::string(name).c_str());
    float value = defaultValue;
    return attribute && ParseFloat(attribute.value(), value) ? value : defaultValue;
}

bool ParseInt(std::string_view text, std::int32_t& out)
{
    text = WithoutPlus(Trim(text));
    std::int32_t value = 0;
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // text: "12px" reads 12 but stops at "p" and is refused. "2147483648" is refused through the
    // range error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
    {
        return false;
    }
    out = value;
    return true;
}

bool ParseFloat(std::string_view text, float& out)
{
    text = WithoutPlus(Trim(text));
    float value = 0.0f;
    // Takes both "0.5" and "5e-1". It also accepts "inf" and "nan", which is why isfinite is
    // tested below.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    {
        return false;
    }
    out = value;
    return true;
}

bool ParseBool(std::string_view text, bool& out)
{
    text = Trim(text);
    // Only text is lowered, so word must be given in lower case. Equal lengths are checked first,
    // which keeps text[i] in range.
    const auto equals = [text](std::string_view word)
    {
        if (text.size() != word.size())
        {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i)
        {
            const char c = text[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i])
            {
                return false;
            }
        }
        return true;
    };
    if (equals("true"))
    {
        out = true;
        return true;
    }
    if (equals("false"))
    {
        out = false;
        return true;
    }
    return false;
}
} // namespace Xml
