#include "windows/certificate_window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "award/award_count.h"
#include "award/certificate_text.h"
#include "platform/dialog_seam.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "port/fonts.h"
#include "query/conditions.h"
#include "windows/main_window.h"
#include "windows/progress_bar_sink.h"

TForm2* Form2 = nullptr;

namespace {

// The window's fixed texts, written in UTF-8 and held as CP932.
struct WindowTexts {
  std::string caption = vcl::Sjis(" 交 信 証 明");
  std::string print = vcl::Sjis("印刷");
  std::string close = vcl::Sjis("閉じる");
  std::string product = vcl::Sjis("Zarnel ペムリック");  // caption of the notices
  std::string do_better = vcl::Sjis("もっと頑張りましょう！");
  std::string too_few_to_print = vcl::Sjis("ちょっと印刷できる数字じゃありませんな。(^_^;)");
  std::string want_a_thousand = vcl::Sjis("1,000局以上は交信したいところですな。(^_^;)");
  std::string print_on_a4 = vcl::Sjis("Ａ４用紙(縦)に印刷します。よろしいですか？");
  std::string print_failed = vcl::Sjis("印刷できませんでした。");
};

const WindowTexts& Texts() {
  static const WindowTexts texts;
  return texts;
}

// Below this count the window encourages, and printing brings a remark.
constexpr int32_t kEncourageBelow = 100;
// Below this count printing brings the milder remark.
constexpr int32_t kRemarkBelow = 1000;

// The holder line must measure narrower than the client width less this.
constexpr int kHolderMargin = 80;

// The main window's progress bar, as the count moves it.
// A label of several lines that stand one character height apart.  The
// window was laid out for faces whose line is exactly their character
// height; the installed stand-ins have a taller line, which would push the
// sentence's fourth line onto the date.  The last line keeps the font's full
// height, so that nothing of it is cut off.
class PitchedLabel : public vcl::Label {
 public:
  using vcl::Label::Label;

  QSize sizeHint() const override {
    QFontMetrics fm(font(), this);
    int width = 0;
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    return QSize(width, Pitch() * static_cast<int>(lines.size() - 1) + fm.height());
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const int ascent = QFontMetrics(font(), this).ascent();
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) painter.drawText(0, i * Pitch() + ascent, lines[i]);
  }

 private:
  int Pitch() const {
    return font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font(), this).height();
  }
};

vcl::Font FontOf(std::string_view face, int height, bool bold = false, bool underline = false,
                 QColor color = Qt::black) {
  vcl::Font f;
  f.face = std::string(face);
  f.height = height;
  f.bold = bold;
  f.underline = underline;
  f.color = color;
  return f;
}

template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace

TForm2::TForm2() : vcl::Form("Form2") {
  const WindowTexts& t = Texts();
  SetCaption(t.caption);
  SetBorderStyle(vcl::BorderStyle::kDialog);
  SetClientSize(730, 511);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  vcl::Font font;
  font.face = std::string(port::kFacePMincho);
  font.color = Qt::black;
  SetFormFont(font);

  Label1 = new vcl::Label(this, "Label1");
  Label1->SetPosition(27, 27);
  Label1->SetFont(FontOf(port::kFacePMincho, 63));

  Image1 = new vcl::Image(this, "Image1");
  Image1->SetBounds(0, 377, 325, 118);
  Image1->SetStretch(true);
  Image1->SetPicture(SmallLogo());

  Label2 = new PitchedLabel(this, "Label2");
  Label2->SetPosition(387, 423);
  Label2->SetFont(FontOf(port::kFacePGothic, 31, /*bold=*/true, /*underline=*/true, Qt::red));

  Label4 = new vcl::Label(this, "Label4");
  Label4->SetPosition(333, 360);
  Label4->SetFont(FontOf(port::kFacePMincho, 27, /*bold=*/true));

  Label5 = new PitchedLabel(this, "Label5");
  Label5->SetPosition(27, 99);
  Label5->SetFont(FontOf(port::kFacePMincho, 63));

  Image2 = new vcl::Image(this, "Image2");
  Image2->SetBounds(549, 441, 118, 46);
  Image2->SetPicture(LargeLogo());
  Image2->SetVisible(false);

  Label6 = new vcl::Label(this, "Label6");
  Label6->SetPosition(351, 252);
  Label6->SetFont(FontOf(port::kFacePMincho, 27));

  Speed1 = new vcl::SpeedButton(this, "Speed1");
  Speed1->SetBounds(540, 385, 73, 28);
  Speed1->SetFont(vcl::Font{});
  Speed1->SetCaption(t.print);
  Speed1->OnClick = [this](vcl::Control& sender) { Speed1Click(sender); };

  Button2 = new vcl::Button(this, "Button2");
  Button2->SetBounds(621, 385, 73, 28);
  Button2->SetFont(vcl::Font{});
  Button2->SetCaption(t.close);
  Button2->OnClick = [this](vcl::Control& sender) { Button2Click(sender); };
  SetActiveControl(Button2);

  OnShow = [this] {
    CenterOnScreen();
    FormShow();
  };
}

