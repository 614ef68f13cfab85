// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// certificate_window.h - the certificate window " 交 信 証 明".
//
// Made at program start after the main window and kept for the whole run.
// The main window's award buttons count the award into an AwardCertificate
// (award/certificate.h) and hand it to ShowCertificate, which shows it
// modally; printing prints that same value.
#ifndef PEMRICK_WINDOWS_CERTIFICATE_WINDOW_H_
#define PEMRICK_WINDOWS_CERTIFICATE_WINDOW_H_

#include "award/certificate.h"
#include "platform/controls.h"
#include "platform/form.h"

class CertificateWindow : public vcl::Form {
 public:
  CertificateWindow();
  ~CertificateWindow() override;

  // Shows `certificate` modally; returns when the window has been closed
  // again.  Every text is set, and the certificate's notice shown, before
  // the window becomes visible.
  void ShowCertificate(const AwardCertificate& certificate);

  // The certificate of the last showing; what "印刷" prints.
  const AwardCertificate& Shown() const { return certificate_; }

  // The controls, in the layout's creation order.
  struct Controls {
    vcl::Label* holderLine;         // holder line
    vcl::Image* smallLogo;          // small product logo, stretched
    vcl::Label* signatureLine;      // signature
    vcl::Label* dateLine;           // date
    vcl::Label* sentence;           // the four-line sentence with the count
    vcl::Image* largeLogo;          // large product logo; not shown
    vcl::Label* conditionLine;      // condition
    vcl::SpeedButton* printButton;  // "印刷"
    vcl::Button* closeButton;       // "閉じる"
  };
  const Controls& controls() const { return controls_; }

 private:
  void CenterOnScreen();
  // Sets the holder line's text and the point size at which it fits.
  void SetHolderLine(const std::string& holder_line);
  // The condition line, at its height or smaller where it would not fit.
  void SetConditionLine(const std::string& condition);
  // "印刷": the certificate's remark, the question, then the page.
  void OnPrint();

  Controls controls_{};
  AwardCertificate certificate_;
};

#endif  // PEMRICK_WINDOWS_CERTIFICATE_WINDOW_H_
