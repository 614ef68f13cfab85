// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// AdxReader against the same contract read through Qt's XML stream reader
// (QtAdxReader): on hand-written documents, the seed files of the ADX fuzz
// target and thousands of mutations of small documents, both readers must
// accept and refuse the same inputs, hand out the same records (every
// field) on the same lines, and stop on the same line.
//
// Where the two readers differ on purpose:
//   - entities other than the five predefined ones: Qt expands those a
//     document type declares and hands out those of an external one
//     empty; the program's reader refuses both (a test of its own).
//   - a control character XML forbids: Qt lets some through in names; the
//     program's reader refuses every one (Matches).
//   - an error inside the XML declaration: Qt tells some on the line after
//     it; only a line of the declaration is asked for (Matches).
//   - Shift_JIS: Qt reads it through ICU, the program through CP932's
//     table; they differ on a few bytes (ICU takes 0x7F for U+001A).
//   - a document type's internal subset is read past, not checked
//     declaration by declaration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "import/adx_reader.h"
#include "tests/import/qt_adx_reader.h"

namespace importer {
namespace {

// All a reader tells of one input.
struct Outcome {
  std::vector<std::string> steps;  // one line per Next: result, record or error
  bool operator==(const Outcome& o) const { return steps == o.steps; }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  for (const std::string& s : o.steps) os << " | " << s;
  return os;
}

Outcome Read(RecordSource* reader, bool skip_damaged) {
  if (skip_damaged) reader->SkipDamagedRecords();
  Outcome out;
  AdifRecord r;
  for (int i = 0; i < 10000; ++i) {
    const int got = reader->Next(&r);
    std::ostringstream step;
    step << got;
    if (got == kNextRecord) {
      step << " #" << r.number << " line " << reader->LineOf(r);
      for (int f = 0; f < kAdifFieldCount; ++f) {
        if (!r.values[f].empty()) {
          step << " " << AdifFieldName(static_cast<AdifField>(f)) << "=[" << r.values[f] << "]";
        }
      }
    } else if (got == kNextBad || got == kNextDamaged) {
      step << " line " << reader->error().line << (reader->error().to_end ? " to end" : "");
    }
    out.steps.push_back(step.str());
    if (got == kNextBad || got == kNextEnd) break;
  }
  return out;
}

Outcome ReadOwn(const std::string& text, bool skip_damaged) {
  AdxReader reader(text);
  return Read(&reader, skip_damaged);
}

Outcome ReadQt(const std::string& text, bool skip_damaged) {
  QtAdxReader reader(text);
  return Read(&reader, skip_damaged);
}

// text with line ends and bytes outside printable ASCII as escapes, on one
// line.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A control character XML allows nowhere (all but TAB, LF and CR).
bool HoldsForbiddenControl(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
  }
  return false;
}

// The line just past a leading XML declaration (0 when there is none).
int64_t LineAfterDeclaration(const std::string& text) {
  if (text.rfind("<?xml", 0) != 0) return 0;
  const size_t end = text.find("?>");
  int64_t line = 2;
  for (size_t i = 0; i < std::min(end, text.size()); ++i) line += text[i] == '\n';
  return line;
}

// Whether own is what the program's reader may give where Qt gives qt: the
// same; on a text with a control character XML forbids (which Qt lets
// through in names), a refusal after the same first records; for a bad XML
// declaration, a refusal on one of its lines (Qt tells some on the line
// after it).
bool Matches(const Outcome& own, const Outcome& qt, const std::string& text) {
  if (own == qt) return true;
  if (own.steps.size() == 1 && qt.steps.size() == 1 && own.steps[0].rfind("-1 line ", 0) == 0 &&
      qt.steps[0].rfind("-1 line ", 0) == 0) {
    const int64_t last = LineAfterDeclaration(text);
    if (std::stoll(own.steps[0].substr(8)) <= last && std::stoll(qt.steps[0].substr(8)) <= last) {
      return true;
    }
  }
  if (!HoldsForbiddenControl(text) || own.steps.empty() || own.steps.back().rfind("-1", 0) != 0) {
    return false;
  }
  if (own.steps.size() > qt.steps.size()) return false;
  for (size_t i = 0; i + 1 < own.steps.size(); ++i) {
    if (own.steps[i] != qt.steps[i]) return false;
  }
  return true;
}

// Compares both readers on text, strict and skipping damaged records.
// True when they agree.
bool Agree(const std::string& text, std::string* report) {
  for (bool skip : {false, true}) {
    Outcome own = ReadOwn(text, skip);
    Outcome qt = ReadQt(text, skip);
    if (!Matches(own, qt, text)) {
      std::ostringstream os;
      os << (skip ? "skipping damaged" : "strict") << ", input [" << Escaped(text)
         << "]\n  own:" << own << "\n  Qt:" << qt;
      *report = os.str();
      return false;
    }
  }
  return true;
}

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string Utf16(const std::string& ascii, bool little_endian) {
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) {
    if (little_endian) {
      out += c;
      out += '\0';
    } else {
      out += '\0';
      out += c;
    }
  }
  return out;
}

