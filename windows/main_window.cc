#include "windows/main_window.h"

#include <cstring>

#include "logaccess/count_text.h"
#include "logaccess/zn_ops.h"
#include "platform/application.h"
#include "platform/dialog_seam.h"
#include "platform/document.h"
#include "port/cp932.h"
#include "port/files.h"
#include "port/profile.h"
#include "windows/certificate_window.h"
#include "windows/contact_list_window.h"
#include "windows/main_window_texts.h"
#include "windows/settings_file.h"
#include "zarnel50_writer.h"

MainWindow* Pemrick1 = nullptr;
bool DocumentOpening = false;

namespace {

// The oldest library version the program works with.
constexpr int32_t kLeastLibraryVersion = 0x52402;

const char kConfig[] = "Config";

// A zero-terminated text field of a library record, read up to its first
// zero byte and at most its width.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

vcl::Application& App() { return *vcl::Application::Current(); }

}  // namespace

MainWindow::MainWindow() : vcl::Form("mainWindow") {
  const MainTexts& t = Texts();
  SetCaption(t.caption);
  SetBorderStyle(vcl::BorderStyle::kDialog);
  SetClientSize(504, 233);
  SetFormFont(vcl::Font{});  // FixedSys, 12 pixels, window-text colour

  userListStatusLine = new vcl::Label(this, "userListStatusLine");
  userListStatusLine->SetPosition(8, 16);
  logStatusLine = new vcl::Label(this, "logStatusLine");
  logStatusLine->SetPosition(8, 40);
  frequencyLabel = new vcl::Label(this, "frequencyLabel");
  frequencyLabel->SetPosition(8, 116);
  frequencyLabel->SetCaption(t.frequency);
  modeLabel = new vcl::Label(this, "modeLabel");
  modeLabel->SetPosition(216, 116);
  modeLabel->SetCaption(t.mode);
  callSignLabel = new vcl::Label(this, "callSignLabel");
  callSignLabel->SetPosition(8, 80);
  callSignLabel->SetCaption(t.call_sign);

  auto speed = [this](const char* name, int l, int top, int w, int h, const std::string& caption,
                      int tag) {
    auto* b = new vcl::SpeedButton(this, name);
    b->SetBounds(l, top, w, h);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
  };
  openLogButton = speed("openLogButton", 8, 152, 137, 29, t.open_log, 0);
  openUserListButton = speed("openUserListButton", 8, 192, 137, 29, t.user_list, 0);
  printerSetupButton = speed("printerSetupButton", 164, 152, 81, 29, t.printer_setup, 0);
  contactListButton = speed("contactListButton", 368, 182, 121, 41, t.list_view, 5);
  helpButton = speed("helpButton", 260, 152, 81, 29, t.help, 0);
  contactAwardButton = speed("contactAwardButton", 368, 128, 121, 41, t.award2, 2);
  stationAwardButton = new vcl::Button(this, "stationAwardButton");
  stationAwardButton->SetBounds(368, 72, 121, 41);
  stationAwardButton->SetCaption(t.award1);
  stationAwardButton->Tag = 0;

  progressBar = new vcl::ProgressBar(this, "progressBar");
  progressBar->SetBounds(8, 8, 489, 24);
  progressBar->SetMin(0);
  progressBar->SetMax(100);
  progressBar->SetVisible(false);

  frequencyBox = new vcl::Edit(this, "frequencyBox");
  frequencyBox->SetBounds(88, 112, 73, 26);
  frequencyBox->SetInputMethodOff(true);
  modeBox = new vcl::Edit(this, "modeBox");
  modeBox->SetBounds(296, 112, 49, 26);
  modeBox->SetUpperCase(true);
  modeBox->SetInputMethodOff(true);
  callSignBox = new vcl::Edit(this, "callSignBox");
  callSignBox->SetBounds(144, 76, 81, 26);
  callSignBox->SetUpperCase(true);
  callSignBox->SetInputMethodOff(true);
  frequencyLabel->SetFocusControl(frequencyBox);
  modeLabel->SetFocusControl(modeBox);
  callSignLabel->SetFocusControl(callSignBox);

  closeButton = new vcl::CloseBitBtn(this, "closeButton");
  closeButton->SetBounds(228, 192, 113, 29);
  closeButton->SetCaption(t.quit);

  setTabOrder(stationAwardButton, callSignBox);
  setTabOrder(callSignBox, frequencyBox);
  setTabOrder(frequencyBox, modeBox);
  setTabOrder(modeBox, closeButton);
  SetActiveControl(stationAwardButton);

  userListDialog.Title = t.user_list_title;
  userListDialog.Filter = t.user_list_filter;
  userListDialog.DefaultExt = "USR";
  userListDialog.FileName = "UserList.usr";
  logDialog.Title = t.log_title;
  logDialog.Filter = t.log_filter;
  logDialog.DefaultExt = "MST";
  logDialog.FileName = "*.MST";
  for (vcl::OpenDialog* d : {&userListDialog, &logDialog}) {
    d->ShowHelp = true;
    d->FileMustExist = true;
    d->ShareAware = true;
  }

  openLogButton->OnClick = [this](vcl::Control& s) { OnOpenLog(s); };
  openUserListButton->OnClick = [this](vcl::Control& s) { OnOpenUserList(s); };
  printerSetupButton->OnClick = [this](vcl::Control& s) { OnPrinterSetup(s); };
  stationAwardButton->OnClick = [this](vcl::Control& s) { Speed4Click(s); };
  contactAwardButton->OnClick = [this](vcl::Control& s) { Speed4Click(s); };
  contactListButton->OnClick = [this](vcl::Control& s) { Speed4Click(s); };
  helpButton->OnClick = [this](vcl::Control& s) { OnHelp(s); };
  OnShow = [this] { OnShown(); };
  OnCloseQuery = [this](bool& can_close) { OnClosing(can_close); };

  StartUp();
}

