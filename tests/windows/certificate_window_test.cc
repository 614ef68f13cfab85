// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The certificate window in the running program: the main window's award
// buttons show it over a user list and a log made by the library's writer,
// on Qt's offscreen platform, with a scripted operator.
#include "windows/certificate_window.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFontMetrics>
#include <QPrinter>
#include <QScreen>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "award/certificate.h"
#include "award/print_certificate.h"
#include "logaccess/zn_ops.h"
#include "platform/print/current_printer.h"
#include "platform/screen.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripted_seam.h"
#include "platform/text.h"
#include "port/fonts.h"
#include "query/conditions.h"
#include "tests/app/running_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/zn_test_support.h"

namespace {

using vcl::MsgButtons;
using vcl::MsgIcon;
using vcl::MsgResult;

std::string S(const char* utf8) { return vcl::Sjis(utf8); }

// The operator, who also notes for every message box whether the window
// had been put on the screen by then, and what its sentence read.
class Operator : public vcl::ScriptedSeam {
 public:
  MsgResult ShowMessage(const vcl::MessageRequest& request) override {
    CertificateWindow* window =
        RunningProgram() != nullptr ? RunningProgram()->certificate_window() : nullptr;
    QWindow* w = window != nullptr ? window->windowHandle() : nullptr;
    window_on_screen.push_back(w != nullptr && w->isVisible());
    sentence.push_back(window != nullptr ? window->controls().sentence->Caption() : std::string());
    return ScriptedSeam::ShowMessage(request);
  }
  std::vector<bool> window_on_screen;
  std::vector<std::string> sentence;
};

// n listed users JA1AAA, JA1AAB, ..., each with a name of their own.
std::vector<zntest::User> Users(int n) {
  std::vector<zntest::User> users;
  for (int i = 0; i < n; ++i) {
    std::string call = "JA1";
    call += static_cast<char>('A' + i / 676 % 26);
    call += static_cast<char>('A' + i / 26 % 26);
    call += static_cast<char>('A' + i % 26);
    users.push_back({call, S("局長") + std::to_string(i)});
  }
  return users;
}

// `n` contacts on 7 MHz in CW with `call`.
std::vector<zntest::Contact> Contacts(const std::string& call, int n) {
  return std::vector<zntest::Contact>(n, zntest::Contact(call, "7", "CW"));
}

class CertificateWindowTest : public testing::Test {
 protected:
  CertificateWindowTest() : scoped_seam_(&seam) {}
  ~CertificateWindowTest() override { Stop(); }

  // The program started over the two files (in a folder of their own),
  // both opened without a question.
  void Start(const std::vector<zntest::User>& users, const std::vector<zntest::Contact>& contacts) {
    Stop();
    std::string folder = dir_.File("run" + std::to_string(++runs_));
    std::filesystem::create_directory(folder);
    std::string error;
    std::string usr = folder + "/UserList.usr", mst = folder + "/log.mst";
    ASSERT_TRUE(zntest::WriteUsers(usr, users, &error)) << error;
    ASSERT_TRUE(zntest::WriteLog(mst, contacts, &error)) << error;
    FILE* ini = fopen((folder + "/pemrick.ini").c_str(), "w");
    ASSERT_NE(ini, nullptr);
    fprintf(ini, "[Config]\nLogUser_U=%s\nDataPath=%s\n", usr.c_str(), mst.c_str());
    fclose(ini);
    program_ = std::make_unique<Program>(folder + "/pemrick");
    RunningProgram() = program_.get();
    program_->Start();
    ASSERT_FALSE(program_->application().Terminated());
    ASSERT_TRUE(seam.shown.empty());
  }

  // The main window's close query closes both files; then the windows go.
  void Stop() {
    if (!program_) return;
    bool can_close = false;
    Main().OnClosing(can_close);
    program_.reset();
    RunningProgram() = nullptr;
  }

  // Types the boxes and presses "アワード １" (station) or "アワード ２"
  // (contact); returns when the window has been closed again.
  void Award(bool contacts, const std::string& call, const std::string& freq = "",
             const std::string& mode = "") {
    Main().controls().callSignBox->SetText(call);
    Main().controls().frequencyBox->SetText(freq);
    Main().controls().modeBox->SetText(mode);
    if (contacts) {
      Main().controls().contactAwardButton->click();
    } else {
      Main().controls().stationAwardButton->click();
    }
  }

