#include "windows/certificate_window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "award/certificate_text.h"
#include "platform/dialog_seam.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "port/fonts.h"
#include "query/conditions.h"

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

 private:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const int ascent = QFontMetrics(font(), this).ascent();
    const QStringList lines = text().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) painter.drawText(0, i * Pitch() + ascent, lines[i]);
  }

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

CertificateWindow::CertificateWindow(Session& session)
    : vcl::Form("certificateWindow"), session_(session) {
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

  holderLine = new vcl::Label(this, "holderLine");
  holderLine->SetPosition(27, 27);
  holderLine->SetFont(FontOf(port::kFacePMincho, 63));

  smallLogo = new vcl::Image(this, "smallLogo");
  smallLogo->SetBounds(0, 377, 325, 118);
  smallLogo->SetStretch(true);
  smallLogo->SetPicture(SmallLogo());

  signatureLine = new PitchedLabel(this, "signatureLine");
  signatureLine->SetPosition(387, 423);
  signatureLine->SetFont(
      FontOf(port::kFacePGothic, 31, /*bold=*/true, /*underline=*/true, Qt::red));

  dateLine = new vcl::Label(this, "dateLine");
  dateLine->SetPosition(333, 360);
  dateLine->SetFont(FontOf(port::kFacePMincho, 27, /*bold=*/true));

  sentence = new PitchedLabel(this, "sentence");
  sentence->SetPosition(27, 99);
  sentence->SetFont(FontOf(port::kFacePMincho, 63));

  largeLogo = new vcl::Image(this, "largeLogo");
  largeLogo->SetBounds(549, 441, 118, 46);
  largeLogo->SetPicture(LargeLogo());
  largeLogo->SetVisible(false);

  conditionLine = new vcl::Label(this, "conditionLine");
  conditionLine->SetPosition(351, 252);
  conditionLine->SetFont(FontOf(port::kFacePMincho, 27));

  printButton = new vcl::SpeedButton(this, "printButton");
  printButton->SetBounds(540, 385, 73, 28);
  printButton->SetFont(vcl::Font{});
  printButton->SetCaption(t.print);
  printButton->OnClick = [this](vcl::Control&) { OnPrint(); };

  closeButton = new vcl::Button(this, "closeButton");
  closeButton->SetBounds(621, 385, 73, 28);
  closeButton->SetFont(vcl::Font{});
  closeButton->SetCaption(t.close);
  closeButton->OnClick = [this](vcl::Control&) { OnClose(); };
  SetActiveControl(closeButton);

  OnShow = [this] {
    CenterOnScreen();
    OnShown();
  };
}

CertificateWindow::~CertificateWindow() = default;

void CertificateWindow::ShowAward(AwardKind kind) {
  Kind = kind;
  HolderLine = session_.Request.CallSign;
  HolderListed = session_.Request.CallSignListed;
  ShowModal();
}

void CertificateWindow::CenterOnScreen() {
  QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (s == nullptr) return;
  QRect area = s->geometry();
  QSize outer = frameGeometry().size();
  move(area.x() + (area.width() - outer.width()) / 2,
       area.y() + (area.height() - outer.height()) / 2);
}

void CertificateWindow::OnShown() {
  const WindowTexts& t = Texts();
  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);

  // The holder's texts, from the record the main window made current,
  // before the walk below replaces it.
  NameText = ::NameText(HolderListed ? FieldText(session_.UserListBlock.UserName) : std::string());
  HolderLine = HolderLineStart(HolderLine);

  const std::string& freq_text = session_.Request.FrequencyText;
  Conditions conditions = session_.Request.Derived();
  FilterMask = conditions.FilterMask;

  int32_t count = session_.Questions().CountAward(Kind, conditions, session_.Progress);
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
  holderLine->SetFont(holder_font);
  holderLine->SetCaption(HolderLine);

  sentence->SetCaption(SentenceText(Kind, count));
  signatureLine->SetCaption(WindowSignatureText());
  AwardCount = count;
  DateText = TodayDateText();
  dateLine->SetCaption(DateText);
  conditionLine->SetCaption(ConditionText(FilterMask, freq_text, conditions.ModeKey));

  if (count < kEncourageBelow) {
    vcl::MessageBox(t.do_better, t.product, vcl::MsgIcon::kExclamation);
  }
}

CertificatePage CertificateWindow::Page() const {
  CertificatePage page;
  page.HolderLine = HolderLine;
  page.Kind = Kind;
  page.AwardCount = AwardCount;
  page.FilterMask = FilterMask;
  page.DateText = DateText;
  page.ConditionText = conditionLine->Caption();
  page.Logo = largeLogo->Picture();
  return page;
}

void CertificateWindow::OnPrint() {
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

void CertificateWindow::OnClose() { Close(); }
