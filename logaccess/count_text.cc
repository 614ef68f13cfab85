#include "logaccess/count_text.h"

#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <cstring>

#include "platform/port/cp932.h"

namespace {

struct NumericSettings {
  std::string separator = ",";
  int group = 3;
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
  if (grouping && grouping[0] > 0 && grouping[0] != CHAR_MAX) settings.group = grouping[0];
  freelocale(loc);
  return settings;
}

}  // namespace

std::string CountTextWith(int32_t count, std::string_view separator, int group) {
  int64_t value = count;
  bool negative = value < 0;
  if (negative) value = -value;
  std::string digits = std::to_string(value);
  if (group <= 0) group = 3;
  std::string text;
  if (negative) text += '-';
  size_t first = digits.size() % group;
  if (first == 0) first = group;
  text.append(digits, 0, first);
  for (size_t i = first; i < digits.size(); i += group) {
    text.append(separator);
    text.append(digits, i, group);
  }
  return text;
}

std::string CountText(int32_t count) {
  static const NumericSettings settings = ReadLocaleSettings();
  return CountTextWith(count, settings.separator, settings.group);
}
