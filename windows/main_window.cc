// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/main_window.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <iterator>
#include <optional>

#include "award/certificate.h"
#include "award/certificate_text.h"
#include "logaccess/count_text.h"
#include "logaccess/field_text.h"
#include "logaccess/zn_ops.h"
#include "platform/application.h"
#include "platform/dialog_seam.h"
#include "platform/document.h"
#include "platform/screen.h"
#include "platform/text.h"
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
// The confirmation choice, as ConfirmationsText writes it ("card,lotw").
const char kConfirmationsKey[] = "Kakunin";

// The confirmation choice's items, in order: what each asks for (their
// texts: MainTexts::confirmation_items).
constexpr uint16_t kConfirmationChoices[] = {
    0,
    kCardConfirmation,
    kLotwConfirmation,
    kEqslConfirmation,
    kCardConfirmation | kLotwConfirmation,
    kCardConfirmation | kEqslConfirmation,
    kLotwConfirmation | kEqslConfirmation,
    kAnyConfirmation,
};

vcl::Application& App() { return *vcl::Application::Current(); }

}  // namespace

MainWindow::MainWindow(Session& session) : vcl::Form("mainWindow"), session_(session) {
  const MainTexts& t = Texts();
  SetCaption(t.caption);
  SetBorderStyle(vcl::BorderStyle::kDialog);
  SetClientSize(504, 233);
  SetFormFont(vcl::Font{});  // FixedSys, 12 pixels, window-text colour

  controls_.userListStatusLine = new vcl::Label(this, "userListStatusLine");
  controls_.userListStatusLine->SetPosition(8, 16);
  controls_.logStatusLine = new vcl::Label(this, "logStatusLine");
  controls_.logStatusLine->SetPosition(8, 40);
  controls_.frequencyLabel = new vcl::Label(this, "frequencyLabel");
  controls_.frequencyLabel->SetPosition(8, 116);
  controls_.frequencyLabel->SetCaption(t.frequency);
  controls_.modeLabel = new vcl::Label(this, "modeLabel");
  controls_.modeLabel->SetPosition(216, 116);
  controls_.modeLabel->SetCaption(t.mode);
  controls_.callSignLabel = new vcl::Label(this, "callSignLabel");
  controls_.callSignLabel->SetPosition(8, 80);
  controls_.callSignLabel->SetCaption(t.call_sign);

  auto speed = [this](const char* name, int l, int top, int w, int h, const std::string& caption) {
    auto* b = new vcl::SpeedButton(this, name);
    b->SetBounds(l, top, w, h);
    b->SetCaption(caption);
    return b;
  };
  controls_.openLogButton = speed("openLogButton", 8, 152, 137, 29, t.open_log);
  controls_.openUserListButton = speed("openUserListButton", 8, 192, 137, 29, t.user_list);
  controls_.printerSetupButton = speed("printerSetupButton", 164, 152, 81, 29, t.printer_setup);
  controls_.contactListButton = speed("contactListButton", 368, 182, 121, 41, t.list_view);
  controls_.helpButton = speed("helpButton", 260, 152, 81, 29, t.help);
  controls_.contactAwardButton = speed("contactAwardButton", 368, 128, 121, 41, t.award2);
  controls_.stationAwardButton = new vcl::Button(this, "stationAwardButton");
  controls_.stationAwardButton->SetBounds(368, 72, 121, 41);
  controls_.stationAwardButton->SetCaption(t.award1);

  controls_.progressBar = new vcl::ProgressBar(this, "progressBar");
  controls_.progressBar->SetBounds(8, 8, 489, 24);
  controls_.progressBar->SetMin(0);
  controls_.progressBar->SetMax(100);
  controls_.progressBar->SetVisible(false);
  progress_ = std::make_unique<ProgressBarSink>(controls_.progressBar);
  session_.Progress = progress_.get();

  controls_.frequencyBox = new vcl::Edit(this, "frequencyBox");
  controls_.frequencyBox->SetBounds(88, 112, 73, 26);
  controls_.frequencyBox->SetInputMethodOff(true);
  controls_.modeBox = new vcl::Edit(this, "modeBox");
  controls_.modeBox->SetBounds(296, 112, 49, 26);
  controls_.modeBox->SetUpperCase(true);
  controls_.modeBox->SetInputMethodOff(true);
  controls_.callSignBox = new vcl::Edit(this, "callSignBox");
  controls_.callSignBox->SetBounds(144, 76, 81, 26);
  controls_.callSignBox->SetUpperCase(true);
  controls_.callSignBox->SetInputMethodOff(true);
  controls_.frequencyLabel->SetFocusControl(controls_.frequencyBox);
  controls_.modeLabel->SetFocusControl(controls_.modeBox);
  controls_.callSignLabel->SetFocusControl(controls_.callSignBox);

  controls_.closeButton = new vcl::CloseBitBtn(this, "closeButton");
  controls_.closeButton->SetBounds(228, 192, 113, 29);
  controls_.closeButton->SetCaption(t.quit);

  setTabOrder(controls_.stationAwardButton, controls_.callSignBox);
  setTabOrder(controls_.callSignBox, controls_.frequencyBox);
  setTabOrder(controls_.frequencyBox, controls_.modeBox);
  // The confirmation choice stands in the free place right of the
  // call-sign box, clear of every other control; its access key Q (QSL)
  // is none of theirs.
  controls_.confirmationChoice = new vcl::ComboBox(this, "confirmationChoice");
  controls_.confirmationChoice->SetBounds(276, 76, 88, 26);
  for (size_t i = 0; i < std::size(kConfirmationChoices); ++i) {
    const uint16_t set = kConfirmationChoices[i];
    controls_.confirmationChoice->AddItem(t.confirmation_items[i],
                                          set == 0 ? "" : ConfirmationNames(set) + t.confirmed);
  }
  controls_.confirmationLabel = new vcl::Label(this, "confirmationLabel");
  controls_.confirmationLabel->SetPosition(232, 80);
  controls_.confirmationLabel->SetCaption(t.confirmation);
  controls_.confirmationLabel->SetFocusControl(controls_.confirmationChoice);
  controls_.confirmationChoice->OnChange = [this] {
    session_.Confirmations = ChosenConfirmations();
  };

  setTabOrder(controls_.modeBox, controls_.closeButton);
  setTabOrder(controls_.closeButton, controls_.confirmationChoice);
  SetActiveControl(controls_.stationAwardButton);

  user_list_dialog_.Title = t.user_list_title;
  user_list_dialog_.Filter = t.user_list_filter;
  user_list_dialog_.DefaultExt = "USR";
  user_list_dialog_.FileName = "UserList.usr";
  log_dialog_.Title = t.log_title;
  log_dialog_.Filter = t.log_filter;
  log_dialog_.DefaultExt = "MST";
  log_dialog_.FileName = "*.MST";
  for (vcl::OpenDialog* d : {&user_list_dialog_, &log_dialog_}) {
    d->ShowHelp = true;
    d->FileMustExist = true;
    d->ShareAware = true;
  }

  controls_.openLogButton->OnClick = [this](vcl::Control&) { OnOpenLog(); };
  controls_.openUserListButton->OnClick = [this](vcl::Control&) { OnOpenUserList(); };
  controls_.printerSetupButton->OnClick = [this](vcl::Control&) { OnPrinterSetup(); };
  controls_.stationAwardButton->OnClick = [this](vcl::Control&) { OnStationAward(); };
  controls_.contactAwardButton->OnClick = [this](vcl::Control&) { OnContactAward(); };
  controls_.contactListButton->OnClick = [this](vcl::Control&) { OnContactList(); };
  controls_.helpButton->OnClick = [this](vcl::Control&) { OnHelp(); };
  // A key of its own, clashing with none of the captions' access keys.
  auto* summary_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
  QObject::connect(summary_key, &QShortcut::activated, this, [this] { OnSummary(); });
  OnShow = [this] { OnShown(); };
  OnCloseQuery = [this](bool& can_close) { OnClosing(can_close); };
  watcher_ = std::make_unique<ExportWatcher>(progress_.get());
  watcher_->OnImported = [this](const ExportWatcher::Imported& i) { return OnExportImported(i); };

  StartUp();
}

