// certificate_window.h - the certificate window " 交 信 証 明" (TForm2).
//
// Made at program start after the main window and kept for the whole run;
// the main window's award buttons put the upper-cased call sign into
// HolderLine and the award kind into Tag, then show it modally.
#ifndef PEMRICK_CERTIFICATE_CERTIFICATE_WINDOW_H_
#define PEMRICK_CERTIFICATE_CERTIFICATE_WINDOW_H_

#include <string>

#include "platform/controls.h"
#include "platform/form.h"

class TForm2 : public vcl::Form {
 public:
  TForm2();
  ~TForm2() override;

  // Before a showing: the upper-cased call sign (CP932); after it: the
  // whole holder line.
  std::string HolderLine;

  vcl::Button* Button2;  // "閉じる"

  void FormShow();
  void Button2Click(vcl::Control& sender);
};

// The certificate window of the running program, or null.
extern TForm2* Form2;

#endif  // PEMRICK_CERTIFICATE_CERTIFICATE_WINDOW_H_