// Documents both readers must read alike: the forms loggers write and the
// ways XML goes wrong.
std::vector<std::string> Documents() {
  const std::string d = kDeclaration;
  std::vector<std::string> docs = {
      // The layout of real exports, in both cases, with header and extras.
      d + "<ADX>\n <HEADER><ADIF_VER>3.1.4</ADIF_VER>\n"
          "  <USERDEF FIELDID=\"1\" TYPE=\"N\">EPC</USERDEF></HEADER>\n <RECORDS>\n"
          "  <RECORD>\n   <CALL>ja1abc</CALL><QSO_DATE>20240315</QSO_DATE>\n"
          "   <USERDEF FIELDNAME=\"EPC\">32123</USERDEF>\n"
          "   <APP PROGRAMID=\"X\" FIELDNAME=\"NAME\" TYPE=\"S\">not a name</APP>\n"
          "   <NAME_INTL>山田 &amp; 鈴木</NAME_INTL>\n  </RECORD>\n"
          "  <record><call>JH2XYZ</call><freq>7.026</freq></record>\n </RECORDS>\n</ADX>\n",
      "<ADX><RECORDS><RECORD><CALL>JA1ABC</CALL></RECORD></RECORDS></ADX>",
      "\xEF\xBB\xBF" + d + "<ADX><RECORDS><RECORD><CALL>JA1ABC</CALL></RECORD></RECORDS></ADX>",
      // Comments, processing instructions, CDATA, references, blanks.
      d + "<!-- exported -->\n<?app x=\"1\"?>\n<ADX><RECORDS><!-- c --><RECORD><?p?>"
          "<CALL><![CDATA[JA1<A>]]>&lt;&#65;&#x42;&quot;&apos;&gt;</CALL>"
          "<NAME> a \r\n b\r c </NAME><QTH/></RECORD></RECORDS></ADX>\n<!-- end -->\n",
      d + "<ADX><RECORDS><RECORD><CALL>JA1ABC</CALL>stray text<NAME>x</NAME></RECORD>"
          "<OTHER><CALL>JA9ZZZ</CALL></OTHER></RECORDS><RECORDS><RECORD><CALL>JR2</CALL>"
          "</RECORD></RECORDS></ADX>",
      // Attributes of either quote, namespaces.
      "<ADX xmlns=\"http://example.org/adx\" xmlns:a='urn:a' a:v=\"1\"><RECORDS>"
      "<RECORD a:n='x&amp;y'><a:CALL>JA1ABC</a:CALL><MODE x = \"1\" >CW</MODE></RECORD>"
      "</RECORDS></ADX>",
      // A document type, read past.
      "<?xml version=\"1.0\"?>\n<!DOCTYPE ADX [\n <!ELEMENT ADX ANY>\n <!-- x -->\n]>\n"
      "<ADX><RECORDS><RECORD><CALL>JA1ABC</CALL></RECORD></RECORDS></ADX>",
      "<!DOCTYPE ADX SYSTEM \"adx.dtd\"><ADX><RECORDS><RECORD><CALL>JA1</CALL></RECORD>"
      "</RECORDS></ADX>",
      // Encodings.
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ADX><RECORDS><RECORD><NAME>\x8E\x52\x93\x63"
      "</NAME><CALL>JA1</CALL></RECORD></RECORDS></ADX>",
      "<?xml version=\"1.0\" encoding=\"windows-31j\"?><ADX><RECORDS><RECORD><NAME>\x87\x40"
      "</NAME></RECORD></RECORDS></ADX>",
      "<?xml version='1.0' encoding='ISO-8859-1'?><ADX><RECORDS><RECORD><NAME>Jos\xE9</NAME>"
      "</RECORD></RECORDS></ADX>",
      "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><ADX><RECORDS><RECORD><NAME>\xBB\xB3</NAME>"
      "</RECORD></RECORDS></ADX>",
      Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ADX><RECORDS><RECORD><CALL>JA1ABC"
            "</CALL></RECORD></RECORDS></ADX>",
            true),
      Utf16("<ADX><RECORDS><RECORD><CALL>JA1ABC</CALL></RECORD></RECORDS></ADX>", false),
      // Not well-formed, or not ADX: refused with a line.
      "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><ADX/>",
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ADX>\x81</ADX>",
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ADX><RECORDS><RECORD><NAME>\x85\x40\xF0\x40"
      "</NAME></RECORD>\n<RECORD><NAME>\x81\x20</NAME></RECORD></RECORDS></ADX>",
      d + "<ADX>\xFF</ADX>",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ADX/>",
      Utf16("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ADX/>", true),
      d + "<gpx><trk/></gpx>",
      d + "\n<ADX><RECORDS>\n<RECORD><CALL>JA<b/>1</CALL></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1ABC</CALL></RECORD>\n<RECORD><CALL>JH2",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1ABC</CALL></RECORD>\n<RECORD>",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1ABC</CALL></RECORD>\n",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1ABC</CALL></RECORD>\n</RECORDS>\n</ADX>\n<ADX/>",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1&#1;</CALL></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1\x01</CALL></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1&#xD800;</CALL></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1&#x110000;</CALL></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1&nbsp;</CALL></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><CALL>JA1</call></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><CALL a=\"1\" a=\"2\">JA1</CALL></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><x:CALL>JA1</x:CALL></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><CALL>a]]>b</CALL></RECORD></RECORDS></ADX>",
      d + "<ADX><RECORDS>\n<RECORD><CALL><!-- a -- b --></CALL></RECORD></RECORDS></ADX>",
      d + "<ADX>\n<RECORDS><RECORD><CALL>x</CALL></RECORD></RECORDS></ADX>\ntext after",
      "text before<ADX/>",
      " <?xml version=\"1.0\"?><ADX/>",
      "<?xml version=\"1.1\"?><ADX/>",
      "<?xml version=\"1.0\" standalone=\"maybe\"?><ADX/>",
      "",
      "\n\n",
  };
  return docs;
}