MainWindow::~MainWindow() {
  watcher_.reset();  // its import ends before the progress bar goes
  if (session_.Progress == progress_.get()) session_.Progress = nullptr;
}

void MainWindow::Attach(CertificateWindow* certificate, ContactListWindow* contact_list) {
  certificate_ = certificate;
  contact_list_ = contact_list;
  // A row drawn later whose record cannot be read: the damage is said (or
  // the copy imported again, and the rows drawn from it) as after a question.
  if (contact_list_ != nullptr) {
    contact_list_->OnRowUnreadable = [this] {
      if (HealOrSayDamage(/*may_heal=*/true) && contact_list_ != nullptr) contact_list_->Rebuild();
    };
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
    if (!chosen) SayIfGone(path, t.user_list_missing);
    user_list_dialog_.InitialDir = port::DirectoryPart(path);
    if (!user_list_dialog_.Execute()) {
      App().Terminate();
      return;
    }
    path = user_list_dialog_.FileName;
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
  // The dialog starts where the operator's files are: in the folder of the
  // log named last, else beside the roster the user list came from.
  if (path.empty() && !user_list_source_.empty()) {
    log_dialog_.InitialDir = port::DirectoryPart(user_list_source_);
  }
  for (bool chosen = false;; chosen = true) {
    if (!path.empty()) {
      std::optional<LibraryFile> file = LibraryFileFor(path, importer::ExportKind::kLog);
      if (chosen && file && !file->from_export) session_.WriteSetting(kConfig, "DataPath", path);
      if (file && Zn().ZarnelOpen(0, &session_.LogBlock, file->path.c_str(), 0) == 0) {
        if (chosen && file->from_export) session_.WriteSetting(kConfig, "DataPath", path);
        log_source_ = file->from_export ? path : "";
        session_.ChooseQuestions();
        WatchExports();
        return;
      }
    }
    if (!chosen) SayIfGone(path, t.log_missing);
    if (!path.empty()) log_dialog_.InitialDir = port::DirectoryPart(path);
    if (!log_dialog_.Execute()) {
      Zn().User_close(&session_.UserListBlock);
      App().Terminate();
      return;
    }
    path = log_dialog_.FileName;
  }
}

void MainWindow::SayIfGone(const std::string& path, const std::string& what) {
  if (path.empty() || port::FileExists(path)) return;
  const MainTexts& t = Texts();
  vcl::MessageBox(what + path + t.choose_another, t.title, vcl::MsgIcon::kInformation);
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
  controls_.userListStatusLine->SetCaption(
      UserListShown() + t.dots + CountText(session_.UserListBlock.UserCount) + t.stations);
}

void MainWindow::OnShown() {
  controls_.callSignBox->SetText(session_.ReadSetting(kConfig, "Call", ""));
  controls_.modeBox->SetText(session_.ReadSetting(kConfig, "Mode", ""));
  controls_.frequencyBox->SetText(session_.ReadSetting(kConfig, "Freq", ""));
  // A value that names no confirmation set (edited by hand) asks for none.
  uint16_t confirmations = 0;
  if (!ParseConfirmations(session_.ReadSetting(kConfig, kConfirmationsKey, ""), &confirmations)) {
    confirmations = 0;
  }
  ChooseConfirmations(confirmations);
  ShowUserListStatus();
  ShowLogStatus();
  controls_.openUserListButton->SetHint(port::DirectoryPart(UserListShown()));
}

void MainWindow::ShowLogStatus() {
  const MainTexts& t = Texts();
  std::string display = LogShown();
  controls_.logStatusLine->SetCaption(display + t.dots + CountText(session_.LogBlock.RecordCount) +
                                      t.stations);
  controls_.openLogButton->SetHint(port::DirectoryPart(display));
}

void MainWindow::OnOpenLog() {
  std::string reopen = log_source_.empty() ? FieldText(session_.LogBlock.ReopenPath) : log_source_;
  log_dialog_.InitialDir = port::DirectoryPart(reopen);
  log_dialog_.FileName = reopen;
  if (log_dialog_.Execute()) {
    std::string path = log_dialog_.FileName;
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
      session_.ChooseQuestions();
      // A list showing keeps its record numbers; its rows are read from the
      // log now open, the cached one too.
      if (contact_list_ != nullptr) contact_list_->LogChanged();
      WatchExports();
    }
  }
  OnShown();
}

