#include "tools/import/adif_record.h"

#include <cstring>

namespace importer {
namespace {

constexpr const char* kNames[kAdifFieldCount] = {
    "CALL",      "QSO_DATE",     "TIME_ON",  "RST_SENT",     "RST_RCVD",      "FREQ",
    "BAND",      "MODE",         "SUBMODE",  "CNTY",         "GRIDSQUARE",    "QSL_SENT",
    "QSL_RCVD",  "QSL_SENT_VIA", "QSL_RCVD_VIA", "LOTW_QSL_RCVD", "EQSL_QSL_RCVD", "NAME",
    "NAME_INTL", "QTH",          "QTH_INTL", "COMMENT",      "COMMENT_INTL",  "NOTES",
    "NOTES_INTL",
};

}  // namespace

const char* AdifFieldName(AdifField field) {
  return field < kAdifFieldCount ? kNames[field] : "";
}

AdifField LookupAdifField(std::string_view upper_name) {
  // Few names, told apart by length and first letter before a full compare.
  if (upper_name.size() < 3 || upper_name.size() > 13) return kAdifFieldCount;
  for (int f = 0; f < kAdifFieldCount; ++f) {
    const char* n = kNames[f];
    if (n[0] == upper_name[0] && std::strlen(n) == upper_name.size() &&
        std::memcmp(n, upper_name.data(), upper_name.size()) == 0) {
      return static_cast<AdifField>(f);
    }
  }
  return kAdifFieldCount;
}

}  // namespace importer