MainWindow::~MainWindow() = default;

std::string MainWindow::ReadSetting(const std::string& section, const std::string& key,
                                    const std::string& default_value) {
  if (IniFileName.empty()) return default_value;
  char buffer[1024];
  port::GetPrivateProfileStringA(section.c_str(), key.c_str(), default_value.c_str(), buffer,
                                 sizeof buffer, IniFileName.c_str());
  return buffer;
}

void MainWindow::WriteSetting(const std::string& section, const std::string& key,
                              const std::string& value) {
  if (IniFileName.empty()) return;
  port::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                   IniFileName.c_str());
}

void MainWindow::StartUp() {
  const MainTexts& t = Texts();
  // 1. The library must be recent enough.
  if (Zn().GetZndllVersion() < kLeastLibraryVersion) {
    vcl::MessageBox(t.newer_library, t.title, vcl::MsgIcon::kStop);
    App().Terminate();
    return;
  }
  // 2. The settings file beside the executable (or, where its folder cannot
  // be written, in the operator's configuration folder: windows/settings_file.h).
  IniFileName = SettingsFileName(App().ExeName());
  // 3. The window's position, used as stored.
  SetLeft(Zn().StrToLong(ReadSetting(kConfig, "Left", "100").c_str()));
  SetTop(Zn().StrToLong(ReadSetting(kConfig, "Top", "100").c_str()));
  // 4. The user list, asked for until one opens.
  std::string path = ReadSetting(kConfig, "LogUser_U", "");
  for (;;) {
    UserListBlock.UserCount = -1;
    UserListBlock.AccessValue = ZN_ACCESS_VALUE;
    if (Zn().User_open(0, 0, &UserListBlock, path.c_str()) == 0) break;
    userListDialog.InitialDir = port::DirectoryPart(path);
    if (!userListDialog.Execute()) {
      App().Terminate();
      return;
    }
    path = userListDialog.FileName;
    WriteSetting(kConfig, "LogUser_U", path);
  }
  // 5. A list whose index may not be used: its index file goes, and the
  // operator is asked to open the list in the log program first.
  if (UserListBlock.IndexFlag != 0) {
    Zn().User_close(&UserListBlock);
    vcl::MessageBox(t.open_in_zarnel, t.title, vcl::MsgIcon::kInformation);
    // The list's index file, by the library's own rule for its name.
    std::string index = zarnel50::UserIndexPath(path);
    if (index != path) port::DeleteFile(index);  // never the list itself
    App().Terminate();
    return;
  }
  // 6. The log, asked for until one opens; an empty name is not tried.
  path = ReadSetting(kConfig, "DataPath", "");
  for (;;) {
    if (!path.empty() && Zn().ZarnelOpen(0, &LogBlock, path.c_str(), 0) == 0) return;
    if (!logDialog.Execute()) {
      Zn().User_close(&UserListBlock);
      App().Terminate();
      return;
    }
    path = logDialog.FileName;
    WriteSetting(kConfig, "DataPath", path);
  }
}

