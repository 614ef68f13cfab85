#include "windows/main_window.h"

#include <QKeySequence>
#include <QShortcut>
#include <cstring>
#include <optional>

#include "logaccess/count_text.h"
#include "logaccess/zn_ops.h"
#include "platform/application.h"
#include "platform/dialog_seam.h"
#include "platform/document.h"
#include "port/cp932.h"
#include "port/files.h"
#include "windows/certificate_window.h"
#include "windows/contact_list_window.h"
#include "windows/damage_notice.h"
#include "windows/export_file.h"
#include "windows/main_window_texts.h"
#include "windows/progress_bar_sink.h"
#include "windows/settings_file.h"
#include "windows/summary_window.h"
#include "zarnel50_writer.h"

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

MainWindow::MainWindow(Session& session) : vcl::Form("mainWindow"), session_(session) {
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

  auto speed = [this](const char* name, int l, int top, int w, int h, const std::string& caption) {
    auto* b = new vcl::SpeedButton(this, name);
    b->SetBounds(l, top, w, h);
    b->SetCaption(caption);
    return b;
  };
  openLogButton = speed("openLogButton", 8, 152, 137, 29, t.open_log);
  openUserListButton = speed("openUserListButton", 8, 192, 137, 29, t.user_list);
  printerSetupButton = speed("printerSetupButton", 164, 152, 81, 29, t.printer_setup);
  contactListButton = speed("contactListButton", 368, 182, 121, 41, t.list_view);
  helpButton = speed("helpButton", 260, 152, 81, 29, t.help);
  contactAwardButton = speed("contactAwardButton", 368, 128, 121, 41, t.award2);
  stationAwardButton = new vcl::Button(this, "stationAwardButton");
  stationAwardButton->SetBounds(368, 72, 121, 41);
  stationAwardButton->SetCaption(t.award1);

  progressBar = new vcl::ProgressBar(this, "progressBar");
  progressBar->SetBounds(8, 8, 489, 24);
  progressBar->SetMin(0);
  progressBar->SetMax(100);
  progressBar->SetVisible(false);
  progress_ = std::make_unique<ProgressBarSink>(progressBar);
  session_.Progress = progress_.get();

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

  openLogButton->OnClick = [this](vcl::Control&) { OnOpenLog(); };
  openUserListButton->OnClick = [this](vcl::Control&) { OnOpenUserList(); };
  printerSetupButton->OnClick = [this](vcl::Control&) { OnPrinterSetup(); };
  stationAwardButton->OnClick = [this](vcl::Control&) { OnStationAward(); };
  contactAwardButton->OnClick = [this](vcl::Control&) { OnContactAward(); };
  contactListButton->OnClick = [this](vcl::Control&) { OnContactList(); };
  helpButton->OnClick = [this](vcl::Control&) { OnHelp(); };
  // A key of its own, clashing with none of the captions' access keys.
  auto* summary_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
  QObject::connect(summary_key, &QShortcut::activated, this, [this] { OnSummary(); });
  OnShow = [this] { OnShown(); };
  OnCloseQuery = [this](bool& can_close) { OnClosing(can_close); };

  StartUp();
}

MainWindow::~MainWindow() {
  if (session_.Progress == progress_.get()) session_.Progress = nullptr;
}

