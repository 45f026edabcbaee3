#pragma once
// XML documents (pugixml) for remotely tuned data: parse a text, select nodes by XPath, read values
// with defaults. Nothing here throws: bad text gives a false parse with a reason, a bad XPath or a
// missing node gives the empty node or the caller's default.
//
// Values are read from a node's inner text (all the text below it, as written) or from an
// attribute's value, and parsed in one fixed format whatever the device's region: surrounding white
// space is ignored, whole numbers are 32-bit decimal integers ("1.5" is not one), decimals use "."
// and must be finite, booleans are "true" or "false" in any letter case ("1" is neither).
// Documents are parsed without fetching or expanding anything outside the text (no DTD entities).

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Xml
{
// Texts larger than this are refused by Parse unless the caller gives another limit.
inline constexpr std::size_t MAX_TEXT_BYTES = 16u << 20;

// Parses a document; false with a reason (and an offset) for bad XML or oversize text.
bool Parse(std::string_view text, pugi::xml_document& out, std::string& error,
           std::size_t maxBytes = MAX_TEXT_BYTES);
// The document or node as text (for keeping a copy on disk).
std::string ToText(const pugi::xml_node& node);

// The first node (in document order) that the XPath selects from base; the empty node when none
// does, the XPath is invalid or base is empty. An XPath selecting an attribute gives its element.
pugi::xml_node SelectNode(const pugi::xml_node& base, std::string_view xpath);
// All the text below a node, in document order.
std::string InnerText(const pugi::xml_node& node);

// The inner text (or attribute value) of the first match of the XPath from base, parsed; the
// default when nothing matches or the text does not parse.
std::string GetString(const pugi::xml_node& base, std::string_view xpath, std::string_view defaultValue = {});
std::int32_t GetInt(const pugi::xml_node& base, std::string_view xpath, std::int32_t defaultValue = 0);
float GetFloat(const pugi::xml_node& base, std::string_view xpath, float defaultValue = 0.0f);
bool GetBool(const pugi::xml_node& base, std::string_view xpath, bool defaultValue = false);

// The named attribute of the node itself, parsed; the default when missing or not parsing.
std::string GetAttributeString(const pugi::xml_node& node, std::string_view name,
                               std::string_view defaultValue = {});
std::int32_t GetAttributeInt(const pugi::xml_node& node, std::string_view name,
                             std::int32_t defaultValue = 0);
float GetAttributeFloat(const pugi::xml_node& node, std::string_view name, float defaultValue = 0.0f);

// The fixed-format parsers used above; false leaves out untouched.
bool ParseInt(std::string_view text, std::int32_t& out);
bool ParseFloat(std::string_view text, float& out);
bool ParseBool(std::string_view text, bool& out);
} // namespace Xml