TEST(AdxDifferentialTest, DocumentsAndSeedsReadAsQtReadsThem) {
  std::vector<std::string> inputs = Documents();
  for (const auto& entry : std::filesystem::directory_iterator(PEMRICK_ADX_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    inputs.push_back(bytes.str());
  }
  for (const std::string& text : inputs) {
    std::string report;
    EXPECT_TRUE(Agree(text, &report)) << report;
  }
}

// Where the program's reader refuses on purpose what Qt reads.
TEST(AdxDifferentialTest, EntitiesOtherThanThePredefinedAreRefused) {
  for (const char* text : {
           "<!DOCTYPE ADX [<!ENTITY op \"JA1ABC\">]>\n<ADX><RECORDS><RECORD><CALL>&op;</CALL>"
           "</RECORD></RECORDS></ADX>",
           "<!DOCTYPE ADX SYSTEM \"adx.dtd\">\n<ADX><RECORDS><RECORD><CALL>&op;</CALL>"
           "</RECORD></RECORDS></ADX>",
       }) {
    Outcome qt = ReadQt(text, false);
    ASSERT_EQ(qt.steps.size(), 2u) << qt;  // Qt reads the record
    Outcome own = ReadOwn(text, false);
    ASSERT_EQ(own.steps.size(), 1u) << own;
    EXPECT_EQ(own.steps[0], "-1 line 2") << text;
  }
}

// A small deterministic generator, so every run tries the same mutations.
class Mutations {
 public:
  explicit Mutations(uint64_t seed) : state_(seed) {}
  uint32_t Below(uint32_t n) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>((state_ >> 33) % n);
  }

 private:
  uint64_t state_;
};