void MainWindow::Attach(CertificateWindow* certificate, ContactListWindow* contact_list) {
  certificate_ = certificate;
  contact_list_ = contact_list;
  // A row drawn later whose record cannot be read: the damage is said (or
  // the copy imported again, and the rows drawn from it) as after a question.
  if (contact_list_ != nullptr) {
    contact_list_->OnRowUnreadable = [this] { HealOrSayDamage(/*may_heal=*/true); };
  }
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
  session_.SetSettingsFileName(SettingsFileName(App().ExeName()));
  // 3. The window's position, used as stored.
  SetLeft(Zn().StrToLong(session_.ReadSetting(kConfig, "Left", "100").c_str()));
  SetTop(Zn().StrToLong(session_.ReadSetting(kConfig, "Top", "100").c_str()));
  // 4. The user list, asked for until one opens.  A file chosen is stored
  // before it is tried; an export (a roster) once its import has succeeded,
  // so that a cancelled or failed import leaves the settings as they were.
  std::string path = session_.ReadSetting(kConfig, "LogUser_U", "");
  std::string opened;  // the library's file of the list
  for (bool chosen = false;; chosen = true) {
    session_.UserListBlock.UserCount = -1;
    session_.UserListBlock.AccessValue = ZN_ACCESS_VALUE;
    std::optional<LibraryFile> file = LibraryFileFor(path, importer::ExportKind::kUserList);
    if (chosen && file && !file->from_export) session_.WriteSetting(kConfig, "LogUser_U", path);
    if (file && Zn().User_open(0, 0, &session_.UserListBlock, file->path.c_str()) == 0) {
      if (chosen && file->from_export) session_.WriteSetting(kConfig, "LogUser_U", path);
      user_list_source_ = file->from_export ? path : "";
      opened = file->path;
      break;
    }
    userListDialog.InitialDir = port::DirectoryPart(path);
    if (!userListDialog.Execute()) {
      App().Terminate();
      return;
    }
    path = userListDialog.FileName;
  }
  // 5. A list whose index may not be used: its index file goes, and the
  // operator is asked to open the list in the log program first.
  if (session_.UserListBlock.IndexFlag != 0) {
    Zn().User_close(&session_.UserListBlock);
    vcl::MessageBox(t.open_in_zarnel, t.title, vcl::MsgIcon::kInformation);
    // The list's index file, by the library's own rule for its name.
    std::string index = zarnel50::UserIndexPath(opened);
    if (index != opened) port::DeleteFile(index);  // never the list itself
    App().Terminate();
    return;
  }
  // 6. The log, asked for until one opens; an empty name is not tried.
  // Stored as the user list is.
  path = session_.ReadSetting(kConfig, "DataPath", "");
  for (bool chosen = false;; chosen = true) {
    if (!path.empty()) {
      std::optional<LibraryFile> file = LibraryFileFor(path, importer::ExportKind::kLog);
      if (chosen && file && !file->from_export) session_.WriteSetting(kConfig, "DataPath", path);
      if (file && Zn().ZarnelOpen(0, &session_.LogBlock, file->path.c_str(), 0) == 0) {
        if (chosen && file->from_export) session_.WriteSetting(kConfig, "DataPath", path);
        log_source_ = file->from_export ? path : "";
        return;
      }
    }
    if (!logDialog.Execute()) {
      Zn().User_close(&session_.UserListBlock);
      App().Terminate();
      return;
    }
    path = logDialog.FileName;
  }
}

std::string MainWindow::UserListShown() const {
  return user_list_source_.empty() ? FieldText(session_.UserListBlock.UserListPath)
                                   : user_list_source_;
}

std::string MainWindow::LogShown() const {
  return log_source_.empty() ? FieldText(session_.LogBlock.DisplayPath) : log_source_;
}

void MainWindow::ShowUserListStatus() {
  const MainTexts& t = Texts();
  userListStatusLine->SetCaption(UserListShown() + t.dots +
                                 CountText(session_.UserListBlock.UserCount) + t.stations);
}

void MainWindow::OnShown() {
  const MainTexts& t = Texts();
  callSignBox->SetText(session_.ReadSetting(kConfig, "Call", ""));
  modeBox->SetText(session_.ReadSetting(kConfig, "Mode", ""));
  frequencyBox->SetText(session_.ReadSetting(kConfig, "Freq", ""));
  ShowUserListStatus();
  std::string display = LogShown();
  logStatusLine->SetCaption(display + t.dots + CountText(session_.LogBlock.RecordCount) +
                            t.stations);
  openLogButton->SetHint(port::DirectoryPart(display));
  openUserListButton->SetHint(port::DirectoryPart(UserListShown()));
}

