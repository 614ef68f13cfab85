// certificate_window.h - the certificate window " 交 信 証 明".
//
// Made at program start after the main window and kept for the whole run;
// the main window's award buttons put their request into the session and
// call ShowAward, which shows it modally.  Every showing counts afresh
// (OnShown) and rebuilds every text before the window becomes visible.
#ifndef PEMRICK_WINDOWS_CERTIFICATE_WINDOW_H_
#define PEMRICK_WINDOWS_CERTIFICATE_WINDOW_H_

#include <cstdint>
#include <string>

#include "award/print_certificate.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "query/questions.h"
#include "windows/session.h"

class CertificateWindow : public vcl::Form {
 public:
  // `session` outlives the window.
  explicit CertificateWindow(Session& session);
  ~CertificateWindow() override;

  // Shows the window modally with the award of `kind` for the session's
  // request; returns when it has been closed again.
  void ShowAward(AwardKind kind);

  // Controls, in the layout's creation order.
  vcl::Label* holderLine;         // holder line
  vcl::Image* smallLogo;          // small product logo, stretched
  vcl::Label* signatureLine;      // signature
  vcl::Label* dateLine;           // date
  vcl::Label* sentence;           // the four-line sentence with the count
  vcl::Image* largeLogo;          // large product logo; not shown, only printed
  vcl::Label* conditionLine;      // condition
  vcl::SpeedButton* printButton;  // "印刷"
  vcl::Button* closeButton;       // "閉じる"

  // The count and the condition of the last showing.
  int32_t AwardCount = 0;
  int32_t FilterMask = 0;
  // The date line, and the holder's name with the honorific (CP932).
  std::string DateText;
  std::string NameText;
  // The award of the showing.
  AwardKind Kind = AwardKind::kStation;
  // Before a showing: the upper-cased call sign (CP932); after it: the
  // whole holder line.
  std::string HolderLine;
  // Set with HolderLine: true when the user list holds the call sign, so
  // that its record is the current one.  Otherwise the certificate shows no
  // name rather than that of whichever user happened to be current.
  bool HolderListed = false;

  // Counts and builds every text (run when the window is shown).
  void OnShown();
  void OnPrint();
  void OnClose();

  // What the printed page shows, as this window holds it.
  CertificatePage Page() const;

 private:
  void CenterOnScreen();

  Session& session_;
};

#endif  // PEMRICK_WINDOWS_CERTIFICATE_WINDOW_H_