  // The messages shown with that text.
  int Shown(const std::string& text) const {
    int n = 0;
    for (const auto& m : seam.Messages()) n += m.text == text;
    return n;
  }

  Operator seam;
  zntest::TempDir dir_;
  // Settings that would go to the configuration folder stay in the test's.
  testsupport::ScopedConfigHome config_home_{dir_.File("config"), dir_.File("home")};

 private:
  vcl::ScopedSeam scoped_seam_;
  std::unique_ptr<Program> program_;
  int runs_ = 0;
};

TEST_F(CertificateWindowTest, LayoutFontsAndScreenshot) {
  std::vector<zntest::User> users = Users(3);
  users[0].name = S("山田太郎");
  Start(users, Contacts("JA1AAA", 150));
  bool checked = false;
  seam.on_modal = [&](vcl::Form&) {
    CertificateWindow& w = Certificate();
    const CertificateWindow::Controls& c = w.controls();
    EXPECT_EQ(w.Caption(), S(" 交 信 証 明"));
    EXPECT_EQ(w.ClientWidth(), 730);
    EXPECT_EQ(w.ClientHeight(), 511);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // fixed dialog border
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(w.font().family(), "IPAPMincho");
    EXPECT_EQ(w.focusWidget(), c.closeButton);
    // Centred on the screen.
    QRect screen = w.screen()->geometry();
    EXPECT_NEAR(w.frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(w.frameGeometry().center().y(), screen.center().y(), 2);

    // Creation order, positions and fonts.
    std::vector<QObject*> order;
    for (QObject* o : w.children()) {
      if (o->isWidgetType()) order.push_back(o);
    }
    EXPECT_EQ(order, (std::vector<QObject*>{c.holderLine, c.smallLogo, c.signatureLine, c.dateLine,
                                            c.sentence, c.largeLogo, c.conditionLine, c.printButton,
                                            c.closeButton}));
    struct {
      vcl::Label* label;
      QPoint at;
      const char* family;
      int pixels;  // 0: set in points
      bool bold, underline;
      QColor color;
    } labels[] = {
        {c.holderLine, {27, 27}, "IPAPMincho", 0, false, false, Qt::black},
        {c.signatureLine, {387, 423}, "IPAPGothic", 31, true, true, Qt::red},
        {c.dateLine, {333, 360}, "IPAPMincho", 27, true, false, Qt::black},
        {c.sentence, {27, 99}, "IPAPMincho", 63, false, false, Qt::black},
        {c.conditionLine, {351, 252}, "IPAPMincho", 27, false, false, Qt::black},
    };
    for (const auto& l : labels) {
      SCOPED_TRACE(l.label->Name());
      EXPECT_EQ(l.label->pos(), l.at);
      EXPECT_EQ(l.label->font().family(), l.family);
      if (l.pixels > 0) {
        EXPECT_EQ(l.label->font().pixelSize(), l.pixels);
      }
      EXPECT_EQ(l.label->font().bold(), l.bold);
      EXPECT_EQ(l.label->font().underline(), l.underline);
      EXPECT_EQ(l.label->palette().color(QPalette::WindowText), l.color);
      // Each label holds its whole text.
      EXPECT_GE(l.label->width(), l.label->sizeHint().width());
      EXPECT_GE(l.label->height(), l.label->sizeHint().height());
    }
    EXPECT_EQ(c.smallLogo->geometry(), QRect(0, 377, 325, 118));
    EXPECT_EQ(c.smallLogo->Picture().size(), QSize(245, 90));
    EXPECT_TRUE(c.smallLogo->hasScaledContents());
    EXPECT_TRUE(c.smallLogo->isVisible());
    EXPECT_EQ(c.largeLogo->geometry(), QRect(549, 441, 118, 46));
    EXPECT_EQ(c.largeLogo->Picture().size(), QSize(615, 341));
    EXPECT_FALSE(c.largeLogo->isVisible());
    EXPECT_EQ(c.printButton->geometry(), QRect(540, 385, 73, 28));
    EXPECT_EQ(c.closeButton->geometry(), QRect(621, 385, 73, 28));
    EXPECT_EQ(c.printButton->text(), QString::fromUtf8("印刷"));
    EXPECT_EQ(c.closeButton->text(), QString::fromUtf8("閉じる"));
    for (QWidget* b :
         {static_cast<QWidget*>(c.printButton), static_cast<QWidget*>(c.closeButton)}) {
      EXPECT_EQ(b->font().family(), "IPAGothic");  // FixedSys
    }

    // The texts of a contact award of 150 on 7 MHz in CW.
    EXPECT_EQ(c.holderLine->Caption(), "   JA1AAA " + S("山田太郎 様"));
    EXPECT_EQ(c.sentence->Caption(), S("貴局は Zarnel\rユーザーと   150回交信\rしました。\r"
                                       "ここに証明いたします。"));
    EXPECT_EQ(c.sentence->text().count('\n'), 3);  // shown on four lines
    EXPECT_EQ(c.signatureLine->Caption(), S("Zarnel作者\r並びにスタッフ一同"));
    // Today's date, month and day right-aligned in two places.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(c.dateLine->text(),
              QString::asprintf("%d年%2d月%2d日", today.year(), today.month(), today.day()));
    EXPECT_EQ(w.Shown().DateText, c.dateLine->Caption());
    EXPECT_EQ(c.conditionLine->Caption(), S("（但し、7MHz CWにて）"));
    EXPECT_EQ(w.Shown().AwardCount, 150);
    EXPECT_EQ(w.Shown().FilterMask, 3);
    EXPECT_EQ(w.Shown().HolderLine, c.holderLine->Caption());
    EXPECT_EQ(vcl::ScreenCursor(), vcl::Cursor::kDefault);

    // Nothing overlaps: the sentence ends above the date, the date's line
    // and the condition stay clear of the buttons and the signature.
    EXPECT_LE(c.holderLine->geometry().bottom(), c.sentence->y());
    EXPECT_LE(c.sentence->geometry().bottom(), c.dateLine->y());
    EXPECT_LE(c.dateLine->geometry().bottom(), c.signatureLine->y());
    EXPECT_LE(c.signatureLine->geometry().right(), w.ClientWidth());
    EXPECT_LE(c.signatureLine->geometry().bottom(), w.ClientHeight());
    EXPECT_FALSE(c.signatureLine->geometry().intersects(c.closeButton->geometry()));
    EXPECT_LE(c.holderLine->geometry().right(), w.ClientWidth());

    EXPECT_FALSE(vcl::SaveScreenshot(w, "certificate").empty());
    c.closeButton->click();
    EXPECT_FALSE(w.Visible());
    checked = true;
  };
  Award(/*contacts=*/true, "ja1aaa", "7", "CW");
  EXPECT_TRUE(checked);
  EXPECT_TRUE(seam.Messages().empty());  // 150: no notice
  EXPECT_FALSE(Main().controls().progressBar->Visible());
}

TEST_F(CertificateWindowTest, SentenceByKindAndNoticeBelow100) {
  // 100 listed users; the log has worked the first `worked` of them, the
  // first one `first_times` times.
  struct {
    bool contacts;
    int worked, first_times;
    const char* line2;
    bool notice;
  } cases[] = {
      {false, 7, 1, "ユーザー    7局と交信", true},
      {false, 99, 1, "ユーザー    99局と交信", true},
      {false, 100, 1, "ユーザー   100局と交信", false},
      {true, 1, 99, "ユーザーと    99回交信", true},
      {true, 1, 100, "ユーザーと   100回交信", false},
      {true, 3, 150, "ユーザーと   152回交信", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line2);
    std::vector<zntest::User> users = Users(100);
    std::vector<zntest::Contact> contacts = Contacts(users[0].call, c.first_times);
    for (int i = 1; i < c.worked; ++i)
      contacts.push_back(zntest::Contact(users[i].call, "7", "CW"));
    seam.shown.clear();
    seam.window_on_screen.clear();
    seam.sentence.clear();
    Start(users, contacts);
    Award(c.contacts, "JA1AAA");
    std::string sentence =
        S("貴局は Zarnel\r") + S(c.line2) + S("\rしました。\rここに証明いたします。");
    EXPECT_EQ(Certificate().controls().sentence->Caption(), sentence);
    std::vector<vcl::MessageRequest> messages = seam.Messages();
    ASSERT_EQ(messages.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      EXPECT_EQ(messages[0].text, S("もっと頑張りましょう！"));
      EXPECT_EQ(messages[0].caption, S("Zarnel ペムリック"));
      EXPECT_EQ(messages[0].icon, MsgIcon::kExclamation);
      EXPECT_EQ(messages[0].buttons, MsgButtons::kOk);
      // Shown over the finished texts, before the window is on the screen.
      EXPECT_FALSE(seam.window_on_screen[0]);
      EXPECT_EQ(seam.sentence[0], sentence);
    }
  }
}

TEST_F(CertificateWindowTest, ConditionLine) {
  Start(Users(2), Contacts("JA1AAA", 3));
  struct {
    const char* freq;
    const char* mode;
    int mask;
    const char* line;
  } cases[] = {
      {"7", "CW", 3, "（但し、7MHz CWにて）"},
      {"7.050", "", 1, "（但し、7.050MHzにて）"},
      {"", "PSK31", 2, "（但し、PSK3にて）"},
      {"abc", "1CW", 0, ""},  // no band, no letter first: no condition
      {"", "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Award(false, "JA1AAA", c.freq, c.mode);
    EXPECT_EQ(Certificate().Shown().FilterMask, c.mask);
    EXPECT_EQ(Certificate().controls().conditionLine->Caption(), S(c.line));
    EXPECT_EQ(Certificate().controls().conditionLine->font().pixelSize(), 27);
  }
  // With the confirmations chosen in the main window: named, and set
  // smaller where the line would pass the window's right edge.
  const vcl::Label* line = Certificate().controls().conditionLine;
  Main().controls().confirmationChoice->SetIndex(2);  // LoTW
  Main().controls().confirmationChoice->OnChange();
  Award(false, "JA1AAA", "", "");
  EXPECT_EQ(line->Caption(), S("（但し、LoTW確認済みにて）"));
  EXPECT_EQ(line->font().pixelSize(), 27);
  Main().controls().confirmationChoice->SetIndex(7);  // any of the three
  Main().controls().confirmationChoice->OnChange();
  Award(false, "JA1AAA", "1200", "PSK31");
  EXPECT_EQ(line->Caption(), S("（但し、1200MHz PSK3・紙QSL/LoTW/eQSL確認済みにて）"));
  EXPECT_LT(line->font().pixelSize(), 27);
  EXPECT_GE(line->font().pixelSize(), 12);
  EXPECT_LE(line->geometry().right(), Certificate().ClientWidth());
  vcl::SaveScreenshot(Certificate(), "certificate_window_confirmed");
}

TEST_F(CertificateWindowTest, HolderLineNamesOnlyAListedHolder) {
  std::vector<zntest::User> users = Users(3);
  users[0].name = S("山田  \t ");  // trailing blanks and a control character
  users[1].name = "";
  users[2].name = S("佐藤");  // the walk leaves this record current
  Start(users, Contacts("JA1AAA", 1));
  struct {
    const char* call;
    const char* line;
  } cases[] = {
      {"JA1AAA", "   JA1AAA 山田 様"},
      {"JA1AAB", "   JA1AAB  様"},  // an empty name field
      {"JA9ZZZ", "   JA9ZZZ  様"},  // not listed: no one's name
      {"JA1AAC", "   JA1AAC 佐藤 様"},
      {"JA1AA", "   JA1AA  様"},  // a listed call's first characters are no record
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    Award(false, c.call);
    EXPECT_EQ(Certificate().Shown().HolderLine, S(c.line));
    EXPECT_EQ(Certificate().controls().holderLine->Caption(), S(c.line));
  }
}

TEST_F(CertificateWindowTest, HolderLineFitsTheWindow) {
  Start(Users(2), Contacts("JA1AAA", 1));
  // The width of the holder line in the window font at `points`.
  auto width_at = [](int points) {
    QFont f(QStringLiteral("IPAPMincho"));
    f.setPointSize(points);
    return QFontMetrics(f, &Certificate())
        .horizontalAdvance(vcl::ToQt(Certificate().Shown().HolderLine));
  };
  Award(false, "JA1AAA");
  ASSERT_LT(width_at(42), 650);
  EXPECT_EQ(Certificate().controls().holderLine->font().pointSize(), 41);
  EXPECT_EQ(Certificate().controls().holderLine->font().family(), "IPAPMincho");
  EXPECT_FALSE(Certificate().controls().holderLine->font().bold());

  Award(false, "JA1ABC/QRP/MM/7J1ABC");
  int points = Certificate().controls().holderLine->font().pointSize();
  EXPECT_LT(points, 40);
  EXPECT_LT(width_at(points + 1), 650);  // fits one point up,
  EXPECT_GE(width_at(points + 2), 650);  // not two points up
  EXPECT_LE(Certificate().controls().holderLine->geometry().right(), 730 - 27);

  Award(false, std::string(3000, 'W'));  // fits at no size
  EXPECT_EQ(Certificate().controls().holderLine->font().pointSize(), 1);
}

TEST_F(CertificateWindowTest, ProgressBarEvery50UsersAndAtTheEnd) {
  Start(Users(120), Contacts("JA1AAA", 1));
  vcl::ProgressBar* bar = Main().controls().progressBar;
  std::vector<int> positions;
  std::vector<vcl::Cursor> cursors;  // at every move of the bar
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
    positions.push_back(v);
    cursors.push_back(vcl::ScreenCursor());
  });
  bool checked = false;
  seam.on_modal = [&](vcl::Form&) {
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Min(), 1);
    EXPECT_EQ(bar->Max(), 120);
    EXPECT_EQ(vcl::ScreenCursor(), vcl::Cursor::kDefault);
    checked = true;
  };
  for (bool contacts : {false, true}) {
    positions.clear();
    Award(contacts, "JA1AAA");
    EXPECT_EQ(positions, (std::vector<int>{50, 100, 120}));
    EXPECT_FALSE(bar->Visible());  // hidden again by the main window
  }
  EXPECT_TRUE(checked);
  // The count runs under the hour-glass, which goes before the window shows.
  EXPECT_EQ(cursors, std::vector<vcl::Cursor>(6, vcl::Cursor::kHourGlass));
  EXPECT_EQ(vcl::ScreenCursor(), vcl::Cursor::kDefault);
}