void MainWindow::OnOpenLog() {
  std::string reopen = log_source_.empty() ? FieldText(session_.LogBlock.ReopenPath) : log_source_;
  logDialog.InitialDir = port::DirectoryPart(reopen);
  logDialog.FileName = reopen;
  if (logDialog.Execute()) {
    std::string path = logDialog.FileName;
    // An export is imported before the open log is closed: a cancelled or
    // failed import leaves that log open.
    if (std::optional<LibraryFile> file = LibraryFileFor(path, importer::ExportKind::kLog)) {
      Zn().ZarnelClose(&session_.LogBlock, 0);
      log_source_.clear();
      log_damage_said_ = false;
      if (Zn().ZarnelOpen(0, &session_.LogBlock, file->path.c_str(), 0) == 0) {
        session_.WriteSetting(kConfig, "DataPath", path);
        if (file->from_export) log_source_ = path;
      }
      // A list showing keeps its record numbers; its rows are read from the
      // log now open, the cached one too.
      if (contact_list_ != nullptr) contact_list_->LogChanged();
    }
  }
  OnShown();
}

void MainWindow::OnOpenUserList() {
  std::string former = UserListShown();
  std::string former_file = FieldText(session_.UserListBlock.UserListPath);
  std::string former_source = user_list_source_;
  userListDialog.InitialDir = port::DirectoryPart(former);
  userListDialog.FileName = former;
  if (!userListDialog.Execute()) return;
  std::string path = userListDialog.FileName;
  // Imported before the open list is closed, as a log is.
  std::optional<LibraryFile> file = LibraryFileFor(path, importer::ExportKind::kUserList);
  if (!file) return;
  Zn().User_close(&session_.UserListBlock);
  session_.UserListBlock.AccessValue = ZN_ACCESS_VALUE;
  std::string open = file->path;
  std::string source = file->from_export ? path : "";
  if (!port::FileExists(zarnel50::UserIndexPath(open))) {
    const MainTexts& t = Texts();
    vcl::MessageBox(t.open_in_zarnel, t.title, vcl::MsgIcon::kInformation);
    path = former;
    open = former_file;
    source = former_source;
  }
  user_list_source_.clear();
  user_damage_said_ = false;
  if (Zn().User_open(0, 0, &session_.UserListBlock, open.c_str()) == 0) {
    session_.WriteSetting(kConfig, "LogUser_U", path);
    user_list_source_ = source;
  }
  openUserListButton->SetHint(port::DirectoryPart(path));
  // A list showing keeps its rows; its users not yet worked are those of
  // the list now open.
  if (contact_list_ != nullptr) contact_list_->UserListChanged();
  // The status line follows the list now open (or the fields the library
  // left after a failed open), so it never names a list that was replaced.
  ShowUserListStatus();
}

void MainWindow::OnPrinterSetup() { printerSetupDialog.Execute(); }

bool MainWindow::TakeRequest() {
  Request& request = session_.Request;
  request.CallSign = callSignBox->Text();
  request.CallSignListed = false;
  request.FrequencyText = frequencyBox->Text();
  request.ModeText = modeBox->Text();
  if (request.CallSign.empty()) return false;
  // Single-byte a to z only: the second byte of a double-byte character
  // may lie in that range too, and changing it would make another character.
  port::UpperCaseAscii(&request.CallSign);
  // The certificate names the holder only when the call sign is listed.
  request.CallSignListed = Zn().User_Seek(&session_.UserListBlock, request.CallSign.c_str()) > 0;
  return true;
}

void MainWindow::OnStationAward() {
  if (certificate_ != nullptr) Ask(true, [this] { certificate_->ShowAward(AwardKind::kStation); });
  progressBar->SetVisible(false);
}

void MainWindow::OnContactAward() {
  if (certificate_ != nullptr) Ask(true, [this] { certificate_->ShowAward(AwardKind::kContact); });
  progressBar->SetVisible(false);
}

void MainWindow::OnContactList() {
  if (contact_list_ != nullptr) Ask(true, [this] { contact_list_->BuildList(); });
  progressBar->SetVisible(false);
}