void MainWindow::OnOpenUserList() {
  std::string former = UserListShown();
  std::string former_file = FieldText(session_.UserListBlock.UserListPath);
  std::string former_source = user_list_source_;
  user_list_dialog_.InitialDir = port::DirectoryPart(former);
  user_list_dialog_.FileName = former;
  if (!user_list_dialog_.Execute()) return;
  std::string path = user_list_dialog_.FileName;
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
  session_.ChooseQuestions();
  controls_.openUserListButton->SetHint(port::DirectoryPart(path));
  WatchExports();
  // A list showing keeps its rows; its users not yet worked are those of
  // the list now open.
  if (contact_list_ != nullptr) contact_list_->UserListChanged();
  // The status line follows the list now open (or the fields the library
  // left after a failed open), so it never names a list that was replaced.
  ShowUserListStatus();
}

void MainWindow::WatchExports() {
  watcher_->Watch(importer::ExportKind::kLog, log_source_);
  watcher_->Watch(importer::ExportKind::kUserList, user_list_source_);
}

bool MainWindow::OnExportImported(const ExportWatcher::Imported& imported) {
  // A dialog may be about to open another file; the certificate window
  // only shows what it counted.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal != certificate_) return false;
  const bool log = imported.kind == importer::ExportKind::kLog;
  if (imported.source != (log ? log_source_ : user_list_source_)) return true;  // not open now
  const importer::ImportOutcome& outcome = imported.outcome;
  const MainTexts& t = Texts();
  if (outcome.state == importer::ImportState::kFailed) {
    if (imported.tell) {
      vcl::MessageBox(FailedRefreshText(outcome), t.title, vcl::MsgIcon::kExclamation);
    }
    return true;
  }
  // The changed export could not be written into its copy: the copy from
  // before, open already, stays, and the message (which says so) is told
  // as a failure is.
  if (outcome.state == importer::ImportState::kStale) {
    if (imported.tell) {
      vcl::MessageBox(vcl::Sjis(outcome.message), t.title, vcl::MsgIcon::kExclamation);
    }
    return true;
  }
  if (outcome.state != importer::ImportState::kImported) return true;
  // Opened anew as the log button does: the windows hold the same blocks.
  std::string copy;
  if (!port::ProgramPath(outcome.library_path, &copy)) copy = outcome.library_path;
  if (log) {
    Zn().ZarnelClose(&session_.LogBlock, 0);
    Zn().ZarnelOpen(0, &session_.LogBlock, copy.c_str(), 0);
    log_damage_said_ = false;
    session_.ChooseQuestions();
    if (contact_list_ != nullptr) contact_list_->LogChanged();
  } else {
    Zn().User_close(&session_.UserListBlock);
    session_.UserListBlock.AccessValue = ZN_ACCESS_VALUE;
    Zn().User_open(0, 0, &session_.UserListBlock, copy.c_str());
    user_damage_said_ = false;
    session_.ChooseQuestions();
    if (contact_list_ != nullptr) contact_list_->UserListChanged();
  }
  ShowUserListStatus();
  ShowLogStatus();
  if (contact_list_ != nullptr) contact_list_->Rebuild();
  if (summary_ != nullptr) summary_->FilesChanged();
  if (imported.tell) {
    vcl::MessageBox(vcl::Sjis(outcome.message), t.title, vcl::MsgIcon::kInformation);
  }
  return true;
}

