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

TPemrick1* Pemrick1 = nullptr;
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

TPemrick1::TPemrick1() : vcl::Form("Pemrick1") {
  const MainTexts& t = Texts();
  SetCaption(t.caption);
  SetBorderStyle(vcl::BorderStyle::kDialog);
  SetClientSize(504, 233);
  SetFormFont(vcl::Font{});  // FixedSys, 12 pixels, window-text colour

  Label2 = new vcl::Label(this, "Label2");
  Label2->SetPosition(8, 16);
  Label3 = new vcl::Label(this, "Label3");
  Label3->SetPosition(8, 40);
  Label4 = new vcl::Label(this, "Label4");
  Label4->SetPosition(8, 116);
  Label4->SetCaption(t.frequency);
  Label5 = new vcl::Label(this, "Label5");
  Label5->SetPosition(216, 116);
  Label5->SetCaption(t.mode);
  Label6 = new vcl::Label(this, "Label6");
  Label6->SetPosition(8, 80);
  Label6->SetCaption(t.call_sign);

  auto speed = [this](const char* name, int l, int top, int w, int h, const std::string& caption,
                      int tag) {
    auto* b = new vcl::SpeedButton(this, name);
    b->SetBounds(l, top, w, h);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
  };
  Speed1 = speed("Speed1", 8, 152, 137, 29, t.open_log, 0);
  Speed2 = speed("Speed2", 8, 192, 137, 29, t.user_list, 0);
  Speed3 = speed("Speed3", 164, 152, 81, 29, t.printer_setup, 0);
  Speed4 = speed("Speed4", 368, 182, 121, 41, t.list_view, 5);
  Speed5 = speed("Speed5", 260, 152, 81, 29, t.help, 0);
  Speed6 = speed("Speed6", 368, 128, 121, 41, t.award2, 2);
  Button1 = new vcl::Button(this, "Button1");
  Button1->SetBounds(368, 72, 121, 41);
  Button1->SetCaption(t.award1);
  Button1->Tag = 0;

  ProgBar1 = new vcl::ProgressBar(this, "ProgBar1");
  ProgBar1->SetBounds(8, 8, 489, 24);
  ProgBar1->SetMin(0);
  ProgBar1->SetMax(100);
  ProgBar1->SetVisible(false);

  Edit1 = new vcl::Edit(this, "Edit1");
  Edit1->SetBounds(88, 112, 73, 26);
  Edit1->SetInputMethodOff(true);
  Edit2 = new vcl::Edit(this, "Edit2");
  Edit2->SetBounds(296, 112, 49, 26);
  Edit2->SetUpperCase(true);
  Edit2->SetInputMethodOff(true);
  Edit3 = new vcl::Edit(this, "Edit3");
  Edit3->SetBounds(144, 76, 81, 26);
  Edit3->SetUpperCase(true);
  Edit3->SetInputMethodOff(true);
  Label4->SetFocusControl(Edit1);
  Label5->SetFocusControl(Edit2);
  Label6->SetFocusControl(Edit3);

  BitBtn1 = new vcl::CloseBitBtn(this, "BitBtn1");
  BitBtn1->SetBounds(228, 192, 113, 29);
  BitBtn1->SetCaption(t.quit);

  setTabOrder(Button1, Edit3);
  setTabOrder(Edit3, Edit1);
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, BitBtn1);
  SetActiveControl(Button1);

  OpenDlg1.Title = t.user_list_title;
  OpenDlg1.Filter = t.user_list_filter;
  OpenDlg1.DefaultExt = "USR";
  OpenDlg1.FileName = "UserList.usr";
  OpenDlg2.Title = t.log_title;
  OpenDlg2.Filter = t.log_filter;
  OpenDlg2.DefaultExt = "MST";
  OpenDlg2.FileName = "*.MST";
  for (vcl::OpenDialog* d : {&OpenDlg1, &OpenDlg2}) {
    d->ShowHelp = true;
    d->FileMustExist = true;
    d->ShareAware = true;
  }

  Speed1->OnClick = [this](vcl::Control& s) { Speed1Click(s); };
  Speed2->OnClick = [this](vcl::Control& s) { Speed2Click(s); };
  Speed3->OnClick = [this](vcl::Control& s) { Speed3Click(s); };
  Button1->OnClick = [this](vcl::Control& s) { Speed4Click(s); };
  Speed6->OnClick = [this](vcl::Control& s) { Speed4Click(s); };
  Speed4->OnClick = [this](vcl::Control& s) { Speed4Click(s); };
  Speed5->OnClick = [this](vcl::Control& s) { Speed5Click(s); };
  OnShow = [this] { FormShow(); };
  OnCloseQuery = [this](bool& can_close) { FormCloseQuery(can_close); };

  FormCreate();
}

