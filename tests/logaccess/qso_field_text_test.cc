// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logaccess/qso_field_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the text that QsoFieldText gives for field numbers 1 to 15 and for numbers outside that
// range. The tests start from FullView, whose arrays hold no zero byte; two of them then shorten
// some arrays or set the flag word through SetFlags, and the results are compared with written-out
// texts.
void SetFlags(QsoView& view, uint16_t flags) {
  std::memcpy(reinterpret_cast<char*>(&view) + offsetof(QsoView, Flags), &flags, sizeof flags);
}

// A view with every field filled to its whole width and no zero byte in it,
// so that a field read past its width shows up as a wrong text.
QsoView FullView() {
  QsoView view;
  // The fill also lands in the pointer members, so each of those needs a real value below before
  // the view is read.
  std::memset(&view, 'x', sizeof view);
  std::memset(view.Call, 'C', sizeof view.Call);
  std::memset(view.Date, 'D', sizeof view.Date);
  std::memset(view.Time, 'T', sizeof view.Time);
  std::memset(view.Code, 'K', sizeof view.Code);
  std::memset(view.GridLoc, 'G', sizeof view.GridLoc);
  std::memset(view.Qsl, 'Q', sizeof view.Qsl);
  std::memset(view.TextArea, 'H', sizeof view.TextArea);
  SetFlags(view, 0);
  view.My = "59";
  view.Freq = "7.025";
  view.Mode = "CW";
  view.Name = "\x8E\x52\x93\x63";  // 山田
  view.Qth = "Tokyo";
  view.Remarks1 = "a&b";
  // A null pointer must read as an empty text: this is field 14 below.
  view.Remarks2 = nullptr;
  return view;
}

TEST(QsoFieldText, FieldsReadUpToTheirWidthOrPointer) {
  const QsoView view = FullView();
  struct Case {
    int32_t field;
    std::string text;
  } cases[] = {
      {1, std::string(21, 'C')},
      {2, std::string(9, 'D')},
      {3, std::string(7, 'T')},
      {4, std::string(764, 'H')},
      {5, "59"},
      {6, "7.025"},
      {7, "CW"},
      {8, std::string(7, 'K')},
      {9, std::string(7, 'G')},
      {10, std::string(4, 'Q')},
      {11, "\x8E\x52\x93\x63"},
      {12, "Tokyo"},
      {13, "a&b"},
      {14, ""},
      {15, "    "},
      {0, ""},
      {16, ""},
      {-1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QsoFieldText(view, c.field), c.text) << "field " << c.field;
  }
}

TEST(QsoFieldText, FixedFieldsEndAtTheirFirstZero) {
  QsoView view = FullView();
  std::strcpy(view.Call, "JA1ABC");
  std::strcpy(view.TextArea, "599");
  // Copied with memcpy, as strcpy would stop at the zero and leave out the N, which must not show
  // in the result.
  std::memcpy(view.Qsl, "Y\0N", 3);
  EXPECT_EQ(QsoFieldText(view, 1), "JA1ABC");
  EXPECT_EQ(QsoFieldText(view, 4), "599");
  EXPECT_EQ(QsoFieldText(view, 10), "Y");
}

// Each bit has its own column and a clear bit leaves a space, so the text keeps four characters:
// 0x0010 is bit 4 and gives a C in the second column.
TEST(QsoFieldText, FlagWordShowsBitsThreeToSix) {
  struct Case {
    uint16_t flags;
    const char* text;
  } cases[] = {
      {0x0078, "DC12"}, {0x0000, "    "}, {0x0010, " C  "},
      {0x0008, "D   "}, {0x0040, "   2"}, {0xFF87, "    "},  // bits 0-2 and 7-15 never show
      {0xFFFF, "DC12"},
  };
  QsoView view = FullView();
  for (const Case& c : cases) {
    SetFlags(view, c.flags);
    EXPECT_EQ(QsoFieldText(view, 15), c.text) << std::hex << c.flags;
  }
}

}  // namespace