// Qt draws a bar whose range is 0 to 0 as "busy"; an empty user list
// gives an empty bar instead while the window shows.
TEST_F(CertificateWindowTest, EmptyUserListShowsAnEmptyBarNotABusyOne) {
  Start(Users(0), Contacts("JA1AAA", 1));
  vcl::ProgressBar* bar = Main().controls().progressBar;
  bool checked = false;
  seam.on_modal = [&](vcl::Form&) {
    EXPECT_TRUE(bar->Visible());
    EXPECT_FALSE(bar->minimum() == 0 && bar->maximum() == 0);
    EXPECT_LT(bar->value(), bar->minimum());  // nothing done
    checked = true;
  };
  Award(false, "JA1AAA");
  EXPECT_TRUE(checked);
}

// The current printer writes a PDF file while it lives.
class PdfOnCurrentPrinter {
 public:
  explicit PdfOnCurrentPrinter(const std::string& path)
      : format_(port::CurrentPrinter().outputFormat()),
        file_(port::CurrentPrinter().outputFileName()) {
    port::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    port::CurrentPrinter().setOutputFileName(QString::fromStdString(path));
  }
  ~PdfOnCurrentPrinter() {
    port::CurrentPrinter().setOutputFileName(file_);
    port::CurrentPrinter().setOutputFormat(format_);
  }

