// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/znlog/commands.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "import/adif_import.h"
#include "import/demo_data.h"
#include "import/folders.h"
#include "import/input_file.h"
#include "import/log_csv_import.h"
#include "import/user_import.h"
#include "tools/znlog/progress.h"

namespace znlog {
namespace {

// True when path ends in ext with a name before it (".mst" alone names no
// file).
bool HasExtension(const std::string& path, const char* ext) {
  return path.size() > std::strlen(ext) && importer::EndsWithIgnoreCase(path, ext);
}

void Warn(const std::string& text) { std::fprintf(stderr, "znlog: warning: %s\n", text.c_str()); }

// An import or the demo that failed: nothing of it was written.
int Fail(const zarnel50::Status& s, const std::string& out) {
  std::string message = s.message();
  if (s.code() == zarnel50::Status::kExists) message += " (use --force to replace it)";
  Complain(message);
  Complain("nothing written to " + out);
  return 1;
}

// The import's options; its warnings and progress go through the progress
// line, which takes itself off the screen before each warning.
importer::ImportOptions ImportOptionsOf(const Options& options, ProgressLine* progress) {
  importer::ImportOptions o;
  o.encoding = options.encoding;
  o.replace_existing = options.force;
  o.strict = options.strict;
  o.warn = [progress](const std::string& text) {
    progress->Clear();
    Warn(text);
  };
  o.progress = [progress](const importer::ImportProgress& p) { progress->Update(p); };
  return o;
}

// Makes the output's folder when it is missing, and says so.  On a failed
// import the folders made are taken away again (RemoveMadeFolders).
bool MakeOutputFolder(const std::string& out, std::vector<std::string>* made) {
  zarnel50::Status s = importer::MakeFolders(importer::FolderOfPath(out), made);
  if (!s.ok()) {
    Complain(s.message());
    Complain("nothing written to " + out);
    return false;
  }
  if (!made->empty()) Complain("made the folder " + made->back());
  return true;
}

// One import: the output's folder, the progress line, the summary.
template <typename Result, typename Run>
int RunImport(const Options& options, Run run) {
  const std::string& in = options.operands[0];
  const std::string& out = options.operands[1];
  std::vector<std::string> made;
  if (!MakeOutputFolder(out, &made)) return 1;
  Result result;
  ProgressLine progress(STDERR_FILENO, ProgressLine::WantedOn(STDERR_FILENO), in, out);
  zarnel50::Status s = run(in, out, ImportOptionsOf(options, &progress), &result);
  progress.Clear();
  if (!s.ok()) {
    importer::RemoveMadeFolders(made);
    return Fail(s, out);
  }
  Complain(result.Summary(in));
  return 0;
}

}  // namespace

void Complain(const std::string& message) { std::fprintf(stderr, "znlog: %s\n", message.c_str()); }

int ImportAdif(const Options& options) {
  if (!HasExtension(options.operands[1], ".mst")) {
    Complain(options.operands[1] + ": a log's name ends in \".mst\"");
    return 2;
  }
  return RunImport<importer::AdifImportResult>(options, importer::ImportAdif);
}

int ImportCsv(const Options& options) {
  if (!HasExtension(options.operands[1], ".mst")) {
    Complain(options.operands[1] + ": a log's name ends in \".mst\"");
    return 2;
  }
  return RunImport<importer::LogCsvImportResult>(options, importer::ImportLogCsv);
}

int ImportUsers(const Options& options) {
  if (!HasExtension(options.operands[1], ".usr")) {
    Complain(options.operands[1] + ": a user list's name ends in \".usr\"");
    return 2;
  }
  return RunImport<importer::UserImportResult>(options, importer::ImportUsers);
}

int Demo(const Options& options) {
  importer::DemoFiles files;
  zarnel50::Status s = importer::WriteDemo(options.operands[0], options.force, &files);
  if (!s.ok()) return Fail(s, options.operands[0]);
  std::printf("%s: %lld users\n%s: %lld records\n", files.user_list.c_str(),
              static_cast<long long>(files.users), files.log.c_str(),
              static_cast<long long>(files.records));
  return 0;
}

}  // namespace znlog
