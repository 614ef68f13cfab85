#include "app/program.h"

#include "windows/certificate_window.h"
#include "windows/contact_list_window.h"
#include "windows/main_window.h"
#include "windows/main_window_texts.h"

Program::Program(std::string exe_name) : app_(std::move(exe_name)) {}

Program::~Program() {
  delete Form3;
  Form3 = nullptr;
  delete Form2;
  Form2 = nullptr;
  delete Pemrick1;
  Pemrick1 = nullptr;
}

void Program::Start() {
  app_.Initialize();
  app_.SetTitle(Texts().title);
  Pemrick1 = new MainWindow();
  app_.SetMainForm(Pemrick1);
  Form2 = new CertificateWindow();
  Form3 = new ContactListWindow();
}

void Program::Run() { app_.Run(); }

int RunPemrick(const std::string& exe_name) {
  Program program(exe_name);
  program.Start();
  program.Run();
  return 0;
}
