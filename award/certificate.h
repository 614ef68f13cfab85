// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// certificate.h - the certificate as one value: the request the main
// window's boxes (or the command line's options) make, and the count with
// every text that the certificate window and the printed page show.
//
// The window shows an AwardCertificate and the page is printed from the same
// value; neither reads a text back from the other.  Texts are CP932 bytes.
#ifndef PEMRICK_AWARD_CERTIFICATE_H_
#define PEMRICK_AWARD_CERTIFICATE_H_

#include <cstdint>
#include <string>

#include "query/conditions.h"
#include "query/progress_sink.h"
#include "query/questions.h"
#include "zarnel50.h"

// What is asked for: the award, whose certificate, under which conditions.
struct CertificateRequest {
  AwardKind Kind = AwardKind::kStation;
  // The holder's call sign, upper-cased in its single-byte a to z.
  std::string CallSign;
  // The UserName field of the holder's record in the user list; empty when
  // the list does not hold the call sign.
  std::string HolderNameField;
  // The frequency text as typed (the condition line shows it so).
  std::string FrequencyText;
  ::Conditions Conditions;
};

// The request for a call sign (already upper-cased), a frequency and a mode
// text and a set of confirmations (bits of kAnyConfirmation, 0 for none):
// the conditions derived from them (DeriveConditions), and the holder's name
// field read from `users` (User_Seek, then the record it makes current).
// Moves the list's current record.
CertificateRequest MakeCertificateRequest(UserListBlock* users, AwardKind kind,
                                          std::string call_sign, std::string frequency_text,
                                          const std::string& mode_text, uint16_t confirmations = 0);

// The holder's UserName field, up to its first zero byte: looked up with
// User_Seek; empty when the list does not hold `call_sign`.
std::string HolderNameField(UserListBlock* users, const std::string& call_sign);

struct AwardCertificate {
  AwardKind Kind = AwardKind::kStation;
  int32_t AwardCount = 0;
  int32_t FilterMask = 0;

  // On the window and on the page.
  std::string HolderLine;     // three blanks, call sign, blank, name, " 様"
  std::string DateText;       // "%d年%2d月%2d日"
  std::string ConditionText;  // empty without a condition

  // On the window only.
  std::string Sentence;   // four lines separated by a carriage return
  std::string Signature;  // two lines separated by a carriage return
  // Shown before the window becomes visible; empty for none.
  std::string Notice;

  // On the page only, line by line.
  std::string PageGreeting;
  std::string PageCountLine;
  std::string PageDone;
  std::string PageCertify;
  std::string PageSignatureLine1;
  std::string PageSignatureLine2;
  std::string PageFooter;
  // The remark before the print question; empty for none.
  std::string PrintRemark;
  // The print job's name.
  std::string JobName;
};

// The certificate of `count` for the request, dated `date_text`.
AwardCertificate MakeCertificate(const CertificateRequest& request, int32_t count,
                                 std::string date_text);

// The count of the request's award, asked of the open files' questions
// (CountAward; progress on `progress`, which may be null).  The caller sets
// the busy cursor around the call and hides the progress afterwards.
int32_t CountRequestedAward(LogQuestions& questions, const CertificateRequest& request,
                            ProgressSink* progress);

// CountRequestedAward, then the certificate of that count dated today.
AwardCertificate CountCertificate(LogQuestions& questions, const CertificateRequest& request,
                                  ProgressSink* progress);

#endif  // PEMRICK_AWARD_CERTIFICATE_H_