TForm2::~TForm2() = default;

void TForm2::CenterOnScreen() {
  QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (s == nullptr) return;
  QRect area = s->geometry();
  QSize outer = frameGeometry().size();
  move(area.x() + (area.width() - outer.width()) / 2,
       area.y() + (area.height() - outer.height()) / 2);
}

void TForm2::FormShow() {
  const WindowTexts& t = Texts();
  TPemrick1& main = *Pemrick1;
  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
  AwardKind kind = AwardKindForTag(Tag);

  // The holder's texts, from the record the main window made current,
  // before the walk below replaces it.
  NameText = ::NameText(HolderListed ? FieldText(main.UserListBlock.UserName) : std::string());
  HolderLine = HolderLineStart(HolderLine);

  std::string freq_text = main.Edit1->Text();
  Conditions conditions = DeriveConditions(freq_text.c_str(), main.Edit2->Text().c_str());
  FilterMask = conditions.FilterMask;

  ProgressBarSink progress(main.ProgBar1);
  int32_t count = CountAward(&main.UserListBlock, &main.LogBlock, kind, conditions, &progress);
  vcl::SetScreenCursor(vcl::Cursor::kDefault);

  HolderLine = HolderLineWithName(HolderLine, NameText);

  // The largest size up to 41 points at which the line, measured one point
  // larger in the window font, stays clear of the right edge.
  const QString holder = vcl::ToQt(HolderLine);
  vcl::Font measure = FormFont();
  measure.height = 0;
  int32_t points = FitHolderPoints(
      [&](int32_t size) {
        measure.size = size;
        return QFontMetrics(vcl::ToQFont(measure), this).horizontalAdvance(holder);
      },
      ClientWidth() - kHolderMargin);
  vcl::Font holder_font = FontOf(port::kFacePMincho, 0);
  holder_font.size = points;
  Label1->SetFont(holder_font);
  Label1->SetCaption(HolderLine);

  Label5->SetCaption(SentenceText(kind, count));
  Label2->SetCaption(WindowSignatureText());
  AwardCount = count;
  DateText = TodayDateText();
  Label4->SetCaption(DateText);
  Label6->SetCaption(ConditionText(FilterMask, freq_text, conditions.ModeKey));

  if (count < kEncourageBelow) {
    vcl::MessageBox(t.do_better, t.product, vcl::MsgIcon::kExclamation);
  }
}

CertificatePage TForm2::Page() const {
  CertificatePage page;
  page.HolderLine = HolderLine;
  page.AwardCount = AwardCount;
  page.FilterMask = FilterMask;
  page.DateText = DateText;
  page.ConditionText = Label6->Caption();
  page.Logo = Image2->Picture();
  return page;
}

void TForm2::Speed1Click(vcl::Control&) {
  const WindowTexts& t = Texts();
  if (AwardCount < kEncourageBelow) {
    vcl::MessageBox(t.too_few_to_print, t.product, vcl::MsgIcon::kExclamation);
  } else if (AwardCount < kRemarkBelow) {
    vcl::MessageBox(t.want_a_thousand, t.product, vcl::MsgIcon::kExclamation);
  }
  if (vcl::MessageBox(t.print_on_a4, t.caption, vcl::MsgIcon::kQuestion, vcl::MsgButtons::kYesNo) !=
      vcl::MsgResult::kYes) {
    return;
  }
  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
  bool printed = PrintCertificate(Page());
  vcl::SetScreenCursor(vcl::Cursor::kDefault);
  // A job that cannot start (no printer, an unwritable file) is said so.
  if (!printed) vcl::MessageBox(t.print_failed, t.product, vcl::MsgIcon::kExclamation);
}

void TForm2::Button2Click(vcl::Control&) { Close(); }
