// certificate_window.h - the certificate window " 交 信 証 明" (TForm2).
//
// Made at program start after the main window and kept for the whole run;
// the main window's award buttons put the upper-cased call sign into
// HolderLine, whether it is listed into HolderListed and the award kind into
// Tag, then show it modally.  Every showing counts afresh (FormShow) and
// rebuilds every text before the window becomes visible.
#ifndef PEMRICK_CERTIFICATE_CERTIFICATE_WINDOW_H_
#define PEMRICK_CERTIFICATE_CERTIFICATE_WINDOW_H_

#include <cstdint>
#include <string>

#include "award/print_certificate.h"
#include "platform/controls.h"
#include "platform/form.h"

class TForm2 : public vcl::Form {
 public:
  TForm2();
  ~TForm2() override;

  // Controls, in the layout's creation order.
  vcl::Label* Label1;        // holder line
  vcl::Image* Image1;        // small product logo, stretched
  vcl::Label* Label2;        // signature
  vcl::Label* Label4;        // date
  vcl::Label* Label5;        // the four-line sentence with the count
  vcl::Image* Image2;        // large product logo; not shown, only printed
  vcl::Label* Label6;        // condition
  vcl::SpeedButton* Speed1;  // "印刷"
  vcl::Button* Button2;      // "閉じる"

  // The count and the condition of the last showing.
  int32_t AwardCount = 0;
  int32_t FilterMask = 0;
  // The date line, and the holder's name with the honorific (CP932).
  std::string DateText;
  std::string NameText;
  // Before a showing: the upper-cased call sign (CP932); after it: the
  // whole holder line.
  std::string HolderLine;
  // Set with HolderLine: true when the user list holds the call sign, so
  // that its record is the current one.  Otherwise the certificate shows no
  // name rather than that of whichever user happened to be current.
  bool HolderListed = false;

  void FormShow();
  void Speed1Click(vcl::Control& sender);
  void Button2Click(vcl::Control& sender);

  // What the printed page shows, as this window holds it.
  CertificatePage Page() const;

 private:
  void CenterOnScreen();
};

// The certificate window of the running program, or null.
extern TForm2* Form2;

#endif  // PEMRICK_CERTIFICATE_CERTIFICATE_WINDOW_H_
