#include "certificate/certificate_window.h"

#include "platform/port/fonts.h"
#include "platform/text.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : vcl::Form("Form2") {
  SetCaption(vcl::Sjis(" 交 信 証 明"));
  SetBorderStyle(vcl::BorderStyle::kDialog);
  SetClientSize(730, 511);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  vcl::Font font;
  font.face = std::string(port::kFacePMincho);
  SetFormFont(font);

  // TODO(certificate window): Label1, Image1, Label2, Label4, Label5, Image2,
  // Label6 and Speed1 ("印刷").
  Button2 = new vcl::Button(this, "Button2");
  Button2->SetBounds(621, 385, 73, 28);
  Button2->SetFont(vcl::Font{});
  Button2->SetCaption(vcl::Sjis("閉じる"));
  Button2->OnClick = [this](vcl::Control& sender) { Button2Click(sender); };
  SetActiveControl(Button2);

  OnShow = [this] { FormShow(); };
}

TForm2::~TForm2() = default;

void TForm2::FormShow() {
  // TODO(certificate window): the award count and the certificate's texts.
}

void TForm2::Button2Click(vcl::Control&) { Close(); }
