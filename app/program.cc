// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program.h"

#include "windows/certificate_window.h"
#include "windows/contact_list_window.h"
#include "windows/main_window.h"
#include "windows/main_window_texts.h"
#include "windows/summary_window.h"

// Builds the windows around one shared session, wires them together by raw pointer, then hands
// control to the message loop.
Program::Program(std::string exe_name) : app_(std::move(exe_name)) {}

Program::~Program() {
  // Goes before the contact list window, whose raw pointer it was constructed with.
  summary_window_.reset();
  contact_list_window_.reset();
  certificate_window_.reset();
  main_window_.reset();
}

void Program::Start() {
  app_.Initialize();
  app_.SetTitle(Texts().title);
  main_window_ = std::make_unique<MainWindow>(session_);
  app_.SetMainForm(main_window_.get());
  certificate_window_ = std::make_unique<CertificateWindow>();
  contact_list_window_ = std::make_unique<ContactListWindow>(session_);
  main_window_->Attach(certificate_window_.get(), contact_list_window_.get());
  // Made last because its constructor takes the contact list window, so the main window receives
  // it through a separate call.
  summary_window_ = std::make_unique<SummaryWindow>(session_, contact_list_window_.get());
  main_window_->AttachSummary(summary_window_.get());
}

void Program::Run() { app_.Run(); }

int RunPemrick(const std::string& exe_name) {
  // A local, so the windows are gone before main() destroys its QApplication.
  Program program(exe_name);
  program.Start();
  program.Run();
  return 0;
}
