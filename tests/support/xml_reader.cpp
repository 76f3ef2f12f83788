/*
 * Parses XML text in one pass by recursive descent. A Reader holds a reference to the input and a
 * byte offset. document first checks every byte, then skips an optional declaration, reads one
 * root element and allows nothing but space after it. element reads the tag name and attributes,
 * then alternates decoded text with child elements until its end tag. Every fault throws
 * runtime_error carrying the offset, and parse_xml turns that into a null result with the message
 * set.
 */
#include "tests/support/xml_reader.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace formwick::testing {

namespace {

class Reader {
public:
    // Only a reference is kept, so the string must outlive the reader; parse_xml's argument lives
    // through the whole parse.
    explicit Reader(const std::string& s) : s_(s) {}

    std::unique_ptr<XmlElement> document() {
        check_characters();
        skip_space();
        if (s_.compare(at_, 5, "<?xml") == 0) {
            const std::size_t end = s_.find("?>", at_);
            if (end == std::string::npos) fail("unterminated XML declaration");
            // Only the end of the declaration is looked for; what it holds is not checked.
            at_ = end + 2;
        }
        skip_space();
        auto root = element();
        skip_space();
        // A second root element or stray text after the first one fails here.
        if (at_ != s_.size()) fail("text after the root element");
        return root;
    }

    [[noreturn]] void fail(const std::string& why) const {
        // Reports the current offset, so code that finds a fault elsewhere, as check_characters
        // does, moves at_ there first.
        throw std::runtime_error(why + " at byte " + std::to_string(at_));
    }

private:
    // Every byte valid UTF-8, and no control character XML 1.0 forbids.
    void check_characters() {
        for (std::size_t i = 0; i < s_.size();) {
            const unsigned char c = static_cast<unsigned char>(s_[i]);
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                at_ = i;
                fail("a control character");
            }
            // The lead byte gives the sequence length: below 0x80 one byte, 0xC2 to 0xDF two, 0xE0
            // to 0xEF three, 0xF0 and up four; 0x80 to 0xC1 give 0 and are refused.
            const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            // Also refuses a sequence that would run past the end, such as a three-byte lead as
            // the last byte.
            if (n == 0 || i + n > s_.size()) {
                at_ = i;
                fail("a byte that is not UTF-8");
            }
            for (std::size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(s_[i + k]) & 0xC0) != 0x80) {
                    at_ = i;
                    fail("a byte that is not UTF-8");
                }
            i += n;
        }
    }

    void skip_space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\t' || s_[at_] == '\r')) ++at_;
    }

    static bool name_char(char c) {
        // The cast keeps bytes at or above 0x80 from reaching isalnum as negative values.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':';
    }

    std::string name() {
        const std::size_t start = at_;
        while (at_ < s_.size() && name_char(s_[at_])) ++at_;
        if (at_ == start) fail("a name expected");
        return s_.substr(start, at_ - start);
    }

    void expect(char c) {
        if (at_ >= s_.size() || s_[at_] != c) fail(std::string("'") + c + "' expected");
        ++at_;
    }

    // Text up to `stop`, with references decoded; "<" is not allowed in it.
    std::string decoded(char stop) {
        std::string out;
        // Stops before `stop` without consuming it, or at the end of input; the caller checks
        // which.
        while (at_ < s_.size() && s_[at_] != stop) {
            const char c = s_[at_];
            // In text the stop is '<' itself, so there a '<' ends the loop instead of failing.
            if (c == '<' && stop != '<') fail("'<' in a value");
            if (c == '>' && s_.compare(at_ >= 2 ? at_ - 2 : 0, 3, "]]>") == 0 && at_ >= 2) fail("']]>' in text");
            if (c != '&') {
                out += c;
                ++at_;
                continue;
            }
            // The reference runs to the next ';': "&amp;" gives ref "amp", and at_ then moves past
            // the ';'.
            const std::size_t end = s_.find(';', at_);
            if (end == std::string::npos) fail("unterminated reference");
            const std::string ref = s_.substr(at_ + 1, end - at_ - 1);
            if (ref == "amp") out += '&';
            else if (ref == "lt") out += '<';
            else if (ref == "gt") out += '>';
            else if (ref == "quot") out += '"';
            else if (ref == "apos") out += '\'';
            else if (ref.size() > 1 && ref[0] == '#') {
                // "&#x41;" gives 65, one byte 'A'; "&#233;" gives 233, written as the two bytes
                // 0xC3 0xA9.
                const long code = ref[1] == 'x' ? std::strtol(ref.c_str() + 2, nullptr, 16) : std::strtol(ref.c_str() + 1, nullptr, 10);
                if (code != 9 && code != 10 && code != 13 && (code < 0x20 || code > 0x10FFFF)) fail("a reference to a forbidden character");
                if (code < 0x80) out += static_cast<char>(code);
                else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
            } else fail("unknown entity &" + ref + ";");
            at_ = end + 1;
        }
        return out;
    }

    std::unique_ptr<XmlElement> element() {
        expect('<');
        auto e = std::make_unique<XmlElement>();
        e->name = name();
        for (;;) {
            skip_space();
            // A '/' after the name or an attribute closes an empty element such as <a x='1'/>,
            // which keeps no text or children.
            if (at_ < s_.size() && s_[at_] == '/') {
                ++at_;
                expect('>');
                return e;
            }
            if (at_ < s_.size() && s_[at_] == '>') {
                ++at_;
                break;
            }
            const std::string key = name();
            expect('=');
            // The opening quote is also the one that ends the value, so the other kind may appear
            // inside it.
            const char quote = at_ < s_.size() ? s_[at_] : 0;
            if (quote != '"' && quote != '\'') fail("a quoted value expected");
            ++at_;
            std::string value = decoded(quote);
            expect(quote);
            // emplace keeps the first value and returns false on a repeated key, which is refused.
            if (!e->attributes.emplace(key, std::move(value)).second) fail("attribute " + key + " twice");
        }
        for (;;) {
            // Text around children is joined into one string: <a>x<b/>y</a> gives a the text "xy".
            e->text += decoded('<');
            if (at_ >= s_.size()) fail("</" + e->name + "> missing");
            if (s_.compare(at_, 2, "</") == 0) {
                at_ += 2;
                // Only the name is compared with the open tag; space may come before the '>'.
                if (name() != e->name) fail("</" + e->name + "> expected");
                skip_space();
                expect('>');
                return e;
            }
            e->children.push_back(element());
        }
    }

    const std::string& s_;
    std::size_t at_ = 0;
};

} // namespace

// Only direct children, in document order; the pointers are owned by this element.
std::vector<const XmlElement*> XmlElement::all(const std::string& child) const {
    std::vector<const XmlElement*> out;
    for (const auto& c : children)
        if (c->name == child) out.push_back(c.get());
    return out;
}

std::string XmlElement::attribute(const std::string& key) const {
    const auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
}

// On success `error` is left as it was.
std::unique_ptr<XmlElement> parse_xml(const std::string& text, std::string& error) {
    Reader reader(text);
    try {
        return reader.document();
    } catch (const std::runtime_error& e) {
        error = e.what();
        return nullptr;
    }
}

} // namespace formwick::testing
