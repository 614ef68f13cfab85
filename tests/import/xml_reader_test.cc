// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/xml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace importer {
namespace {

// The tokens of a document as one text: <name> and </name> for tags, text
// as it is, "!" for a document type; "ERROR" ends a document refused.
std::string Trace(const std::string& document) {
  XmlReader reader(document);
  std::string out;
  // Only the end of the document and an error leave the loop, so the reader must come to one of
  // them for any input.
  for (;;) {
    switch (reader.Next()) {
      case XmlReader::kStartElement:
        out += "<" + std::string(reader.name()) + ">";
        break;
      case XmlReader::kEndElement:
        out += "</" + std::string(reader.name()) + ">";
        break;
      case XmlReader::kText:
        // Pieces of text are simply joined, so a trace does not show where the reader split them.
        // Text is not escaped either: "<b>" out of a CDATA section looks just like a tag.
        out += reader.text();
        break;
      case XmlReader::kDoctype:
        out += "!";
        break;
      case XmlReader::kEnd:
        return out;
      case XmlReader::kError:
        return out + "ERROR";
    }
  }
}

// Widens each character to two bytes by adding a zero byte, which is right for ASCII only. Without
// the mark the reader has to tell the byte order from the first character.
std::string Utf16(const std::string& ascii, bool little_endian, bool mark) {
  std::string out = mark ? (little_endian ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (char c : ascii) {
    // 'a' becomes 61 00 in little-endian order and 00 61 in big-endian. The zero is added as a
    // char, since a "\0" literal would add nothing.
    out += little_endian ? std::string(1, c) + '\0' : std::string(1, '\0') + c;
  }
  return out;
}

TEST(XmlReaderTest, ReadsWellFormedDocuments) {
  struct Case {
    std::string document;
    // What Trace must give. An empty element such as <a/> shows as a start and an end, attributes
    // do not show, and a name comes without its prefix: <p:b/> gives <b></b>.
    std::string tokens;
  } cases[] = {
      {"<a>x</a>", "<a>x</a>"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a/>\n", "<a></a>"},
      {"\xEF\xBB\xBF<?xml version='1.0'?><a>\xE5\xB1\xB1</a>", "<a>山</a>"},
      // Markup that carries no data, before, inside and after the root.
      {"<!-- c --><?app x?>\n<!DOCTYPE a SYSTEM \"a.dtd\" [\n <!ELEMENT a ANY>\n"
       " <!ATTLIST a v CDATA \"]>\">\n <!-- ]> -->\n]>\n<a><!--x--><?p?>y</a><!-- end -->",
       "!<a>y</a>"},
      {"<a><![CDATA[<b>&amp;]]>c</a>", "<a><b>&amp;c</a>"},
      {"<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x1F600;</a>", "<a><>&\"'AB😀</a>"},
      {"<a>1\r\n2\r3\n</a>", "<a>1\n2\n3\n</a>"},
      {"<a x='1' y = \"&amp;\" xmlns:p=\"urn:p\"><p:b p:z=\"2\"/></a>", "<a><b></b></a>"},
      {"<A><Call>x</Call></A>", "<A><Call>x</Call></A>"},
      // Encodings: by byte-order mark, by first character, by declaration.
      {Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>x</a>", true, true), "<a>x</a>"},
      {Utf16("<a>x</a>", false, true), "<a>x</a>"},
      {Utf16("<a>x</a>", true, false), "<a>x</a>"},
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\x8E\x52\x93\x63\x81\x60</a>",
       "<a>山田～</a>"},
      {"<?xml version=\"1.0\" encoding=\"windows-31j\"?><a>\x87\x40\xED\x40</a>", "<a>①纊</a>"},
      // A code CP932 leaves unassigned, and one of its user-defined area.
      {"<?xml version=\"1.0\" encoding=\"CP932\"?><a>\x85\x40\xF0\x40</a>", "<a>\uFFFD\uE000</a>"},
      {"<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a>\xBB\xB3</a>", "<a>山</a>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Jos\xE9</a>", "<a>José</a>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Trace(c.document), c.tokens) << c.document;
}

TEST(XmlReaderTest, RefusesWhatIsNotWellFormedWithItsLine) {
  struct Case {
    std::string document;
    // The line the reader stands on when it refuses. An unclosed document is refused where its
    // text ends, so "<a>\n<b>x</b>\n" gives 3, but one of line ends alone gives 1.
    int64_t line;
    // True where the text stops before the document is complete, false where what is there is
    // wrong in itself.
    bool premature;
  } cases[] = {
      {"<a>\n<b>\n</a>", 3, false},
      {"<a/>\n<b/>", 2, false},
      {"<a/>\ntext", 2, false},
      {"text\n<a/>", 1, false},
      {"<a>\n&nbsp;</a>", 2, false},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]>\n<a>&e;</a>", 2, false},  // declared, not expanded
      {"<a>\n&#0;</a>", 2, false},
      {"<a>\n&#xD800;</a>", 2, false},
      {"<a>\n&#x110000;</a>", 2, false},
      {"<a>\n&#X41;</a>", 2, false},
      {"<a>\n\x01</a>", 2, false},
      {"<a>\n]]></a>", 2, false},
      {"<a>\n<!-- a -- b --></a>", 2, false},
      {"<a x='1'\n x=\"2\"/>", 2, false},
      {"<a>\n<p:b/></a>", 2, false},
      {"<a>\n<1/></a>", 2, false},
      {"<a>\n<?xml version=\"1.0\"?></a>", 2, false},
      {"<?xml version=\"1.1\"?><a/>", 1, false},
      {"<?xml version=\"1.0\" encoding=\"no-such\"?><a/>", 1, false},
      {"\n\n<a>\xFF</a>", 1, false},  // not UTF-8: told before anything
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>", 1, false},
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<a>\n\x81\x20</a>", 3, false},
      {"<a>\n<b>x</b>\n", 3, true},
      {"<a>\n<b>x</b", 2, true},
      {"<a>\n<!-- x", 2, true},
      {"<a>\n<![CDATA[x", 2, true},
      {"<a>\n&am", 2, true},
      {"<a x=\"1", 1, true},
      {"", 1, true},
      {"\n\n\n", 1, true},
  };
  for (const Case& c : cases) {
    XmlReader reader(c.document);
    XmlReader::Token t;
    // Stops at kEnd as well, so that a document wrongly accepted fails the check below instead of
    // being read past its end.
    while ((t = reader.Next()) != XmlReader::kError && t != XmlReader::kEnd) {
    }
    ASSERT_EQ(t, XmlReader::kError) << c.document;
    EXPECT_EQ(reader.line(), c.line) << c.document << ": " << reader.error();
    EXPECT_EQ(reader.premature_end(), c.premature) << c.document << ": " << reader.error();
    EXPECT_FALSE(reader.error().empty());
    EXPECT_EQ(reader.Next(), XmlReader::kError);  // and stays refused
  }
}

TEST(XmlReaderTest, CountsLinesOfEveryLineEnd) {
  XmlReader reader("<a>\n<b/>\r\n<b/>\r<b/>\n\n<b\n/></a>");
  std::vector<int64_t> lines;
  for (XmlReader::Token t; (t = reader.Next()) != XmlReader::kEnd;) {
    // Needed to leave the loop: an error is given again on each further call, so waiting for kEnd
    // alone would never finish.
    ASSERT_NE(t, XmlReader::kError) << reader.error();
    if (t == XmlReader::kStartElement) lines.push_back(reader.line());
  }
  EXPECT_EQ(lines, (std::vector<int64_t>{1, 2, 3, 4, 7}));
}

}  // namespace
}  // namespace importer
