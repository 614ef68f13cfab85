// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/certificate_window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "award/certificate_text.h"
#include "award/print_certificate.h"
#include "platform/dialog_seam.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "port/fonts.h"

namespace {

// The window's fixed texts, written in UTF-8 and held as CP932.
struct WindowTexts {
  std::string caption = vcl::Sjis(" 交 信 証 明");
  std::string print = vcl::Sjis("印刷");
  std::string close = vcl::Sjis("閉じる");
  std::string product = vcl::Sjis("Zarnel ペムリック");  // caption of the notices
  std::string print_on_a4 = vcl::Sjis("Ａ４用紙(縦)に印刷します。よろしいですか？");
  std::string print_failed = vcl::Sjis("印刷できませんでした。");
};

const WindowTexts& Texts() {
  static const WindowTexts texts;
  return texts;
}

// The holder line must measure narrower than the client width less this.
constexpr int kHolderMargin = 80;
// The condition line's character height, and the room it keeps from the
// window's right edge.
constexpr int kConditionHeight = 27;
constexpr int kConditionMargin = 8;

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

}  // namespace

CertificateWindow::CertificateWindow() : vcl::Form("certificateWindow") {
  Controls& c = controls_;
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

  c.holderLine = new vcl::Label(this, "holderLine");
  c.holderLine->SetPosition(27, 27);
  c.holderLine->SetFont(FontOf(port::kFacePMincho, 63));

  c.smallLogo = new vcl::Image(this, "smallLogo");
  c.smallLogo->SetBounds(0, 377, 325, 118);
  c.smallLogo->SetStretch(true);
  c.smallLogo->SetPicture(SmallLogo());

  c.signatureLine = new PitchedLabel(this, "signatureLine");
  c.signatureLine->SetPosition(387, 423);
  c.signatureLine->SetFont(
      FontOf(port::kFacePGothic, 31, /*bold=*/true, /*underline=*/true, Qt::red));

  c.dateLine = new vcl::Label(this, "dateLine");
  c.dateLine->SetPosition(333, 360);
  c.dateLine->SetFont(FontOf(port::kFacePMincho, 27, /*bold=*/true));

  c.sentence = new PitchedLabel(this, "sentence");
  c.sentence->SetPosition(27, 99);
  c.sentence->SetFont(FontOf(port::kFacePMincho, 63));

  c.largeLogo = new vcl::Image(this, "largeLogo");
  c.largeLogo->SetBounds(549, 441, 118, 46);
  c.largeLogo->SetPicture(LargeLogo());
  c.largeLogo->SetVisible(false);

  c.conditionLine = new vcl::Label(this, "conditionLine");
  c.conditionLine->SetPosition(351, 252);
  c.conditionLine->SetFont(FontOf(port::kFacePMincho, 27));

  c.printButton = new vcl::SpeedButton(this, "printButton");
  c.printButton->SetBounds(540, 385, 73, 28);
  c.printButton->SetFont(vcl::Font{});
  c.printButton->SetCaption(t.print);
  c.printButton->OnClick = [this](vcl::Control&) { OnPrint(); };

  c.closeButton = new vcl::Button(this, "closeButton");
  c.closeButton->SetBounds(621, 385, 73, 28);
  c.closeButton->SetFont(vcl::Font{});
  c.closeButton->SetCaption(t.close);
  c.closeButton->OnClick = [this](vcl::Control&) { Close(); };
  SetActiveControl(c.closeButton);

  OnShow = [this] { CenterOnScreen(); };
}

CertificateWindow::~CertificateWindow() = default;

void CertificateWindow::ShowCertificate(const AwardCertificate& certificate) {
  const WindowTexts& t = Texts();
  certificate_ = certificate;
  const Controls& c = controls_;
  SetHolderLine(certificate_.HolderLine);
  c.sentence->SetCaption(certificate_.Sentence);
  c.signatureLine->SetCaption(certificate_.Signature);
  c.dateLine->SetCaption(certificate_.DateText);
  SetConditionLine(certificate_.ConditionText);
  if (!certificate_.Notice.empty()) {
    vcl::MessageBox(certificate_.Notice, t.product, vcl::MsgIcon::kExclamation);
  }
  ShowModal();
}

void CertificateWindow::CenterOnScreen() { vcl::Form::CenterOnScreen(); }

void CertificateWindow::SetConditionLine(const std::string& condition) {
  // At its height unless that would pass the window's right edge.
  const QString line = vcl::ToQt(condition);
  vcl::Font font = FontOf(port::kFacePMincho, kConditionHeight);
  font.height = FitConditionSize(
      kConditionHeight,
      [&](int32_t height) {
        vcl::Font measure = font;
        measure.height = height;
        return QFontMetrics(vcl::ToQFont(measure), this).horizontalAdvance(line);
      },
      ClientWidth() - controls_.conditionLine->Left() - kConditionMargin);
  controls_.conditionLine->SetFont(font);
  controls_.conditionLine->SetCaption(condition);
}

void CertificateWindow::SetHolderLine(const std::string& holder_line) {
  // The largest size up to 41 points at which the line, measured one point
  // larger in the window font, stays clear of the right edge.
  const QString holder = vcl::ToQt(holder_line);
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
  controls_.holderLine->SetFont(holder_font);
  controls_.holderLine->SetCaption(holder_line);
}

void CertificateWindow::OnPrint() {
  const WindowTexts& t = Texts();
  if (!certificate_.PrintRemark.empty()) {
    vcl::MessageBox(certificate_.PrintRemark, t.product, vcl::MsgIcon::kExclamation);
  }
  if (vcl::MessageBox(t.print_on_a4, t.caption, vcl::MsgIcon::kQuestion, vcl::MsgButtons::kYesNo) !=
      vcl::MsgResult::kYes) {
    return;
  }
  vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
  bool printed = PrintCertificate(certificate_);
  vcl::SetScreenCursor(vcl::Cursor::kDefault);
  // A job that cannot start (no printer, an unwritable file) is said so.
  if (!printed) vcl::MessageBox(t.print_failed, t.product, vcl::MsgIcon::kExclamation);
}
