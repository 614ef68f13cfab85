// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "platform/application.h"
#include "platform/dialog_seam.h"
#include "platform/text.h"

namespace vcl {

Form::Form(std::string name) : QWidget(nullptr), name_(std::move(name)) {
  setObjectName(QString::fromStdString(name_));
  center_check_.setInterval(kCenterCheckMs);
  QObject::connect(&center_check_, &QTimer::timeout, this, [this] { CheckCentering(); });
  SetBorderStyle(BorderStyle::kDialog);
  SetFormFont(font_);
}

Form::~Form() {
  if (modal_loop_ != nullptr) modal_loop_->exit(0);
}

bool PlatformPlacesWindows() {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

int Form::Left() const { return PlatformPlacesWindows() ? x() : placed_.x(); }

int Form::Top() const { return PlatformPlacesWindows() ? y() : placed_.y(); }

void Form::SetLeft(int left) {
  placed_.setX(left);
  move(left, PlatformPlacesWindows() ? y() : placed_.y());
}

void Form::SetTop(int top) {
  placed_.setY(top);
  move(PlatformPlacesWindows() ? x() : placed_.x(), top);
}

void Form::CenterOnScreen() {
  QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (s == nullptr) return;
  const QRect area = s->geometry();
  const QSize outer = frameGeometry().size();
  const QPoint target(area.x() + (area.width() - outer.width()) / 2,
                      area.y() + (area.height() - outer.height()) / 2);
  if (frameGeometry().topLeft() != target) move(target);
  placed_ = target;
  // Before the window is on the screen its frame reads as none or as the
  // window system's guess, which the frame it gets may differ from: the
  // window is centred again whenever its frame turns out otherwise.
  centered_margins_ = FrameMargins();
  centered_ = true;
  // The window manager tells the frame it gave without an event that
  // reaches the window: its margins are looked at for a while after.
  if (!center_check_.isActive()) {
    center_checks_ = 0;
    center_check_.start();
  }
}

void Form::CheckCentering() {
  if (!centered_ || !isVisible() || ++center_checks_ > kCenterChecks) {
    center_check_.stop();
    return;
  }
  if (FrameMargins() != centered_margins_) CenterOnScreen();
}

QMargins Form::FrameMargins() const {
  const QRect outer = frameGeometry(), inner = geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void Form::SetCaption(std::string_view cp932) {
  caption_ = std::string(cp932);
  setWindowTitle(ToQt(caption_));
}

void Form::SetBorderStyle(BorderStyle style) {
  border_ = style;
  Qt::WindowFlags flags = Qt::Window;
  if (style == BorderStyle::kDialog) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
  }
  // Qt hides a visible window when its flags change, so it must be shown again afterwards.
  setWindowFlags(flags);
  if (style == BorderStyle::kDialog) {
    setFixedSize(size());
  } else {
    // Lifts the limits that setFixedSize left from the dialog style, which would keep the window
    // from being resized.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void Form::SetClientSize(int width, int height) {
  if (border_ == BorderStyle::kDialog) {
    setFixedSize(width, height);
  } else {
    resize(width, height);
  }
}

void Form::SetFormFont(const Font& font) {
  font_ = font;
  ApplyFont(this, font);
}

void Form::SetActiveControl(QWidget* control) {
  active_control_ = control;
  if (control != nullptr) control->setFocus(Qt::OtherFocusReason);
}

void Form::Show() {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  show();
}

void Form::ShowModal() { Seam().RunModal(*this); }

void Form::RunModalLoop() {
  // Qt ignores a modality change on a visible window until it is next shown, so this comes before
  // show().
  setWindowModality(Qt::ApplicationModal);
  show();
  // OnShow may have hidden the form again already. hideEvent found no loop to end then, so one
  // entered now would have nothing to stop it.
  if (isVisible()) {
    QEventLoop loop;
    modal_loop_ = &loop;
    loop.exec();
    modal_loop_ = nullptr;
  }
  setWindowModality(Qt::NonModal);
}

void Form::SetOuterBounds(int left, int top, int width, int height) {
  // Qt holds a window's edges as int and no window beyond QWIDGETSIZE_MAX:
  // a hand-edited value past that is brought within it, as the edges would
  // overflow otherwise.  Every other value is applied as it is.
  auto within = [](int v) { return std::clamp(v, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); };
  move(within(left), within(top));
  placed_ = QPoint(within(left), within(top));
  outer_size_ = QSize(within(width), within(height));
  outer_pending_ = true;
  FitToOuterSize();
}

void Form::FitToOuterSize() {
  // The frame is the outer size less the client size: with a frame of 8 by 30, an outer size of
  // 800 by 600 gives a client area of 792 by 570.
  const QSize frame = frameGeometry().size() - size();
  resize(std::max(outer_size_.width() - frame.width(), 0),
         std::max(outer_size_.height() - frame.height(), 0));
  // Before the window is on the screen its frame is unknown (it reads as
  // none); the size is fitted again when the frame turns up.
  if (!frame.isNull()) outer_pending_ = false;
}

void Form::FitToOuterSizeOnceFramed() {
  const bool framed = frameGeometry().size() != size();
  if (outer_pending_ && framed) FitToOuterSize();
  if (centered_ && isVisible() && FrameMargins() != centered_margins_) CenterOnScreen();
}

void Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitToOuterSizeOnceFramed();
}

void Form::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitToOuterSizeOnceFramed();
}

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) {  // not the window system restoring it
    if (OnShow) OnShow();
    // Comes after OnShow, so a control the handler picks is the one that gets the focus.
    if (active_control_ != nullptr) active_control_->setFocus(Qt::OtherFocusReason);
  }
  FitToOuterSizeOnceFramed();
}

void Form::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  centered_ = false;
  if (!event->spontaneous() && modal_loop_ != nullptr) modal_loop_->exit(0);
}

void Form::closeEvent(QCloseEvent* event) {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(can_close);
  if (!can_close) {
    event->ignore();
    return;
  }
  event->accept();
  Application* app = Application::Current();
  if (app != nullptr && app->MainForm() == this) app->Terminate();
}

}  // namespace vcl
