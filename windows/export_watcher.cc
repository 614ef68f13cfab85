// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/export_watcher.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <utility>

#include "platform/text.h"
#include "port/files.h"

namespace {

// How often the exports are looked at besides the notifications; the
// settling is judged at the same looks.
constexpr int kLookEveryMs = 250;
// How often the GUI thread looks for a running import's progress and end.
constexpr int kHandoffEveryMs = 20;

qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

QString FileName(const std::string& native) { return QFile::decodeName(native.c_str()); }

std::string FolderOf(const std::string& native) {
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

}  // namespace

ExportWatcher::ExportWatcher(ProgressSink* progress, QObject* parent)
    : QObject(parent), progress_(progress) {
  connect(&notices_, &QFileSystemWatcher::fileChanged, this, [this] { LookAgain(); });
  connect(&notices_, &QFileSystemWatcher::directoryChanged, this, [this] { LookAgain(); });
  clock_.setInterval(kLookEveryMs);
  connect(&clock_, &QTimer::timeout, this, [this] { LookAgain(); });
  settled_.setSingleShot(true);
  settled_.setTimerType(::Qt::PreciseTimer);
  connect(&settled_, &QTimer::timeout, this, [this] { LookAgain(); });
  handoff_clock_.setInterval(kHandoffEveryMs);
  connect(&handoff_clock_, &QTimer::timeout, this, [this] { TakeHandoff(); });
  offer_again_.setSingleShot(true);
  offer_again_.setInterval(kLookEveryMs);
  connect(&offer_again_, &QTimer::timeout, this, [this] { Offer(); });
}

ExportWatcher::~ExportWatcher() { Stop(); }

ExportWatcher::Look ExportWatcher::LookAt(const std::string& native) {
  Look look;
  struct stat st;
  if (stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return look;
  look.exists = true;
  look.device = st.st_dev;
  look.inode = st.st_ino;
  look.size = st.st_size;
  look.mtime_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  look.ctime_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return look;
}

void ExportWatcher::Watch(importer::ExportKind kind, const std::string& source) {
  if (stopped_) return;
  Watched& w = watched_[static_cast<int>(kind)];
  // The same export goes on as it was, a change settling included.
  if (w.source == source) return;
  told_[static_cast<int>(kind)] = Told();
  w = Watched();
  w.source = source;
  if (!source.empty()) {
    w.native = port::ExistingNativePath(source);
    w.seen = w.taken = LookAt(w.native);
  }
  // The watch list anew: the files and folders of the exports watched now.
  if (!notices_.files().isEmpty()) notices_.removePaths(notices_.files());
  if (!notices_.directories().isEmpty()) notices_.removePaths(notices_.directories());
  bool any = false;
  for (Watched& each : watched_) {
    if (each.source.empty()) continue;
    Follow(each, false);
    any = true;
  }
  if (any) {
    clock_.start();
  } else {
    clock_.stop();
  }
}

void ExportWatcher::Follow(Watched& w, bool renewed) {
  // A file renamed over leaves a watch on the file that was there before,
  // a deleted one none: its name is watched afresh once something is there.
  const QString file = FileName(w.native);
  const std::string folder = FolderOf(w.native);
  if (renewed && notices_.files().contains(file)) notices_.removePath(file);
  if (w.seen.exists && !notices_.files().contains(file)) notices_.addPath(file);
  struct stat st;
  const QString folder_name = FileName(folder);
  if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
      !notices_.directories().contains(folder_name)) {
    notices_.addPath(folder_name);
  }
}

void ExportWatcher::Stop() {
  stopped_ = true;
  cancel_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
  handoff_clock_.stop();
  handoff_.reset();
  if (running_ >= 0 && progress_ != nullptr) progress_->Hide();
  running_ = -1;
  offering_ = false;
  clock_.stop();
  settled_.stop();
  offer_again_.stop();
  for (Watched& w : watched_) w = Watched();
  if (!notices_.files().isEmpty()) notices_.removePaths(notices_.files());
  if (!notices_.directories().isEmpty()) notices_.removePaths(notices_.directories());
}

void ExportWatcher::LookAgain() {
  const qint64 now = NowMs();
  for (int kind = 0; kind < 2; ++kind) {
    Watched& w = watched_[kind];
    if (w.source.empty()) continue;
    const Look look = LookAt(w.native);
    if (!(look == w.seen)) {
      const bool renewed = look.inode != w.seen.inode || look.device != w.seen.device;
      w.seen = look;
      w.changed_at = now;
      w.settling = !(look == w.taken);
      Follow(w, renewed);
      // Looked at again the moment it has settled, not at the next look.
      if (w.settling) settled_.start(SettleMs);
      continue;
    }
    if (w.settling && look.exists && now - w.changed_at >= SettleMs && running_ < 0 && !offering_) {
      Start(kind);
    }
  }
}

void ExportWatcher::Start(int kind) {
  Watched& w = watched_[kind];
  w.settling = false;
  running_ = kind;
  running_look_ = w.seen;
  running_source_ = w.source;
  cancel_.store(false, std::memory_order_relaxed);
  reported_permille_.store(-1, std::memory_order_relaxed);
  importer::ImportRequest request;
  request.export_path = w.native;
  request.kind = static_cast<importer::ExportKind>(kind);
  request.data_folder = DataFolder;
  request.cancel = &cancel_;
  request.progress = [this](const importer::ImportProgress& p) {
    if (p.bytes_total <= 0 || p.bytes_done < 0) return;
    const int permille =
        static_cast<int>(std::min<int64_t>(p.bytes_done * 1000 / p.bytes_total, 1000));
    reported_permille_.store(permille, std::memory_order_relaxed);
  };
  ShowProgress(0);
  shown_permille_ = 0;
  handoff_.reset();
  worker_ = std::thread([this, request = std::move(request)] {
    importer::ImportOutcome outcome = importer::ImportExport(request);
    std::lock_guard<std::mutex> lock(handoff_mutex_);
    handoff_ = std::move(outcome);
  });
  handoff_clock_.start();
}

void ExportWatcher::TakeHandoff() {
  if (running_ < 0) {
    handoff_clock_.stop();
    return;
  }
  const int permille = reported_permille_.load(std::memory_order_relaxed);
  if (permille >= 0 && permille != shown_permille_) {
    shown_permille_ = permille;
    ShowProgress(permille);
  }
  std::optional<importer::ImportOutcome> outcome;
  {
    std::lock_guard<std::mutex> lock(handoff_mutex_);
    outcome.swap(handoff_);
  }
  if (!outcome) return;
  handoff_clock_.stop();
  Finished(running_, std::move(*outcome));
}

void ExportWatcher::ShowProgress(int permille) {
  if (running_ < 0 || progress_ == nullptr) return;
  // Shown afresh each time: an award or a list in between hides the bar.
  progress_->Show(0, 1000);
  progress_->SetPosition(permille);
}

void ExportWatcher::Finished(int kind, importer::ImportOutcome outcome) {
  if (stopped_) return;
  if (worker_.joinable()) worker_.join();
  running_ = -1;
  if (progress_ != nullptr) progress_->Hide();
  Watched& w = watched_[kind];
  // Failed too: it is tried again once the export changes again.  (Another
  // export watched since keeps its own.)
  if (w.source == running_source_) w.taken = running_look_;
  if (outcome.state == importer::ImportState::kCancelled) {
    LookAgain();
    return;
  }
  const bool same = w.source == running_source_;
  // A failure of an export written again meanwhile (cut short or changed
  // beneath the reading, say) is not one to tell: the change is taken next.
  if (same && outcome.state == importer::ImportState::kFailed &&
      !(LookAt(w.native) == running_look_)) {
    LookAgain();
    return;
  }
  offered_ = Imported{static_cast<importer::ExportKind>(kind), running_source_, std::move(outcome)};
  if (same) Judge(kind, &offered_);
  offering_ = true;
  Offer();
}

void ExportWatcher::Offer() {
  if (!offering_ || stopped_) return;
  if (OnImported && !OnImported(offered_)) {
    offer_again_.start();
    return;
  }
  offering_ = false;
  offered_ = Imported();
  LookAgain();
}

void ExportWatcher::Judge(int kind, Imported* imported) {
  Told& told = told_[kind];
  const importer::ImportOutcome& o = imported->outcome;
  if (o.state == importer::ImportState::kFailed || o.state == importer::ImportState::kStale) {
    imported->tell = !told.failure;
    told.failure = true;
    return;
  }
  told.failure = false;
  if (o.state != importer::ImportState::kImported) return;
  // What a full import reports again each time is told once; what an
  // append reports is new.
  importer::ImportCounts& c = told.counts;
  const importer::ImportCounts& n = o.counts;
  const bool more = n.without_call > c.without_call || n.damaged > c.damaged ||
                    n.cut_to_fit > c.cut_to_fit || n.cut_at_character > c.cut_at_character ||
                    n.unmappable > c.unmappable || n.controls > c.controls;
  imported->tell = !o.message.empty() && (o.appended || !told.counts_known || more);
  if (o.appended && told.counts_known) {
    c.without_call += n.without_call;
    c.damaged += n.damaged;
    c.cut_to_fit += n.cut_to_fit;
    c.cut_at_character += n.cut_at_character;
    c.unmappable += n.unmappable;
    c.controls += n.controls;
  } else if (!o.appended) {
    c = n;
    told.counts_known = true;
  }
}

std::string FailedRefreshText(const importer::ImportOutcome& outcome) {
  // The copy from before stays open; said before the details.
  std::string text = outcome.message;
  const size_t details = text.find("\n\n");
  text.insert(
      details == std::string::npos ? text.size() : details,
      "\n前に取り込んだデータをそのまま使っています。ファイルが直ると、自動で取り込み直します。");
  return vcl::Sjis(text);
}