void MainWindow::ChooseConfirmations(uint16_t confirmations) {
  int index = 0;
  for (size_t i = 0; i < std::size(kConfirmationChoices); ++i) {
    if (kConfirmationChoices[i] == confirmations) index = static_cast<int>(i);
  }
  controls_.confirmationChoice->SetIndex(index);
  session_.Confirmations = ChosenConfirmations();
}

uint16_t MainWindow::ChosenConfirmations() const {
  const int index = controls_.confirmationChoice->Index();
  return index >= 0 && static_cast<size_t>(index) < std::size(kConfirmationChoices)
             ? kConfirmationChoices[index]
             : 0;
}

void MainWindow::OnPrinterSetup() { printer_setup_dialog_.Execute(); }

bool MainWindow::TakeCallSign(std::string* call_sign) const {
  *call_sign = controls_.callSignBox->Text();
  // Single-byte a to z only: the second byte of a double-byte character
  // may lie in that range too, and changing it would make another character.
  port::UpperCaseAscii(call_sign);
  return !call_sign->empty();
}

void MainWindow::ShowAward(AwardKind kind) {
  std::string call_sign;
  if (TakeCallSign(&call_sign) && certificate_ != nullptr) {
    const CertificateRequest request = MakeCertificateRequest(
        &session_.UserListBlock, kind, std::move(call_sign), controls_.frequencyBox->Text(),
        controls_.modeBox->Text(), ChosenConfirmations());
    vcl::SetScreenCursor(vcl::Cursor::kHourGlass);
    const AwardCertificate certificate =
        CountCertificate(session_.Questions(), request, progress_.get());
    vcl::SetScreenCursor(vcl::Cursor::kDefault);
    certificate_->ShowCertificate(certificate);
  }
  controls_.progressBar->SetVisible(false);
}