void MainWindow::ShowUserListStatus() {
  const MainTexts& t = Texts();
  userListStatusLine->SetCaption(FieldText(UserListBlock.UserListPath) + t.dots +
                                 CountText(UserListBlock.UserCount) + t.stations);
}

void MainWindow::OnShown() {
  const MainTexts& t = Texts();
  callSignBox->SetText(ReadSetting(kConfig, "Call", ""));
  modeBox->SetText(ReadSetting(kConfig, "Mode", ""));
  frequencyBox->SetText(ReadSetting(kConfig, "Freq", ""));
  ShowUserListStatus();
  std::string display = FieldText(LogBlock.DisplayPath);
  logStatusLine->SetCaption(display + t.dots + CountText(LogBlock.RecordCount) + t.stations);
  openLogButton->SetHint(port::DirectoryPart(display));
  openUserListButton->SetHint(port::DirectoryPart(FieldText(UserListBlock.UserListPath)));
}

void MainWindow::OnOpenLog(vcl::Control&) {
  std::string reopen = FieldText(LogBlock.ReopenPath);
  logDialog.InitialDir = port::DirectoryPart(reopen);
  logDialog.FileName = reopen;
  if (logDialog.Execute()) {
    Zn().ZarnelClose(&LogBlock, 0);
    std::string path = logDialog.FileName;
    if (Zn().ZarnelOpen(0, &LogBlock, path.c_str(), 0) == 0) {
      WriteSetting(kConfig, "DataPath", path);
    }
    // A list showing keeps its record numbers; its rows are read from the
    // log now open, the cached one too.
    if (Form3 != nullptr) Form3->LogChanged();
  }
  OnShown();
}

void MainWindow::OnOpenUserList(vcl::Control&) {
  std::string former = FieldText(UserListBlock.UserListPath);
  userListDialog.InitialDir = port::DirectoryPart(former);
  userListDialog.FileName = former;
  if (!userListDialog.Execute()) return;
  Zn().User_close(&UserListBlock);
  UserListBlock.AccessValue = ZN_ACCESS_VALUE;
  std::string path = userListDialog.FileName;
  if (!port::FileExists(zarnel50::UserIndexPath(path))) {
    const MainTexts& t = Texts();
    vcl::MessageBox(t.open_in_zarnel, t.title, vcl::MsgIcon::kInformation);
    path = former;
  }
  if (Zn().User_open(0, 0, &UserListBlock, path.c_str()) == 0) {
    WriteSetting(kConfig, "LogUser_U", path);
  }
  openUserListButton->SetHint(port::DirectoryPart(path));
  // The status line follows the list now open (or the fields the library
  // left after a failed open), so it never names a list that was replaced.
  ShowUserListStatus();
}

void MainWindow::OnPrinterSetup(vcl::Control&) { printerSetupDialog.Execute(); }

void MainWindow::Speed4Click(vcl::Control& sender) {
  Form2->HolderLine = callSignBox->Text();
  if (!Form2->HolderLine.empty()) {
    // Single-byte a to z only: the second byte of a double-byte character
    // may lie in that range too, and changing it would make another character.
    port::UpperCaseAscii(&Form2->HolderLine);
    // The certificate names the holder only when the call sign is listed.
    Form2->HolderListed = Zn().User_Seek(&UserListBlock, Form2->HolderLine.c_str()) > 0;
    Form2->Tag = sender.Tag;
    if (sender.Tag > 3) {
      Form3->BuildList();
    } else {
      Form2->ShowModal();
    }
  }
  progressBar->SetVisible(false);
}

void MainWindow::OnHelp(vcl::Control&) {
  OpenDocument(port::ChangeFileExt(App().ExeName(), ".html"));
}

void MainWindow::OnClosing(bool& can_close) {
  if (DocumentOpening) {
    can_close = false;
    return;
  }
  can_close = true;
  WriteSetting(kConfig, "Call", callSignBox->Text());
  WriteSetting(kConfig, "Mode", modeBox->Text());
  WriteSetting(kConfig, "Freq", frequencyBox->Text());
  WriteSetting(kConfig, "Left", std::to_string(Left()));
  WriteSetting(kConfig, "Top", std::to_string(Top()));
  Zn().ZarnelClose(&LogBlock, 0);
  Zn().User_close(&UserListBlock);
}

void OpenDocument(const std::string& path) {
  DocumentOpening = true;
  if (!vcl::OpenDocumentWithHandler(path)) {
    vcl::MessageBox(Texts().cannot_start, path, vcl::MsgIcon::kStop);
  }
  DocumentOpening = false;
}