 private:
  QPrinter::OutputFormat format_;
  QString file_;
};

TEST_F(CertificateWindowTest, PrintRemarksThenQuestionAndNoPrintsNothing) {
  const std::string question = S("Ａ４用紙(縦)に印刷します。よろしいですか？");
  struct {
    int32_t count;
    const char* remark;  // null: none
  } cases[] = {
      {50, "ちょっと印刷できる数字じゃありませんな。(^_^;)"},
      {500, "1,000局以上は交信したいところですな。(^_^;)"},
      {1000, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    seam.shown.clear();
    Start(Users(1), Contacts("JA1AAA", c.count));
    PdfOnCurrentPrinter pdf(dir_.File("page.pdf"));
    std::vector<vcl::MessageRequest> m;
    seam.on_modal = [&](vcl::Form&) {
      seam.shown.clear();  // the notice below 100
      if (c.remark) seam.AnswerMessage(MsgResult::kOk);
      seam.AnswerMessage(MsgResult::kNo);
      Certificate().controls().printButton->click();
      m = seam.Messages();
      EXPECT_EQ(Certificate().Shown().AwardCount, c.count);
    };
    if (c.count < 100) seam.AnswerMessage(MsgResult::kOk);
    Award(/*contacts=*/true, "JA1AAA");
    ASSERT_EQ(m.size(), c.remark ? 2u : 1u);
    if (c.remark) {
      EXPECT_EQ(m[0].text, S(c.remark));
      EXPECT_EQ(m[0].caption, S("Zarnel ペムリック"));
      EXPECT_EQ(m[0].icon, MsgIcon::kExclamation);
      EXPECT_EQ(m[0].buttons, MsgButtons::kOk);
    }
    EXPECT_EQ(m.back().text, question);
    EXPECT_EQ(m.back().caption, S(" 交 信 証 明"));
    EXPECT_EQ(m.back().icon, MsgIcon::kQuestion);
    EXPECT_EQ(m.back().buttons, MsgButtons::kYesNo);
    EXPECT_EQ(seam.unscripted, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("page.pdf")));
    seam.on_modal = nullptr;
  }
}

