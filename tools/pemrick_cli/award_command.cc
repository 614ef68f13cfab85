// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli award: the count of the certificate window, and its printed
// page as a PDF file.
#include <dlfcn.h>
#include <limits.h>

#include <cstdio>

#include "award/certificate.h"
#include "award/certificate_text.h"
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
bool WritePdf(const AwardCertificate& certificate, const std::string& path) {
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
  if (write(&certificate, path.c_str()) == 0) {
    PrintError("cannot write the PDF file " + path);
    return false;
  }
  return true;
}

}  // namespace

int RunAward(const std::vector<std::string>& args) {
  OptionTable known;
  known.with_value = {"users", "log", "call", "freq", "mode", "confirmed", "pdf"};
  known.flags = {"contacts"};
  Options options;
  if (!ParseCommandOptions("award", args, known, {"users", "log", "call"}, &options)) return 1;
  std::string call, freq, mode;
  if (!BoxText(options.Get("call"), true, &call) || !BoxText(options.Get("freq"), false, &freq) ||
      !BoxText(options.Get("mode"), true, &mode)) {
    PrintError("--call, --freq and --mode must be UTF-8 text that Shift-JIS can hold");
    return 1;
  }
  uint16_t confirmations = 0;
  if (!ConfirmationSet(options, &confirmations)) return 1;
  if (options.Has("pdf") && options.Get("pdf").empty()) {
    PrintError("--pdf needs a file name");
    return 1;
  }

  OpenFiles files;
  if (!OpenNamedFiles(options, &files)) return 1;
  UserListBlock* users = files.users();

  // The holder's name is read into the request before the count walks the
  // list; a call sign that is not listed gets no name.
  AwardKind kind = options.Flag("contacts") ? AwardKind::kContact : AwardKind::kStation;
  const CertificateRequest request =
      MakeCertificateRequest(users, kind, call, freq, mode, confirmations);
  const int32_t count = CountRequestedAward(files.questions(), request, nullptr);
  // The texts only for the page: the count alone reads no locale or time zone.
  if (options.Has("pdf") &&
      !WritePdf(MakeCertificate(request, count, TodayDateText()), options.Get("pdf"))) {
    return 1;
  }
  if (printf("%d\n", static_cast<int>(count)) < 0 || fflush(stdout) != 0) {
    PrintError("cannot write the count");
    return 1;
  }
  return 0;
}
