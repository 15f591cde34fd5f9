#include <string>
#include <string_view>

#include "engine/web/xml_reader.hpp"
#include "game/online/rss_reader.hpp"
#include "tests/fuzz/fuzz_target.hpp"

// Any downloaded news document: read or refused, never a crash; a document the reader accepts
// is valid UTF-8, and its records come from an "rss" root.
SIRENLINE_FUZZ_TARGET(RssFeedParse, "<rss version=\"2.0\"><channel><title>t</title><item><title>a</title></item></channel></rss>",
                      "<!DOCTYPE rss [<!ENTITY a \"b\">]><rss>&a;</rss>", "<rss><channel><![CDATA[x]]></channel></rss>",
                      "<feed/>", "", "<rss>\xC3\x28</rss>", "<?xml version=\"1.0\"?><rss><channel><item/><item/></channel></rss>") {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto root = engine::XmlReader::Read(text);
    FUZZ_CHECK(!root || engine::XmlReader::IsValidUtf8(text));
    const auto rss = game::RSSReader::LoadFromText(text);
    FUZZ_CHECK(!rss || (root && root->name == "rss"));
}