void MainWindow::OnSummary() {
  if (summary_ != nullptr) Ask(false, [this] { summary_->ShowSummary(); });
  progressBar->SetVisible(false);
}

void MainWindow::Ask(bool needs_call, const std::function<void()>& question) {
  if (needs_call && !TakeRequest()) return;
  question();
  // A copy imported again answers the question afresh; damage found then
  // is said, not healed again.
  if (HealOrSayDamage(/*may_heal=*/true) && (!needs_call || TakeRequest())) {
    question();
    HealOrSayDamage(/*may_heal=*/false);
  }
}

bool MainWindow::HealOrSayDamage(bool may_heal) {
  const MainTexts& t = Texts();
  bool healed = false;
  const int32_t users = Zn().ZNU_damage(&session_.UserListBlock);
  if (users > 0 && !user_damage_said_) {
    user_damage_said_ = true;
    if (may_heal && !user_list_source_.empty() && ImportCopyAgain(/*log=*/false)) {
      healed = true;
    } else {
      vcl::MessageBox(DamageMessage(false, users, UserListShown(),
                                    FieldText(session_.UserListBlock.UserListPath)),
                      t.title, vcl::MsgIcon::kExclamation);
    }
  }
  const int32_t log = Zn().ZNW_damage(&session_.LogBlock);
  if (log > 0 && !log_damage_said_) {
    log_damage_said_ = true;
    if (may_heal && !log_source_.empty() && ImportCopyAgain(/*log=*/true)) {
      healed = true;
    } else {
      vcl::MessageBox(DamageMessage(true, log, LogShown(), FieldText(session_.LogBlock.ReopenPath)),
                      t.title, vcl::MsgIcon::kExclamation);
    }
  }
  return healed;
}

bool MainWindow::ImportCopyAgain(bool log) {
  const std::string source = log ? log_source_ : user_list_source_;
  std::optional<LibraryFile> file = LibraryFileFor(
      source, log ? importer::ExportKind::kLog : importer::ExportKind::kUserList, /*again=*/true);
  if (!file || !file->from_export) return false;
  if (log) {
    Zn().ZarnelClose(&session_.LogBlock, 0);
    log_source_.clear();
    if (Zn().ZarnelOpen(0, &session_.LogBlock, file->path.c_str(), 0) == 0) log_source_ = source;
    log_damage_said_ = false;
    if (contact_list_ != nullptr) contact_list_->LogChanged();
    OnShown();
  } else {
    Zn().User_close(&session_.UserListBlock);
    session_.UserListBlock.AccessValue = ZN_ACCESS_VALUE;
    user_list_source_.clear();
    if (Zn().User_open(0, 0, &session_.UserListBlock, file->path.c_str()) == 0) {
      user_list_source_ = source;
    }
    user_damage_said_ = false;
    if (contact_list_ != nullptr) contact_list_->UserListChanged();
    ShowUserListStatus();
  }
  return true;
}

void MainWindow::OnHelp() { OpenDocument(HelpPageName(App().ExeName())); }

void MainWindow::OnClosing(bool& can_close) {
  if (document_opening_) {
    can_close = false;
    return;
  }
  can_close = true;
  session_.WriteSetting(kConfig, "Call", callSignBox->Text());
  session_.WriteSetting(kConfig, "Mode", modeBox->Text());
  session_.WriteSetting(kConfig, "Freq", frequencyBox->Text());
  session_.WriteSetting(kConfig, "Left", std::to_string(Left()));
  session_.WriteSetting(kConfig, "Top", std::to_string(Top()));
  Zn().ZarnelClose(&session_.LogBlock, 0);
  Zn().User_close(&session_.UserListBlock);
}

void MainWindow::OpenDocument(const std::string& path) {
  document_opening_ = true;
  if (!vcl::OpenDocumentWithHandler(path)) {
    vcl::MessageBox(Texts().cannot_start, path, vcl::MsgIcon::kStop);
  }
  document_opening_ = false;
}
