// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The certificate as one value: the request read from the user list and
// every text of the window and the page, against the words as written.
#include "award/certificate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logaccess/zn_ops.h"
#include "port/cp932.h"
#include "tests/support/zn_test_support.h"

namespace {

using zntest::Sjis;

// Builds certificates from a request, a count and a date text and compares the resulting strings
// with literal Japanese wording. Sjis turns the UTF-8 literals into CP932 on the way in, and U8
// turns results back, so a failed comparison prints readable text. A request is filled by hand
// where the wording is under test, and read from small user and log files where the lookup is. The
// last test runs the whole path: files to request, request to questions, questions to a counted
// certificate.
std::string U8(const std::string& cp932) { return port::Cp932ToUtf8(cp932); }

TEST(MakeCertificateTest, EveryTextOfTheWindowAndThePage) {
  CertificateRequest request;
  request.CallSign = "JA1ABC";
  // The trailing blanks imitate a padded field; they must be gone from HolderLine, where one blank
  // stands between the name and 様.
  request.HolderNameField = Sjis("山田太郎  ");
  request.FrequencyText = "7";
  request.Conditions.FilterMask = kBandCondition | kModeCondition;
  // std::string::copy writes the two characters and no terminating zero, so the rest of ModeKey
  // stays as the request initialised it.
  std::string("CW").copy(request.Conditions.ModeKey, 2);
  struct {
    AwardKind kind;
    int32_t count;
    const char* count_line;
    const char* notice;
    const char* remark;
  } cases[] = {
      {AwardKind::kStation, 7, "ユーザー    7局と交信", "もっと頑張りましょう！",
       "ちょっと印刷できる数字じゃありませんな。(^_^;)"},
      {AwardKind::kContact, 150, "ユーザーと   150回交信", "",
       "1,000局以上は交信したいところですな。(^_^;)"},
      {AwardKind::kStation, 12345, "ユーザー12,345局と交信", "", ""},
  };
  // One request serves every case and only Kind changes, so a MakeCertificate that altered its
  // input would upset the later cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count_line);
    request.Kind = c.kind;
    // The date comes in as finished text, so the expected strings do not depend on the day the
    // test runs.
    const AwardCertificate cert = MakeCertificate(request, c.count, Sjis("2024年 3月 5日"));
    EXPECT_EQ(cert.Kind, c.kind);
    EXPECT_EQ(cert.AwardCount, c.count);
    EXPECT_EQ(cert.FilterMask, 3);
    EXPECT_EQ(U8(cert.HolderLine), "   JA1ABC 山田太郎 様");
    EXPECT_EQ(U8(cert.DateText), "2024年 3月 5日");
    EXPECT_EQ(U8(cert.ConditionText), "（但し、7MHz CWにて）");
    // The window's sentence is one string with carriage returns between its four lines; the page
    // takes the same words as separate fields, checked below.
    EXPECT_EQ(U8(cert.Sentence), std::string("貴局は Zarnel\r") + c.count_line +
                                     "\rしました。\rここに証明いたします。");
    EXPECT_EQ(U8(cert.Signature), "Zarnel作者\r並びにスタッフ一同");
    EXPECT_EQ(U8(cert.Notice), c.notice);
    EXPECT_EQ(U8(cert.PageGreeting), "貴局は Zarnel");
    EXPECT_EQ(U8(cert.PageCountLine), c.count_line);
    EXPECT_EQ(U8(cert.PageDone), "しました。");
    EXPECT_EQ(U8(cert.PageCertify), "ここに証明いたします。");
    // The page signs with different words from the window: "Zarnel の作者" here, "Zarnel作者" in
    // Signature.
    EXPECT_EQ(U8(cert.PageSignatureLine1), "Zarnel の作者");
    EXPECT_EQ(U8(cert.PageSignatureLine2), "並びにスタッフ一同");
    EXPECT_EQ(U8(cert.PageFooter), "Zarnel ペムリック");
    EXPECT_EQ(U8(cert.PrintRemark), c.remark);
    EXPECT_EQ(U8(cert.JobName), "交信証明 JA1ABC");
  }
}

TEST(MakeCertificateTest, NoConditionNoConditionLine) {
  CertificateRequest request;
  request.CallSign = "JR1XYZ";
  // A frequency text alone adds no condition: the mask decides, and it is left at its initial
  // value here.
  request.FrequencyText = "abc";
  const AwardCertificate cert = MakeCertificate(request, 100, "");
  EXPECT_EQ(cert.FilterMask, 0);
  EXPECT_EQ(cert.ConditionText, "");
  EXPECT_EQ(U8(cert.HolderLine), "   JR1XYZ  様");  // no name: two blanks before 様
}

// The request reads the holder's name from the user list, and only a listed
// holder's; the conditions come from the two texts.
TEST(MakeCertificateRequestTest, HolderNameOnlyOfAListedCallSign) {
  // Declared before files, so it is destroyed after them and the folder outlives the open files.
  zntest::TempDir dir;
  auto files =
      zntest::MakeFiles(dir, {{"JA1AAA", Sjis("山田")}, {"JA1AAB", ""}, {"JA1AAC", Sjis("佐藤")}},
                        {{"JA1AAA", "7", "CW"}});
  struct {
    const char* call;
    const char* name_field;
  } cases[] = {
      {"JA1AAA", "山田"}, {"JA1AAB", ""},
      {"JA1AAC", "佐藤"}, {"JA9ZZZ", ""},  // not listed: no one's name
      {"JA1AA", ""},                       // a listed call's first characters are no record
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // Whichever record was current before.
    ASSERT_GT(Zn().User_Seek(files->users(), "JA1AAC"), 0);
    // A lookup that misses must not fall back on the current record. The seek above has made
    // JA1AAC current, so for JA9ZZZ such a fallback would show as 佐藤 instead of an empty name.
    CertificateRequest r =
        MakeCertificateRequest(files->users(), AwardKind::kContact, c.call, "7", "CW");
    EXPECT_EQ(r.Kind, AwardKind::kContact);
    EXPECT_EQ(r.CallSign, c.call);
    EXPECT_EQ(U8(r.HolderNameField), c.name_field);
    EXPECT_EQ(r.FrequencyText, "7");
    EXPECT_EQ(r.Conditions.FilterMask, kBandCondition | kModeCondition);
    EXPECT_STREQ(r.Conditions.ModeKey, "CW");
  }
}

TEST(CountCertificateTest, CountsUnderTheRequestsConditions) {
  zntest::TempDir dir;
  // Under 7 and CW the third contact fails on the band and the fourth on the mode, which leaves
  // two of the four.
  auto files = zntest::MakeFiles(dir, {{"JA1AAA", Sjis("山田")}, {"JA1AAB", ""}},
                                 {{"JA1AAA", "7", "CW"},
                                  {"JA1AAA", "7", "CW"},
                                  {"JA1AAA", "14", "CW"},
                                  {"JA1AAB", "7", "SSB"}});
  CertificateRequest r =
      MakeCertificateRequest(files->users(), AwardKind::kContact, "JA1AAA", "7", "CW");
  zntest::RecordingProgress progress;
  AwardCertificate cert =
      CountCertificate(*ChooseQuestions(files->users(), files->log()), r, &progress);
  EXPECT_EQ(cert.AwardCount, 2);
  EXPECT_EQ(U8(cert.HolderLine), "   JA1AAA 山田 様");
  EXPECT_EQ(U8(cert.PageCountLine), "ユーザーと    2回交信");
  // Some progress must have been reported; how often is left open.
  EXPECT_FALSE(progress.events.empty());
}

}  // namespace
