// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// certificate_text.h - the texts of the certificate, on the window and on the
// printed page, made from the count, the holder and the conditions.
//
// Every text here is CP932 bytes, as the forms and records hold them.  The
// fixed wording is written below as UTF-8 literals and converted to CP932
// where it is used (port::Utf8ToCp932), which keeps the Japanese readable in
// the source.
#ifndef PEMRICK_AWARD_CERTIFICATE_TEXT_H_
#define PEMRICK_AWARD_CERTIFICATE_TEXT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "query/conditions.h"
#include "query/questions.h"

// The holder's name with the honorific: the name field (up to its first zero
// byte, at most 13 bytes, cut before a character those 13 bytes would split)
// without leading and trailing blanks and control characters, then " 様".
// An empty field gives " 様" alone.
std::string NameText(std::string_view user_name_field);

// The holder line as the window first holds it: three blanks and the
// upper-cased call sign.
std::string HolderLineStart(std::string_view call);

// The whole holder line: its start, a blank and the name text.
std::string HolderLineWithName(std::string_view holder_line_start, std::string_view name_text);

// The count text with blanks in front: one below 10000, two more below 1000,
// one more below 100.
std::string PaddedCountText(int32_t count);

// The line with the count, on the window and on the page: ユーザー, padded
// count, 局と交信 (station award) or ユーザーと, padded count, 回交信
// (contact award).
std::string CountLineText(AwardKind kind, int32_t count);

// The window's four-line sentence, its lines separated by a carriage return;
// the second is CountLineText.
std::string SentenceText(AwardKind kind, int32_t count);

// The window's signature, two lines separated by a carriage return.
std::string WindowSignatureText();

// The date line: "%d年%2d月%2d日".
std::string DateText(int year, int month, int day);

// The date line for today's local date.
std::string TodayDateText();

// The condition line: empty when no condition is set (FilterMask 0);
// otherwise the frequency text with "MHz" (band), the mode key (mode), or
// both with a blank between, then the confirmations asked ("紙QSL", "LoTW",
// "eQSL" in this order, joined by "/", with "確認済み"; after a band or mode
// behind "・"), enclosed in "（但し、" and "にて）".
std::string ConditionText(const Conditions& conditions, std::string_view freq_text);

// The confirmations of a set as the windows name them ("紙QSL", "LoTW",
// "eQSL" in this order, joined by "/"); empty for none.
std::string ConfirmationNames(uint16_t confirmations);

// The notice shown before the window with the count: "もっと頑張りましょう！"
// below 100, empty from 100 on.
std::string NoticeText(int32_t count);

// The remark before the print question: one below 100, a milder one below
// 1000, empty from 1000 on.
std::string PrintRemarkText(int32_t count);

// The lines of the printed page.
std::string PrintGreetingText();        // 貴局は Zarnel
std::string PrintDoneText();            // しました。
std::string PrintCertifyText();         // ここに証明いたします。
std::string PrintSignatureLine1Text();  // Zarnel の作者
std::string PrintSignatureLine2Text();  // 並びにスタッフ一同
std::string ProductNameText();          // Zarnel ペムリック

// The print job's name, as queues and PDF files show it: 交信証明, a blank
// and the call sign, the holder line's first word (交信証明 alone when the
// line holds none).
std::string PrintJobNameText(std::string_view holder_line);

// Fits the holder line: tries the sizes 42, 41, ... 1 points and returns the
// size to set it in, one point below the first size at which `width_at`
// measures it narrower than `limit`.  The size never goes below 1 point: a
// line that fits only at 1 point, or not even there, is set at 1 point.
int32_t FitHolderPoints(const std::function<int32_t(int32_t points)>& width_at, int32_t limit);

inline constexpr int32_t kHolderLargestPoints = 42;

// Fits the condition line: the largest size from `largest` down to 1 at
// which `width_at` measures it no wider than `limit` (1 when none does), so
// that a short line keeps `largest` and a long one (one that names
// confirmations) stays whole.  The window fits its character height in
// pixels so, the page its points.
int32_t FitConditionSize(int32_t largest, const std::function<int32_t(int32_t size)>& width_at,
                         int32_t limit);

#endif  // PEMRICK_AWARD_CERTIFICATE_TEXT_H_
