// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// form.h - a top-level window with named controls and event handlers.
//
// A form is a QWidget window whose client area is laid out in pixels.  Its
// events are properties the owning class fills in (OnShow, OnCloseQuery), as
// the handlers of a window layout are wired by name.
#ifndef PEMRICK_PLATFORM_FORM_H_
#define PEMRICK_PLATFORM_FORM_H_

#include <QMargins>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/font.h"

class QEventLoop;

namespace vcl {

enum class BorderStyle {
  kDialog,    // fixed size, close box only
  kSizeable,  // sizable frame with the usual buttons
};

class Form : public QWidget {
 public:
  explicit Form(std::string name);
  ~Form() override;

  const std::string& Name() const { return name_; }

  // Handlers.  OnShow runs each time the form is about to become visible;
  // OnCloseQuery decides whether a close request is allowed.
  std::function<void()> OnShow;
  std::function<void(bool& can_close)> OnCloseQuery;

  void SetCaption(std::string_view cp932);
  const std::string& Caption() const { return caption_; }

  void SetBorderStyle(BorderStyle style);
  // The size of the client area; fixed for a dialog frame.
  void SetClientSize(int width, int height);
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }

  // Position of the window's outer edge on the screen.  Where the window
  // system gives windows no position of their own (Wayland, which places
  // them itself and tells no client where), the position last set.
  int Left() const;
  int Top() const;
  void SetLeft(int left);
  void SetTop(int top);

  // The window's size with its frame (what the settings keep).
  int OuterWidth() const { return frameGeometry().width(); }
  int OuterHeight() const { return frameGeometry().height(); }
  // Places the window's outer edge and gives it that size, frame included.
  // Until the window system has told the frame's size, the size asked for
  // is kept, and the client area is fitted to it once the frame is known.
  void SetOuterBounds(int left, int top, int width, int height);
  // Centres the window, frame included, on its screen; when the frame is
  // not known yet, again once the window system has told it, so that the
  // window stands in the same place at every showing.
  void CenterOnScreen();

  // The window font; controls without their own font take it.
  void SetFormFont(const Font& font);
  const Font& FormFont() const { return font_; }

  // The control that has the focus when the form opens.
  void SetActiveControl(QWidget* control);

  void Show();
  void Hide() { hide(); }
  bool Visible() const { return isVisible(); }
  // A close request: OnCloseQuery decides; a closed form is hidden, and the
  // main form's closing ends the message loop.
  void Close() { close(); }
  // Shows the form modally (through the dialog seam) until it is closed.
  void ShowModal();
  // For the seam: runs a modal loop until the form is hidden.
  void RunModalLoop();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void FitToOuterSize();
  void FitToOuterSizeOnceFramed();

  std::string name_;
  std::string caption_;
  Font font_;
  BorderStyle border_ = BorderStyle::kDialog;
  QWidget* active_control_ = nullptr;
  QEventLoop* modal_loop_ = nullptr;
  QSize outer_size_;
  bool outer_pending_ = false;
  QMargins FrameMargins() const;
  void CheckCentering();

  // Shown centred (CenterOnScreen), with a frame of these margins; for a
  // second after, the frame is checked every 50 ms.
  bool centered_ = false;
  QMargins centered_margins_;
  static constexpr int kCenterCheckMs = 50;
  static constexpr int kCenterChecks = 20;
  QTimer center_check_;
  int center_checks_ = 0;
  QPoint placed_;  // the position last set
};

// False where the window system tells a window nothing of its position
// (Wayland): there Qt reports where the contents lie within the frame.
bool PlatformPlacesWindows();

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_FORM_H_
