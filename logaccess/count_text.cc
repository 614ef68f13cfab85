// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logaccess/count_text.h"

#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <cstring>
#include <vector>

#include "port/cp932.h"

namespace {

struct NumericSettings {
  std::string separator = ",";
  std::string grouping = "\3";  // group sizes from the right, as the locale gives them
};

NumericSettings ReadLocaleSettings() {
  NumericSettings settings;
  locale_t loc = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return settings;
  const char* sep = nl_langinfo_l(THOUSEP, loc);
  const char* grouping = nl_langinfo_l(GROUPING, loc);
  const char* codeset = nl_langinfo_l(CODESET, loc);
  if (sep && *sep) {
    std::string converted;
    bool utf8 = codeset && (strcmp(codeset, "UTF-8") == 0 || strcmp(codeset, "utf8") == 0);
    if (!utf8) {
      // Single-byte locales keep ASCII separators only; anything else is unsafe to reinterpret.
      if (static_cast<unsigned char>(sep[0]) < 0x80 && sep[1] == '\0') settings.separator = sep;
    } else if (port::Utf8ToCp932(sep, &converted) && !converted.empty()) {
      settings.separator = converted;
    }
  }
  if (grouping && grouping[0] > 0 && grouping[0] != CHAR_MAX) settings.grouping = grouping;
  freelocale(loc);
  return settings;
}

}  // namespace

std::string CountTextWith(int32_t count, std::string_view separator, std::string_view grouping) {
  int64_t value = count;
  bool negative = value < 0;
  if (negative) value = -value;
  std::string digits = std::to_string(value);
  // The groups from the right: each size of `grouping` in turn, the last one
  // repeating; a size of CHAR_MAX (or none at all) leaves the rest whole.
  std::vector<std::string_view> groups;
  std::string_view rest = digits;
  for (size_t i = 0; !rest.empty();) {
    int size = i < grouping.size() ? static_cast<signed char>(grouping[i]) : 0;
    if (size <= 0 || size == CHAR_MAX || static_cast<size_t>(size) >= rest.size()) {
      groups.push_back(rest);
      break;
    }
    groups.push_back(rest.substr(rest.size() - size));
    rest.remove_suffix(size);
    if (i + 1 < grouping.size()) ++i;
  }
  std::string text;
  if (negative) text += '-';
  for (size_t g = groups.size(); g-- > 0;) {
    text.append(groups[g]);
    if (g > 0) text.append(separator);
  }
  return text;
}

std::string CountText(int32_t count) {
  static const NumericSettings settings = ReadLocaleSettings();
  return CountTextWith(count, settings.separator, settings.grouping);
}