// The words of a PDF file's text, without blanks and line breaks.
std::string PdfText(const std::string& pdf) {
  std::string out, err;
  EXPECT_EQ(zntest::RunProgram({"pdftotext", "-enc", "UTF-8", pdf, "-"}, &out, &err), 0) << err;
  std::string text;
  for (char c : out) {
    if (c != ' ' && c != '\n' && c != '\f') text += c;
  }
  return text;
}

TEST_F(CertificateWindowTest, YesPrintsTheWindowsCertificateOnTheCurrentPrinter) {
  std::vector<zntest::User> users = Users(1);
  users[0].name = S("山田太郎");
  Start(users, Contacts("JA1AAA", 1234));
  std::string path = dir_.File("page.pdf");
  PdfOnCurrentPrinter pdf(path);
  seam.on_modal = [&](vcl::Form&) {
    seam.AnswerMessage(MsgResult::kYes);
    Certificate().controls().printButton->click();
    EXPECT_EQ(vcl::ScreenCursor(), vcl::Cursor::kDefault);
  };
  Award(true, "JA1AAA", "7", "CW");
  ASSERT_EQ(seam.Messages().size(), 1u);  // 1,234: only the question
  ASSERT_TRUE(std::filesystem::exists(path));
  std::string text = PdfText(path);
  for (const char* want : {"JA1AAA山田太郎様", "貴局はZarnel", "ユーザーと1,234回交信",
                           "（但し、7MHzCWにて）", "Zarnelの作者", "並びにスタッフ一同"}) {
    EXPECT_NE(text.find(want), std::string::npos) << want << " in " << text;
  }
  std::string out, err;
  ASSERT_EQ(zntest::RunProgram({"pdfinfo", path}, &out, &err), 0) << err;
  EXPECT_NE(out.find("Pages:           1"), std::string::npos) << out;
  std::filesystem::copy_file(path, vcl::ScreenshotDir() + "/certificate-window-page.pdf",
                             std::filesystem::copy_options::overwrite_existing);

  // The page is the certificate of what was asked, and nothing else: the
  // same as that certificate printed on its own, dot for dot.
  CertificateRequest asked;
  asked.Kind = AwardKind::kContact;
  asked.CallSign = "JA1AAA";
  asked.HolderNameField = S("山田太郎");
  asked.FrequencyText = "7";
  asked.Conditions = DeriveConditions("7", "CW");
  const std::string alone = dir_.File("alone.pdf");
  {
    PdfOnCurrentPrinter alone_pdf(alone);
    ASSERT_TRUE(PrintCertificate(MakeCertificate(asked, 1234, Certificate().Shown().DateText)));
  }
  std::string raster[2];
  for (int i = 0; i < 2; ++i) {
    const std::string& file = i == 0 ? path : alone;
    ASSERT_EQ(
        zntest::RunProgram({"pdftoppm", "-r", "50", "-singlefile", "-png", file, file}, &out, &err),
        0)
        << err;
    raster[i] = zntest::TempDir::Read(file + ".png");
  }
  EXPECT_FALSE(raster[0].empty());
  EXPECT_TRUE(raster[0] == raster[1]);
}

TEST_F(CertificateWindowTest, APrintJobThatCannotStartIsReported) {
  Start(Users(1), Contacts("JA1AAA", 1000));
  PdfOnCurrentPrinter pdf("/nonexistent-folder/page.pdf");
  seam.on_modal = [&](vcl::Form&) {
    seam.AnswerMessage(MsgResult::kYes);
    Certificate().controls().printButton->click();
  };
  Award(/*contacts=*/true, "JA1AAA");
  std::vector<vcl::MessageRequest> m = seam.Messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].text, S("印刷できませんでした。"));
  EXPECT_EQ(m[1].icon, MsgIcon::kExclamation);
  EXPECT_EQ(vcl::ScreenCursor(), vcl::Cursor::kDefault);
}

}  // namespace