TPemrick1::~TPemrick1() = default;

std::string TPemrick1::ReadSetting(const std::string& section, const std::string& key,
                                   const std::string& default_value) {
  if (IniFileName.empty()) return default_value;
  char buffer[1024];
  port::GetPrivateProfileStringA(section.c_str(), key.c_str(), default_value.c_str(), buffer,
                                 sizeof buffer, IniFileName.c_str());
  return buffer;
}

void TPemrick1::WriteSetting(const std::string& section, const std::string& key,
                             const std::string& value) {
  if (IniFileName.empty()) return;
  port::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                   IniFileName.c_str());
}

void TPemrick1::FormCreate() {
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
    OpenDlg1.InitialDir = port::DirectoryPart(path);
    if (!OpenDlg1.Execute()) {
      App().Terminate();
      return;
    }
    path = OpenDlg1.FileName;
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
    if (!OpenDlg2.Execute()) {
      Zn().User_close(&UserListBlock);
      App().Terminate();
      return;
    }
    path = OpenDlg2.FileName;
    WriteSetting(kConfig, "DataPath", path);
  }
}

void TPemrick1::BuildUserListLine() {
  const MainTexts& t = Texts();
  Label2->SetCaption(FieldText(UserListBlock.UserListPath) + t.dots +
                     CountText(UserListBlock.UserCount) + t.stations);
}

void TPemrick1::FormShow() {
  const MainTexts& t = Texts();
  Edit3->SetText(ReadSetting(kConfig, "Call", ""));
  Edit2->SetText(ReadSetting(kConfig, "Mode", ""));
  Edit1->SetText(ReadSetting(kConfig, "Freq", ""));
  BuildUserListLine();
  std::string display = FieldText(LogBlock.DisplayPath);
  Label3->SetCaption(display + t.dots + CountText(LogBlock.RecordCount) + t.stations);
  Speed1->SetHint(port::DirectoryPart(display));
  Speed2->SetHint(port::DirectoryPart(FieldText(UserListBlock.UserListPath)));
}

void TPemrick1::Speed1Click(vcl::Control&) {
  std::string reopen = FieldText(LogBlock.ReopenPath);
  OpenDlg2.InitialDir = port::DirectoryPart(reopen);
  OpenDlg2.FileName = reopen;
  if (OpenDlg2.Execute()) {
    Zn().ZarnelClose(&LogBlock, 0);
    std::string path = OpenDlg2.FileName;
    if (Zn().ZarnelOpen(0, &LogBlock, path.c_str(), 0) == 0) {
      WriteSetting(kConfig, "DataPath", path);
    }
    // A list showing keeps its record numbers; its rows are read from the
    // log now open, the cached one too.
    if (Form3 != nullptr) Form3->LogChanged();
  }
  FormShow();
}

void TPemrick1::Speed2Click(vcl::Control&) {
  std::string former = FieldText(UserListBlock.UserListPath);
  OpenDlg1.InitialDir = port::DirectoryPart(former);
  OpenDlg1.FileName = former;
  if (!OpenDlg1.Execute()) return;
  Zn().User_close(&UserListBlock);
  UserListBlock.AccessValue = ZN_ACCESS_VALUE;
  std::string path = OpenDlg1.FileName;
  if (!port::FileExists(zarnel50::UserIndexPath(path))) {
    const MainTexts& t = Texts();
    vcl::MessageBox(t.open_in_zarnel, t.title, vcl::MsgIcon::kInformation);
    path = former;
  }
  if (Zn().User_open(0, 0, &UserListBlock, path.c_str()) == 0) {
    WriteSetting(kConfig, "LogUser_U", path);
  }
  Speed2->SetHint(port::DirectoryPart(path));
  // The status line follows the list now open (or the fields the library
  // left after a failed open), so it never names a list that was replaced.
  BuildUserListLine();
}

void TPemrick1::Speed3Click(vcl::Control&) { PrinterSetup1.Execute(); }

void TPemrick1::Speed4Click(vcl::Control& sender) {
  Form2->HolderLine = Edit3->Text();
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
  ProgBar1->SetVisible(false);
}

void TPemrick1::Speed5Click(vcl::Control&) {
  OpenDocument(port::ChangeFileExt(App().ExeName(), ".html"));
}

void TPemrick1::FormCloseQuery(bool& can_close) {
  if (DocumentOpening) {
    can_close = false;
    return;
  }
  can_close = true;
  WriteSetting(kConfig, "Call", Edit3->Text());
  WriteSetting(kConfig, "Mode", Edit2->Text());
  WriteSetting(kConfig, "Freq", Edit1->Text());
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
