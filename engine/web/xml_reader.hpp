#pragma once

#include "engine/core/expected.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// One element of a plain XML record: name, attributes in document order, the text directly
/// inside it (character data and CDATA joined) and the child elements in document order.
struct XmlElement {
    /// Element name as written, prefix included ("atom:link").
    std::string name;
    /// (name, value) pairs, entities and character references resolved.
    std::vector<std::pair<std::string, std::string>> attributes;
    /// Character data directly inside the element, UTF-8.
    std::string text;
    /// Child elements; comments and processing instructions are left out.
    std::vector<XmlElement> children;

    /// The first child element called `childName`, else nullptr.
    [[nodiscard]] const XmlElement* Child(std::string_view childName) const;
    /// The value of attribute `attributeName`, else empty.
    [[nodiscard]] std::string_view Attribute(std::string_view attributeName) const;
};

/// Limits on the documents the reader accepts.
struct XmlReadPolicy {
    /// Largest document, bytes.
    std::size_t maxBytes = std::size_t{1} << 20;
    /// Deepest element nesting, levels.
    std::size_t maxDepth = 32;
    /// Most elements in one document.
    std::size_t maxElements = 20000;
};

/// Reads XML from outside (a downloaded feed) into a tree of plain elements. A document type
/// declaration is refused, so no entity is ever declared or expanded beyond the five predefined
/// ones and character references; so are invalid UTF-8, a document past the policy's limits and
/// anything that is not well-formed. Any thread.
class XmlReader {
public:
    /// The root element of `text`, or why it was refused.
    [[nodiscard]] static Expected<XmlElement> Read(std::string_view text, const XmlReadPolicy& policy = {});
    /// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
    [[nodiscard]] static bool IsValidUtf8(std::string_view text);
};

}  // namespace engine
