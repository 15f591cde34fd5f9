/*
 * Turns untrusted XML text into a tree of plain elements that owns its strings. Read applies the
 * checks from cheap to costly: size, UTF-8 validity, parsing by pugixml, then the refusal of a
 * doctype. Convert then copies the parsed nodes recursively, while a Walk shared by all levels
 * counts elements and keeps the reason for a refusal. The lookups on the finished elements are
 * linear scans that return the first match.
 */
#include "engine/web/xml_reader.hpp"

#include <pugixml.hpp>

#include <string>

namespace engine {

namespace {

// Length of the UTF-8 sequence led by `lead`, 0 when it cannot lead one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // Starts at 0xC2 because 0xC0 and 0xC1 could only lead overlong forms of ASCII. Bytes 0x80 to
    // 0xBF are continuations and cannot lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    // Stops at 0xF4, since higher leads would encode values past U+10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The allowed range of the second byte after `lead` (the rest are 0x80..0xBF).
bool SecondByteOk(unsigned char lead, unsigned char second) {
    if (lead == 0xE0) {
        return second >= 0xA0 && second <= 0xBF;
    }
    if (lead == 0xED) {
        return second >= 0x80 && second <= 0x9F;
    }
    if (lead == 0xF0) {
        return second >= 0x90 && second <= 0xBF;
    }
    if (lead == 0xF4) {
        return second >= 0x80 && second <= 0x8F;
    }
    return second >= 0x80 && second <= 0xBF;
}

// State of one conversion, passed by reference through the recursion. It refers to the caller's
// policy, which must outlive it.
struct Walk {
    const XmlReadPolicy& policy;
    std::size_t elements = 0;
    std::string problem;
};

// On false, `out` is left partly filled and walk.problem says why; Read then discards the tree.
// The depth limit also bounds the recursion, and so the stack it uses.
bool Convert(const pugi::xml_node& node, std::size_t depth, Walk& walk, XmlElement& out) {
    if (depth > walk.policy.maxDepth) {
        walk.problem = "elements nested deeper than " + std::to_string(walk.policy.maxDepth);
        return false;
    }
    // Counted before the comparison, so exactly maxElements are accepted and the next one fails.
    if (++walk.elements > walk.policy.maxElements) {
        walk.problem = "more than " + std::to_string(walk.policy.maxElements) + " elements";
        return false;
    }
    out.name = node.name();
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        out.attributes.emplace_back(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                // Pieces on either side of a child element are joined without a separator:
                // "a<b/>c" gives the text "ac".
                out.text += child.value();
                break;
            case pugi::node_element:
                // The new child is filled in place. The reference stays valid because the
                // recursion adds to the child's own list, not to this one.
                if (!Convert(child, depth + 1, walk, out.children.emplace_back())) {
                    return false;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace

// The name must match exactly, prefix included. The pointer refers into `children` and is invalid
// once that vector is changed.
const XmlElement* XmlElement::Child(std::string_view childName) const {
    for (const XmlElement& child : children) {
        if (child.name == childName) {
            return &child;
        }
    }
    return nullptr;
}

// The view points into this element's storage. A missing attribute and one with an empty value
// look the same to the caller.
std::string_view XmlElement::Attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes) {
        if (key == attributeName) {
            return value;
        }
    }
    return {};
}

bool XmlReader::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = SequenceLength(lead);
        // Rejects a sequence cut off by the end of the text, which also makes the reads of the
        // following bytes stay in bounds.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            return false;
        }
        if (length > 1 && !SecondByteOk(lead, static_cast<unsigned char>(text[i + 1]))) {
            return false;
        }
        for (int k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if (next < 0x80 || next > 0xBF) {
                return false;
            }
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

Expected<XmlElement> XmlReader::Read(std::string_view text, const XmlReadPolicy& policy) {
    // Comes first so that an oversized document costs neither a scan nor a parse.
    if (text.size() > policy.maxBytes) {
        return Failure{"the document is larger than " + std::to_string(policy.maxBytes) + " bytes"};
    }
    if (!IsValidUtf8(text)) {
        return Failure{"the document is not valid UTF-8"};
    }
    pugi::xml_document document;
    // The doctype is parsed only to be seen and refused; pugixml itself never expands entities
    // beyond the predefined ones, so a refused doctype leaves no way to declare one.
    const unsigned options = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        return Failure{std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                       std::to_string(parsed.offset)};
    }
    pugi::xml_node root;
    // Goes on after the root is found, so that a doctype placed behind it is refused too.
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            return Failure{"a document type declaration is refused"};
        }
        if (node.type() == pugi::node_element && !root) {
            root = node;
        }
    }
    if (!root) {
        return Failure{"the document has no root element"};
    }
    Walk walk{policy, 0, {}};
    XmlElement out;
    // The root is level 1, so a maxDepth of 32 allows 31 levels below it. The strings are copied,
    // so the result does not depend on `document`, which is destroyed on return.
    if (!Convert(root, 1, walk, out)) {
        return Failure{walk.problem};
    }
    return out;
}

}  // namespace engine
