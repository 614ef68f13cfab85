// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/application.h"

#include <QApplication>

#include "platform/form.h"
#include "platform/qt_catalogue.h"

namespace vcl {
namespace {
Application* current = nullptr;
}  // namespace

Application::Application(std::string exe_name) : exe_name_(std::move(exe_name)) {
  saved_current_ = current;
  current = this;
}

Application::~Application() { current = saved_current_; }

Application* Application::Current() { return current; }

void Application::Initialize() {
  QApplication::setQuitOnLastWindowClosed(false);
  // The standard dialogs (files, printer) speak Japanese, as the program's
  // own windows do, when Qt's translations are installed.
  InstallQtCatalogue();
}

void Application::SetTitle(std::string_view cp932) { title_ = std::string(cp932); }

void Application::Terminate() {
  terminated_ = true;
  if (running_) QCoreApplication::exit(0);
}

void Application::Run() {
  if (main_form_ != nullptr) main_form_->Show();
  if (terminated_) return;
  running_ = true;
  QCoreApplication::exec();
  running_ = false;
}

void Application::ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace vcl
