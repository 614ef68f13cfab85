// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "award/certificate.h"

#include <utility>

#include "award/certificate_text.h"
#include "logaccess/field_text.h"
#include "logaccess/zn_ops.h"

// Builds a certificate in two steps that hold no state between them. MakeCertificateRequest
// gathers the holder's name field and the derived conditions, and MakeCertificate turns that
// request and a count into the finished texts. The name field is copied into the request, so
// making the texts needs no user list. CountCertificate joins the two parts that follow a request:
// it asks the questions for the count and passes it on with today's date.
std::string HolderNameField(UserListBlock* users, const std::string& call_sign) {
  if (Zn().User_Seek(users, call_sign.c_str()) <= 0) return std::string();
  return FieldText(users->UserName);
}

CertificateRequest MakeCertificateRequest(UserListBlock* users, AwardKind kind,
                                          std::string call_sign, std::string frequency_text,
                                          const std::string& mode_text, uint16_t confirmations) {
  CertificateRequest request;
  request.Kind = kind;
  // The look-up must come before the next line, which moves call_sign away. The same holds for
  // frequency_text, which DeriveConditions reads before it is moved.
  request.HolderNameField = HolderNameField(users, call_sign);
  request.CallSign = std::move(call_sign);
  request.Conditions = DeriveConditions(frequency_text.c_str(), mode_text.c_str(), confirmations);
  request.FrequencyText = std::move(frequency_text);
  return request;
}

AwardCertificate MakeCertificate(const CertificateRequest& request, int32_t count,
                                 std::string date_text) {
  AwardCertificate c;
  c.Kind = request.Kind;
  c.AwardCount = count;
  c.FilterMask = request.Conditions.FilterMask;
  c.HolderLine =
      HolderLineWithName(HolderLineStart(request.CallSign), NameText(request.HolderNameField));
  c.DateText = std::move(date_text);
  c.ConditionText = ConditionText(request.Conditions, request.FrequencyText);
  c.Sentence = SentenceText(request.Kind, count);
  c.Signature = WindowSignatureText();
  c.Notice = NoticeText(count);
  c.PageGreeting = PrintGreetingText();
  c.PageCountLine = CountLineText(request.Kind, count);
  c.PageDone = PrintDoneText();
  c.PageCertify = PrintCertifyText();
  c.PageSignatureLine1 = PrintSignatureLine1Text();
  c.PageSignatureLine2 = PrintSignatureLine2Text();
  c.PageFooter = ProductNameText();
  c.PrintRemark = PrintRemarkText(count);
  // Needs HolderLine to be complete, since the job name takes its call sign back out of that line.
  c.JobName = PrintJobNameText(c.HolderLine);
  return c;
}

int32_t CountRequestedAward(LogQuestions& questions, const CertificateRequest& request,
                            ProgressSink* progress) {
  // The request's conditions go on as they were derived; the frequency text plays no part in the
  // count.
  return questions.CountAward(request.Kind, request.Conditions, progress);
}

AwardCertificate CountCertificate(LogQuestions& questions, const CertificateRequest& request,
                                  ProgressSink* progress) {
  return MakeCertificate(request, CountRequestedAward(questions, request, progress),
                         TodayDateText());
}
