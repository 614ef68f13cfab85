// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fonts.h - the window and printer font faces the program names, mapped to
// the Japanese fonts installed from Debian's packages.
#ifndef PEMRICK_PORT_FONTS_H_
#define PEMRICK_PORT_FONTS_H_

#include <string_view>

namespace port {

// Face names as the program's forms store them (CP932 bytes).
inline constexpr std::string_view kFaceFixedSys = "FixedSys";
inline constexpr std::string_view kFacePMincho =  // ＭＳ Ｐ明朝
    "\x82\x6C\x82\x72\x20\x82\x6F\x96\xBE\x92\xA9";
inline constexpr std::string_view kFacePGothic =  // ＭＳ Ｐゴシック
    "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

// The installed family that stands in for a face name; an unknown name is
// passed through, so fontconfig picks its nearest match.
inline std::string_view FontFamilyFor(std::string_view cp932_face) {
  if (cp932_face == kFacePMincho) return "IPAPMincho";
  if (cp932_face == kFacePGothic) return "IPAPGothic";
  if (cp932_face == kFaceFixedSys) return "IPAGothic";  // fixed pitch, as FixedSys
  return cp932_face;
}

}  // namespace port

#endif  // PEMRICK_PORT_FONTS_H_