void MainWindow::OnStationAward() {
  Ask([this] { ShowAward(AwardKind::kStation); });
}

void MainWindow::OnContactAward() {
  Ask([this] { ShowAward(AwardKind::kContact); });
}

void MainWindow::OnContactList() {
  Ask([this] {
    std::string call_sign;
    if (TakeCallSign(&call_sign) && contact_list_ != nullptr) {
      contact_list_->BuildList(DeriveConditions(controls_.frequencyBox->Text().c_str(),
                                                controls_.modeBox->Text().c_str(),
                                                ChosenConfirmations()));
    }
    controls_.progressBar->SetVisible(false);
  });
}

void MainWindow::OnSummary() {
  Ask([this] {
    if (summary_ != nullptr) summary_->ShowSummary();
    controls_.progressBar->SetVisible(false);
  });
}

void MainWindow::Ask(const std::function<void()>& question) {
  question();
  // A copy imported again answers the question afresh; damage found then
  // is said, not healed again.
  if (HealOrSayDamage(/*may_heal=*/true)) {
    question();
    HealOrSayDamage(/*may_heal=*/false);
  }
}

bool MainWindow::HealOrSayDamage(bool may_heal) {
  bool healed = false;
  // One file: its copy imported again, or its damage said, once.
  auto heal_or_say = [&](bool log, int32_t damage, bool* said) {
    if (damage <= 0 || *said) return;
    *said = true;
    if (may_heal && !(log ? log_source_ : user_list_source_).empty() && ImportCopyAgain(log)) {
      healed = true;
      return;
    }
    const std::string path = log ? FieldText(session_.LogBlock.ReopenPath)
                                 : FieldText(session_.UserListBlock.UserListPath);
    vcl::MessageBox(DamageMessage(log, damage, log ? LogShown() : UserListShown(), path),
                    Texts().title, vcl::MsgIcon::kExclamation);
  };
  heal_or_say(/*log=*/false, Zn().ZNU_damage(&session_.UserListBlock), &user_damage_said_);
  heal_or_say(/*log=*/true, Zn().ZNW_damage(&session_.LogBlock), &log_damage_said_);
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
    session_.ChooseQuestions();
    if (contact_list_ != nullptr) contact_list_->LogChanged();
    ShowLogStatus();
  } else {
    Zn().User_close(&session_.UserListBlock);
    session_.UserListBlock.AccessValue = ZN_ACCESS_VALUE;
    user_list_source_.clear();
    if (Zn().User_open(0, 0, &session_.UserListBlock, file->path.c_str()) == 0) {
      user_list_source_ = source;
    }
    user_damage_said_ = false;
    session_.ChooseQuestions();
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
  session_.WriteSetting(kConfig, "Call", controls_.callSignBox->Text());
  session_.WriteSetting(kConfig, "Mode", controls_.modeBox->Text());
  session_.WriteSetting(kConfig, "Freq", controls_.frequencyBox->Text());
  session_.WriteSetting(kConfig, "Left", std::to_string(Left()));
  session_.WriteSetting(kConfig, "Top", std::to_string(Top()));
  // After the others, and only once a set was ever chosen: without one the
  // settings file stays as it always was.
  const std::string chosen = ConfirmationsText(ChosenConfirmations());
  if (!chosen.empty() || session_.ReadSetting(kConfig, kConfirmationsKey, "?") != "?") {
    session_.WriteSetting(kConfig, kConfirmationsKey, chosen);
  }
  watcher_->Stop();  // no copy is opened once the files are closed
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
