/*
 * Feeds XmlReader literal documents and checks both outcomes of Read: a tree of elements to walk
 * with Child and Attribute, or a refusal with a non-empty error text. The tests use the default
 * XmlReadPolicy except where the size cap is lowered on purpose.
 */
#include "engine/web/xml_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::XmlReader;
using engine::XmlReadPolicy;

TEST(XmlReaderTest, ReadsElementsAttributesTextAndCdata) {
    const auto root = XmlReader::Read(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>A &amp; B &#233;</title>"
        "<description><![CDATA[<b>bold</b>]]></description><!-- note --><item/><item/></channel></rss>");
    ASSERT_TRUE(root) << root.error();
    EXPECT_EQ(root->name, "rss");
    EXPECT_EQ(root->Attribute("version"), "2.0");
    EXPECT_EQ(root->Attribute("missing"), "");
    const engine::XmlElement* channel = root->Child("channel");
    ASSERT_NE(channel, nullptr);
    // The reference &#233; is U+00E9, which is the two bytes C3 A9 in UTF-8.
    EXPECT_EQ(channel->Child("title")->text, "A & B \xC3\xA9");
    // CDATA content is plain text, so the b tags inside it do not become elements.
    EXPECT_EQ(channel->Child("description")->text, "<b>bold</b>");
    // Title, description and two items; the comment is not a child.
    EXPECT_EQ(channel->children.size(), 4U);
    EXPECT_EQ(channel->Child("link"), nullptr);
}

TEST(XmlReaderTest, RefusesHostileAndMalformedDocuments) {
    // The 100 nested and the 30000 sibling elements are both well-formed, so only the reader's
    // limits can refuse them.
    std::string deep;
    for (int i = 0; i < 100; ++i) {
        deep += "<a>";
    }
    for (int i = 0; i < 100; ++i) {
        deep += "</a>";
    }
    std::string wide = "<r>";
    for (int i = 0; i < 30000; ++i) {
        wide += "<i/>";
    }
    wide += "</r>";
    struct Case {
        const char* what;
        std::string text;
    };
    // In the byte cases, C3 needs a continuation byte and 28 is none, C0 AF is a two-byte form of
    // '/', and ED A0 80 encodes the surrogate U+D800.
    const Case cases[] = {
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>"
         "<rss><channel><title>&lol2;</title></channel></rss>"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
         "<rss><channel><title>&xxe;</title></channel></rss>"},
        {"external DTD", "<!DOCTYPE rss SYSTEM \"http://evil.example/rss.dtd\"><rss/>"},
        {"invalid UTF-8", "<rss><channel><title>\xC3\x28</title></channel></rss>"},
        {"overlong UTF-8", "<rss><channel><title>\xC0\xAF</title></channel></rss>"},
        {"surrogate in UTF-8", "<rss><channel><title>\xED\xA0\x80</title></channel></rss>"},
        {"not XML", "{\"rss\": 1}"},
        {"unclosed", "<rss><channel>"},
        {"empty", ""},
        {"too deep", deep},
        {"too many elements", wide},
    };
    for (const Case& c : cases) {
        const auto root = XmlReader::Read(c.text);
        EXPECT_FALSE(root) << c.what;
        if (!root) {
            EXPECT_FALSE(root.error().empty()) << c.what;
        }
    }
}

TEST(XmlReaderTest, RefusesADocumentPastTheSizeCapBeforeParsing) {
    XmlReadPolicy policy;
    policy.maxBytes = 64;
    // 5 + 100 + 6 = 111 bytes, past the cap of 64 but within the default one, as the last check
    // shows.
    const std::string big = "<rss>" + std::string(100, ' ') + "</rss>";
    const auto root = XmlReader::Read(big, policy);
    ASSERT_FALSE(root);
    EXPECT_NE(root.error().find("larger"), std::string::npos);
    EXPECT_TRUE(XmlReader::Read(big));
}

TEST(XmlReaderTest, AnUndeclaredEntityStaysLiteralText) {
    const auto root = XmlReader::Read("<rss><channel><title>&unknown;</title></channel></rss>");
    // Refusing the document is accepted as well; if it is read, the reference must survive as
    // written and not vanish.
    if (root) {
        EXPECT_EQ(root->Child("channel")->Child("title")->text, "&unknown;");
    }
}

}  // namespace
