// A strict reader of the XML our reports are written in, for tests that
// parse a report back: elements, attributes and text, with entities and
// character references decoded. Anything not well-formed is refused: tags
// that do not match, a bare "<" or "&", an unknown entity, a control
// character XML 1.0 does not allow, bytes that are not UTF-8.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace formwick::testing {

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text; // the character data directly inside, decoded
    std::vector<std::unique_ptr<XmlElement>> children;

    // The children of this name.
    std::vector<const XmlElement*> all(const std::string& child) const;
    // An attribute's value, empty when it is missing.
    std::string attribute(const std::string& key) const;
};

// The root element of `text`; null with `error` set when it is not
// well-formed.
std::unique_ptr<XmlElement> parse_xml(const std::string& text, std::string& error);

} // namespace formwick::testing
