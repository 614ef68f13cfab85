// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli summary: the station or contact award on every band and in
// every mode, as a table of bands by modes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "port/cp932.h"
#include "query/questions.h"
#include "tools/pemrick_cli/commands.h"

namespace {

// The label of the row and the column that take any band or mode.
constexpr char kAny[] = "All";

// A mode key as a header: UTF-8, with tabs and line breaks as blanks.
std::string HeaderText(const std::string& cp932) {
  std::string text = port::Cp932ToUtf8(cp932);
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// Columns a UTF-8 text takes on a terminal: two for the wide characters of
// East Asian scripts (kanji, kana, full-width forms), one for the others.
size_t DisplayWidth(const std::string& utf8) {
  size_t width = 0;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                (cp >= 0xFFE0 && cp <= 0xFFE6);
    width += wide ? 2 : 1;
    i += static_cast<size_t>(length);
  }
  return width;
}

// The table as text lines of cells: the header line, one line per band and
// the line of any band.  With `confirmed` the cells are the confirmed
// figures, the rows and columns staying those of every contact.
std::vector<std::vector<std::string>> TableCells(const AwardSummary& summary, AwardKind kind,
                                                 bool confirmed) {
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header = {"Band"};
  for (size_t m = 0; m < summary.AnyMode(); ++m) header.push_back(HeaderText(summary.ModeName(m)));
  header.push_back(kAny);
  table.push_back(std::move(header));
  for (size_t b = 0; b <= summary.AnyBand(); ++b) {
    std::vector<std::string> line = {b < summary.AnyBand() ? summary.Bands[b].Name : kAny};
    for (size_t m = 0; m <= summary.AnyMode(); ++m) {
      const SummaryCell& cell = summary.At(b, m);
      line.push_back(std::to_string(confirmed ? cell.ConfirmedOf(kind) : cell.Of(kind)));
    }
    table.push_back(std::move(line));
  }
  return table;
}

// Tab-separated, or aligned: the band names to the left, the numbers to the
// right, two blanks between columns.
std::string TableText(const std::vector<std::vector<std::string>>& table, bool tsv) {
  std::string text;
  if (tsv) {
    for (const auto& line : table) {
      for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) text += '\t';
        text += line[i];
      }
      text += '\n';
    }
    return text;
  }
  std::vector<size_t> widths(table[0].size(), 0);
  for (const auto& line : table) {
    for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(line[i]));
  }
  for (const auto& line : table) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
      std::string pad(widths[i] - DisplayWidth(line[i]), ' ');
      if (i == 0) {
        out += line[i] + pad;
      } else {
        out += "  " + pad + line[i];
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    text += out + '\n';
  }
  return text;
}

}  // namespace

int RunSummary(const std::vector<std::string>& args) {
  OptionTable known;
  known.with_value = {"users", "log", "confirmed"};
  known.flags = {"contacts", "tsv"};
  Options options;
  if (!ParseCommandOptions("summary", args, known, {"users", "log"}, &options)) return 1;
  uint16_t confirmations = 0;
  if (!ConfirmationSet(options, &confirmations)) return 1;

  OpenFiles files;
  if (!OpenNamedFiles(options, &files)) return 1;
  AwardSummary summary = files.questions().SummarizeAwards(confirmations, nullptr);
  AwardKind kind = options.Flag("contacts") ? AwardKind::kContact : AwardKind::kStation;
  std::string text = TableText(TableCells(summary, kind, confirmations != 0), options.Flag("tsv"));
  return WriteText(text, "table") ? 0 : 1;
}
