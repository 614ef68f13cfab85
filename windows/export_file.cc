// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/export_file.h"

#include <algorithm>
#include <cstdint>

#include "logaccess/count_text.h"
#include "platform/dialog_seam.h"
#include "platform/progress_dialog.h"
#include "platform/text.h"
#include "port/files.h"

namespace {

// Turns the file picked in an open dialog into one the log library can open. Empty names, absent
// files and library files pass straight through; for the rest, the import service runs as the task
// of a progress dialog, and its callback feeds that dialog's label and bar. The outcome it leaves
// behind then selects the path, the message box or the nullopt that the caller gets.
struct ImportTexts {
  std::string log_title, user_list_title;
  std::string reading, records, writing, cancel, cancelling, title;
};

// Built once, on the first call; the reference stays valid afterwards, so the progress callback
// can hold it.
const ImportTexts& TextsOfImport() {
  using vcl::Sjis;
  static const ImportTexts texts = {
      .log_title = Sjis("QSOデータの取り込み"),
      .user_list_title = Sjis("ユーザーリストの取り込み"),
      .reading = Sjis("を読み込んでいます…"),
      .records = Sjis(" 件"),
      .writing = Sjis("の取り込みを仕上げています…"),
      .cancel = Sjis("キャンセル"),
      .cancelling = Sjis("取り込みを取り消しています…"),
      .title = Sjis("ペムリック"),
  };
  return texts;
}

// Searching bytes is sound in CP932: the second byte of a two-byte character is never 0x2F, the
// slash. "/logs/a.adi" gives "a.adi"; a name without a slash comes back whole.
std::string FileNameOf(const std::string& cp932_path) {
  size_t slash = cp932_path.rfind('/');
  return slash == std::string::npos ? cp932_path : cp932_path.substr(slash + 1);
}

// The program's name for a file the import service named (the file
// system's); where CP932 cannot hold it, the bytes as they are, which the
// library tries as well.
std::string ProgramName(const std::string& native) {
  std::string cp932;
  return port::ProgramPath(native, &cp932) ? cp932 : native;
}

}  // namespace

std::optional<LibraryFile> LibraryFileFor(const std::string& chosen, importer::ExportKind kind,
                                          bool again) {
  const LibraryFile as_is{chosen, false};
  if (chosen.empty() || !port::FileExists(chosen)) return as_is;
  const std::string native = port::ExistingNativePath(chosen);
  if (importer::DetectExportFormat(native, kind) == importer::ExportFormat::kLibraryFile) {
    return as_is;
  }

  const ImportTexts& t = TextsOfImport();
  const bool log = kind == importer::ExportKind::kLog;
  const std::string quoted = vcl::Sjis("「") + FileNameOf(chosen) + vcl::Sjis("」");
  vcl::ProgressDialog dialog(log ? "logImportDialog" : "userListImportDialog");
  dialog.Title = log ? t.log_title : t.user_list_title;
  dialog.Label = quoted + t.reading;
  dialog.CancelText = t.cancel;
  dialog.CancellingLabel = t.cancelling;

  // Filled in by the task through a reference, so it must outlive Execute and is read only after
  // it.
  importer::ImportOutcome outcome;
  dialog.Execute([&](vcl::ProgressTask& task) {
    importer::ImportRequest request;
    request.export_path = native;
    request.kind = kind;
    request.cancel = &task.CancelFlag();
    request.again = again;
    request.progress = [&task, &quoted, &t](const importer::ImportProgress& p) {
      if (p.writing) {
        task.SetLabel(quoted + t.writing);
        task.SetProgress(0, 0);
        return;
      }
      // The count is capped before it is narrowed: 3,000,000,000 records show as 2,147,483,647,
      // where a bare cast would turn negative.
      const std::string count =
          CountText(static_cast<int32_t>(std::min<int64_t>(p.records, INT32_MAX))) + t.records;
      task.SetLabel(quoted + t.reading + "  " + count);
      // A share needs a known position and a total above zero; otherwise 0 of 0 is passed.
      if (p.bytes_done >= 0 && p.bytes_total > 0) {
        task.SetProgress(p.bytes_done, p.bytes_total);
      } else {
        task.SetProgress(0, 0);
      }
    };
    outcome = importer::ImportExport(request);
  });

  switch (outcome.state) {
    // The service judges the format too, and its verdict also leads back to the chosen path.
    case importer::ImportState::kLibraryFile:
      return as_is;
    case importer::ImportState::kUnchanged:
    case importer::ImportState::kImported:
      if (!outcome.message.empty()) {
        vcl::MessageBox(vcl::Sjis(outcome.message), t.title, vcl::MsgIcon::kInformation);
      }
      return LibraryFile{ProgramName(outcome.library_path), true};
    case importer::ImportState::kStale:
      // The export could not be imported; its copy from before is used.
      vcl::MessageBox(vcl::Sjis(outcome.message), t.title, vcl::MsgIcon::kExclamation);
      return LibraryFile{ProgramName(outcome.library_path), true};
    case importer::ImportState::kCancelled:
      return std::nullopt;
    case importer::ImportState::kFailed:
      vcl::MessageBox(vcl::Sjis(outcome.message), t.title, vcl::MsgIcon::kExclamation);
      return std::nullopt;
  }
  // Reached only if the state holds none of the values listed above.
  return std::nullopt;
}
