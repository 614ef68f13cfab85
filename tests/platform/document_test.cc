// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "tests/support/temp_dir.h"

using testsupport::TempDir;

namespace {

class DocumentTest : public testing::Test {
 protected:
  ~DocumentTest() override { vcl::SetDocumentHandler({"xdg-open"}); }

  // A handler script that records its arguments and exits with `code`.
  std::string Handler(const std::string& body) {
    std::string script = dir.File("handler.sh");
    TempDir::Write(script, "#!/bin/sh\n" + body + "\n");
    chmod(script.c_str(), 0755);
    return script;
  }

  TempDir dir;
};

TEST_F(DocumentTest, PathReachesHandlerAsOneArgumentWithoutShell) {
  std::string doc = dir.File("a b;$(touch x)'.html");
  TempDir::Write(doc, "<html></html>");
  vcl::SetDocumentHandler({Handler("printf '%s|%s' \"$#\" \"$1\" > \"" + dir.File("args") + "\"")});
  EXPECT_TRUE(vcl::OpenDocumentWithHandler(doc));
  EXPECT_EQ(TempDir::Read(dir.File("args")), "1|" + doc);
  EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
}

// A name given in the file system's own encoding (the program's folder may
// have a name CP932 cannot hold) reaches the handler as the file's name.
TEST_F(DocumentTest, NameInTheFileSystemsOwnEncodingReachesTheHandler) {
  std::string doc = dir.File(
      "\xC3\x9C"
      "ber.html");  // Über.html, in UTF-8
  TempDir::Write(doc, "<html></html>");
  vcl::SetDocumentHandler({Handler("printf '%s' \"$1\" > \"" + dir.File("args") + "\"")});
  EXPECT_TRUE(vcl::OpenDocumentWithHandler(doc));
  EXPECT_EQ(TempDir::Read(dir.File("args")), doc);
}

TEST_F(DocumentTest, FailuresAreReported) {
  std::string doc = dir.File("pemrick.html");
  vcl::SetDocumentHandler({Handler("exit 0")});
  EXPECT_FALSE(vcl::OpenDocumentWithHandler(doc));  // no such file
  TempDir::Write(doc, "x");
  EXPECT_TRUE(vcl::OpenDocumentWithHandler(doc));
  vcl::SetDocumentHandler({Handler("exit 3")});  // what xdg-open gives without a handler
  EXPECT_FALSE(vcl::OpenDocumentWithHandler(doc));
  vcl::SetDocumentHandler({dir.File("no-such-program")});
  EXPECT_FALSE(vcl::OpenDocumentWithHandler(doc));
}

TEST_F(DocumentTest, WindowEventsAreHandledWhileHandlerRuns) {
  std::string doc = dir.File("pemrick.html");
  TempDir::Write(doc, "x");
  vcl::SetDocumentHandler({Handler("sleep 0.3")});
  bool fired = false;
  QTimer::singleShot(50, [&] { fired = true; });
  EXPECT_TRUE(vcl::OpenDocumentWithHandler(doc));
  EXPECT_TRUE(fired);
}

}  // namespace
