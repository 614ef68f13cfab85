// pemrick-cli award: the count of the certificate window, and its printed
// page as a PDF file.
#include <dlfcn.h>
#include <limits.h>

#include <cstdio>
#include <cstring>

#include "award/certificate_text.h"
#include "logaccess/zn_ops.h"
#include "query/conditions.h"
#include "query/questions.h"
#include "tools/pemrick_cli/certificate_pdf.h"
#include "tools/pemrick_cli/commands.h"

namespace {

// The module lies beside the log library in every layout (the build
// folder, the folder install, the package's library folder).  It is asked
// for by its full path: a sanitizer's dlopen searches from its own run
// path, not the tool's.
void* LoadPdfModule() {
  if (void* log_library = dlopen("libzarnel50.so", RTLD_LAZY | RTLD_NOLOAD)) {
    char folder[PATH_MAX] = {};
    const bool found = dlinfo(log_library, RTLD_DI_ORIGIN, folder) == 0;
    dlclose(log_library);
    if (found) {
      const std::string path = std::string(folder) + "/" + kCertificatePdfModule;
      if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    }
  }
  return dlopen(kCertificatePdfModule, RTLD_NOW | RTLD_LOCAL);
}

// The page through the PDF module, loaded now and kept until the process
// ends.  False, with the error reported, when the module or the file fails.
bool WritePdf(const CertificatePdfPage& page, const std::string& path) {
  void* module = LoadPdfModule();
  auto write =
      module ? reinterpret_cast<WriteCertificatePdfFunction>(dlsym(module, kCertificatePdfFunction))
             : nullptr;
  if (write == nullptr) {
    const char* why = dlerror();
    PrintError(std::string("cannot load the PDF writer ") + kCertificatePdfModule +
               (why ? std::string(": ") + why : std::string()));
    return false;
  }
  if (write(&page, path.c_str()) == 0) {
    PrintError("cannot write the PDF file " + path);
    return false;
  }
  return true;
}

}  // namespace

int RunAward(const std::vector<std::string>& args) {
  OptionTable known;
  known.with_value = {"users", "log", "call", "freq", "mode", "pdf"};
  known.flags = {"contacts"};
  Options options;
  if (!ParseCommandOptions("award", args, known, {"users", "log", "call"}, &options)) return 1;
  std::string call, freq, mode;
  if (!BoxText(options.Get("call"), true, &call) || !BoxText(options.Get("freq"), false, &freq) ||
      !BoxText(options.Get("mode"), true, &mode)) {
    PrintError("--call, --freq and --mode must be UTF-8 text that Shift-JIS can hold");
    return 1;
  }
  if (options.Has("pdf") && options.Get("pdf").empty()) {
    PrintError("--pdf needs a file name");
    return 1;
  }

  OpenFiles files;
  if (!OpenNamedFiles(options, &files)) return 1;
  UserListBlock* users = files.users();

  // The holder's name, before the count walks the list; a call sign that is
  // not listed gets no name.
  std::string name_field;
  if (Zn().User_Seek(users, call.c_str()) > 0) {
    name_field.assign(users->UserName, strnlen(users->UserName, sizeof(users->UserName)));
  }
  std::string holder = HolderLineStart(call);

  Conditions conditions = DeriveConditions(freq.c_str(), mode.c_str());
  AwardKind kind = options.Flag("contacts") ? AwardKind::kContact : AwardKind::kStation;
  int32_t count = files.questions().CountAward(kind, conditions, nullptr);

  if (options.Has("pdf")) {
    const std::string holder_line = HolderLineWithName(holder, NameText(name_field));
    const std::string date_text = TodayDateText();
    const std::string condition_text =
        ConditionText(conditions.FilterMask, freq, conditions.ModeKey);
    CertificatePdfPage page;
    page.holder_line = holder_line.c_str();
    page.contact_award = kind == AwardKind::kContact ? 1 : 0;
    page.award_count = count;
    page.filter_mask = conditions.FilterMask;
    page.date_text = date_text.c_str();
    page.condition_text = condition_text.c_str();
    if (!WritePdf(page, options.Get("pdf"))) return 1;
  }
  if (printf("%d\n", static_cast<int>(count)) < 0 || fflush(stdout) != 0) {
    PrintError("cannot write the count");
    return 1;
  }
  return 0;
}