TEST(AdxDifferentialTest, MutatedDocumentsReadAsQtReadsThem) {
  const std::string d = kDeclaration;
  const std::vector<std::string> bases = {
      d + "<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER></HEADER><RECORDS>\n"
          "<RECORD><CALL>JA1ABC</CALL><NAME_INTL>山田</NAME_INTL>"
          "<USERDEF FIELDNAME=\"X\">1</USERDEF></RECORD>\n"
          "<record><call>jr2</call><mode>CW</mode></record>\n</RECORDS></ADX>\n",
      "<ADX>\r\n<RECORDS>\r\n<RECORD a='1'><CALL>A&amp;B</CALL>\r\n<QTH><![CDATA[x<y]]></QTH>"
      "</RECORD>\r\n</RECORDS>\r\n</ADX>",
      "<?xml version=\"1.0\"?><!-- c --><ADX><RECORDS><RECORD><CALL>JA1&#x41;</CALL><?p x?>"
      "<FREQ>7</FREQ></RECORD><RECORD/></RECORDS></ADX><!-- end -->",
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<ADX><RECORDS><RECORD><NAME>\x8E\x52\x93\x63"
      "</NAME></RECORD>\n<RECORD><CALL>JA1</CALL></RECORD></RECORDS></ADX>",
  };
  const std::vector<std::string> markup = {
      "<",
      ">",
      "&",
      ";",
      "/",
      "'",
      "\"",
      "=",
      ":",
      "]]>",
      "<!--",
      "-->",
      "<?",
      "?>",
      "<X/>",
      "</RECORD>",
      "<RECORD>",
      "<CALL>",
      "</CALL>",
      "<USERDEF>",
      "<![CDATA[",
      "&amp;",
      "&#65;",
      "&#0;",
      "&#x1F600;",
      "<!-- c -->",
      "<?pi?>",
      "<![CDATA[z]]>",
      "\r",
      "\n",
      "\r\n",
      "\x01",
      " a=\"1\"",
      " xmlns:p=\"u\"",
      "<p:X/>",
      "<!DOCTYPE ADX>",
      "<?xml version=\"1.0\"?>",
      "\xEF\xBB\xBF",
      "\xE3\x81\x82",
      "\xC3",
      "\x80",
  };
  Mutations random(20270102);
  std::vector<std::string> inputs;
  for (const std::string& base : bases) {
    for (size_t n = 0; n <= base.size(); ++n) inputs.push_back(base.substr(0, n));
    for (int i = 0; i < 400; ++i) {
      std::string flipped = base;
      flipped[random.Below(static_cast<uint32_t>(base.size()))] ^=
          static_cast<char>(1u << random.Below(8));
      inputs.push_back(flipped);
    }
    for (int i = 0; i < 400; ++i) {
      std::string inserted = base;
      inserted.insert(random.Below(static_cast<uint32_t>(base.size() + 1)),
                      markup[random.Below(static_cast<uint32_t>(markup.size()))]);
      inputs.push_back(inserted);
    }
  }
  int disagreements = 0;
  for (const std::string& text : inputs) {
    std::string report;
    if (!Agree(text, &report) && ++disagreements <= 200) ADD_FAILURE() << report;
  }
  EXPECT_EQ(disagreements, 0) << "of " << inputs.size() << " mutated documents";
}

}  // namespace
}  // namespace importer
