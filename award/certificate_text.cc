// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "award/certificate_text.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "logaccess/count_text.h"
#include "port/cp932.h"

namespace {

using port::Sjis;

// The cast matters: where char is signed, the lead bytes of CP932 from 0x81 up would be negative
// and be trimmed as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string NameText(std::string_view user_name_field) {
  std::string_view name = user_name_field;
  size_t end = name.find('\0');
  if (end != std::string_view::npos) name = name.substr(0, end);
  // At most the field's 13 bytes, and never half a character.
  name = name.substr(0, port::Cp932PrefixLength(name, sizeof(UserListBlock::UserName)));
  while (!name.empty() && IsBlankOrControl(name.front())) name.remove_prefix(1);
  // A trail byte of CP932 is never below 0x40, so trimming from the end
  // cannot split a character.
  while (!name.empty() && IsBlankOrControl(name.back())) name.remove_suffix(1);
  // The honorific brings its own blank, so a name that trims to nothing still gives a valid text.
  return std::string(name) + Sjis(" 様");
}

std::string HolderLineStart(std::string_view call) { return "   " + std::string(call); }

std::string HolderLineWithName(std::string_view holder_line_start, std::string_view name_text) {
  std::string line(holder_line_start);
  // With an empty name this blank and the one in " 様" stand side by side. PrintJobNameText relies
  // on a blank following the call sign.
  line += ' ';
  line += name_text;
  return line;
}

std::string PaddedCountText(int32_t count) {
  // The three tests add up rather than exclude each other: 5000 gets one blank, 150 gets three, 42
  // gets four. There is no step below 10, so 7 gets four as well.
  std::string blanks;
  if (count < 10000) blanks += ' ';
  if (count < 1000) blanks += "  ";
  if (count < 100) blanks += ' ';
  return blanks + CountText(count);
}

std::string CountLineText(AwardKind kind, int32_t count) {
  // A count of contacts stated as stations worked would be a wrong result
  // on paper: the page says what the window says.
  if (kind == AwardKind::kContact) {
    return Sjis("ユーザーと") + PaddedCountText(count) + Sjis("回交信");
  }
  return Sjis("ユーザー") + PaddedCountText(count) + Sjis("局と交信");
}

std::string SentenceText(AwardKind kind, int32_t count) {
  // The first, third and fourth lines repeat the wording of PrintGreetingText, PrintDoneText and
  // PrintCertifyText; a change here must be made there too, or window and page differ.
  return Sjis("貴局は Zarnel") + '\r' + CountLineText(kind, count) + '\r' + Sjis("しました。") +
         '\r' + Sjis("ここに証明いたします。");
}

std::string WindowSignatureText() { return Sjis("Zarnel作者") + '\r' + Sjis("並びにスタッフ一同"); }

std::string DateText(int year, int month, int day) {
  // Large enough for any three int values: at most 11 characters each and three kanji of 3 bytes
  // in UTF-8 make 42 bytes and the closing zero. For 2027, 3, 5 the text is "2027年 3月 5日".
  char utf8[64];
  snprintf(utf8, sizeof(utf8), "%d年%2d月%2d日", year, month, day);
  return Sjis(utf8);
}

std::string TodayDateText() {
  time_t now = time(nullptr);
  struct tm local;
  // When the local time cannot be worked out, the certificate is still made, dated 1 January 1970.
  if (localtime_r(&now, &local) == nullptr) return DateText(1970, 1, 1);
  // struct tm counts years from 1900 and months from 0.
  return DateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string ConditionText(const Conditions& conditions, std::string_view freq_text) {
  const int32_t mask = conditions.FilterMask;
  if (mask <= 0) return std::string();
  // The key is the mode box's first four bytes; shown, it ends before a
  // character those four bytes cut in half.
  std::string_view key(conditions.ModeKey, strnlen(conditions.ModeKey, kModeKeyLength));
  key = key.substr(0, port::Cp932PrefixLength(key, key.size()));
  // For the frequency text "7", the mode key "CW" and a LoTW confirmation, with all three bits
  // set, this grows to "7MHz CW・LoTW確認済み". The frequency text and the key are CP932 already and
  // are appended as they are; only the Japanese literals go through Sjis.
  std::string inner;
  if (mask & kBandCondition) inner += std::string(freq_text) + "MHz";
  if (mask & kModeCondition) {
    if (mask & kBandCondition) inner += ' ';
    inner += key;
  }
  if (mask & kConfirmationCondition) {
    if (!inner.empty()) inner += Sjis("・");
    inner += ConfirmationNames(conditions.Confirmations) + Sjis("確認済み");
  }
  return Sjis("（但し、") + inner + Sjis("にて）");
}

std::string ConfirmationNames(uint16_t confirmations) {
  // The order of the rows is the order in the text. A bit without a row here is passed over
  // silently, so a new confirmation needs its own row.
  const std::pair<uint16_t, const char*> names[] = {
      {kCardConfirmation, "紙QSL"}, {kLotwConfirmation, "LoTW"}, {kEqslConfirmation, "eQSL"}};
  std::string text;
  for (const auto& [bit, name] : names) {
    if ((confirmations & bit) == 0) continue;
    if (!text.empty()) text += '/';
    text += Sjis(name);
  }
  return text;
}

std::string NoticeText(int32_t count) {
  return count < 100 ? Sjis("もっと頑張りましょう！") : std::string();
}

std::string PrintRemarkText(int32_t count) {
  // The lower limit is tested first: 99 stops here, 100 to 999 reach the next line.
  if (count < 100) return Sjis("ちょっと印刷できる数字じゃありませんな。(^_^;)");
  if (count < 1000) return Sjis("1,000局以上は交信したいところですな。(^_^;)");
  return std::string();
}

std::string PrintGreetingText() { return Sjis("貴局は Zarnel"); }
std::string PrintDoneText() { return Sjis("しました。"); }
std::string PrintCertifyText() { return Sjis("ここに証明いたします。"); }
std::string PrintSignatureLine1Text() { return Sjis("Zarnel の作者"); }
std::string PrintSignatureLine2Text() { return Sjis("並びにスタッフ一同"); }
std::string ProductNameText() { return Sjis("Zarnel ペムリック"); }

std::string PrintJobNameText(std::string_view holder_line) {
  // A call sign holds no blank, and CP932 trail bytes are never blanks.
  size_t start = holder_line.find_first_not_of(' ');
  std::string name = Sjis("交信証明");
  if (start == std::string_view::npos) return name;
  // In "   CALL name" start is 3 and end is 7, which gives the four bytes "CALL". Without a later
  // blank, end is npos, and as a length that takes the rest of the line.
  size_t end = holder_line.find(' ', start);
  return name + ' ' +
         std::string(holder_line.substr(start, end == std::string_view::npos ? end : end - start));
}

int32_t FitConditionSize(int32_t largest, const std::function<int32_t(int32_t size)>& width_at,
                         int32_t limit) {
  // Size 1 is returned without being measured, and so is a `largest` of 1 or less. A width_at that
  // sets a font leaves it at the last size tried, so the caller sets the returned size itself.
  int32_t size = largest;
  while (size > 1 && width_at(size) > limit) --size;
  return size;
}

int32_t FitHolderPoints(const std::function<int32_t(int32_t points)>& width_at, int32_t limit) {
  int32_t size = kHolderLargestPoints;
  while (size > 1 && width_at(size) >= limit) --size;
  // The step down happens even when the first try fits, so 42 is never returned: a short line gets
  // 41, one that first fits at 30 gets 29.
  return size > 1 ? size - 1 : 1;
}
