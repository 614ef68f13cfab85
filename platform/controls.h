// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// controls.h - the controls of the program's windows.
//
// Each control is its Qt widget and a Control: a name, the click
// handler and the position in its parent's client area in pixels.  Texts go
// in and come out as CP932 bytes.
#ifndef PEMRICK_PLATFORM_CONTROLS_H_
#define PEMRICK_PLATFORM_CONTROLS_H_

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/font.h"

namespace vcl {

class Control {
 public:
  Control(QWidget* widget, std::string name);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  // Runs when the control is clicked (buttons), with the control as sender.
  std::function<void(Control& sender)> OnClick;

  void SetBounds(int left, int top, int width, int height);
  void SetPosition(int left, int top);
  int Left() const { return widget_->x(); }
  int Top() const { return widget_->y(); }
  int Width() const { return widget_->width(); }
  int Height() const { return widget_->height(); }

  // The control's own visibility, whether or not its window is showing.
  void SetVisible(bool visible) { widget_->setVisible(visible); }
  bool Visible() const { return !widget_->isHidden(); }

  // The hint, shown as a tool tip; an empty hint shows nothing.
  void SetHint(std::string_view cp932);
  const std::string& Hint() const { return hint_; }

  // A font of its own instead of the window's.
  void SetFont(const Font& font) { ApplyFont(widget_, font); }

  QWidget* Widget() const { return widget_; }

 protected:
  void Clicked() {
    if (OnClick) OnClick(*this);
  }

 private:
  QWidget* widget_;
  std::string name_;
  std::string hint_;
};

// A text that sizes itself to its text; a carriage return in it breaks the
// line (the caption keeps it).  With a focus control its "&" marks the
// access key that moves the focus there; without one, "&" is shown.
class Label : public QLabel, public Control {
 public:
  Label(QWidget* parent, std::string name);
  void SetCaption(std::string_view cp932);
  const std::string& Caption() const { return caption_; }
  void SetFocusControl(QWidget* control);

 private:
  std::string caption_;
};

// A one-line edit box.
class Edit : public QLineEdit, public Control {
 public:
  Edit(QWidget* parent, std::string name);
  void SetText(std::string_view cp932);
  std::string Text() const;
  // Letters a to z typed in (or set) are shown and taken as capitals.
  void SetUpperCase(bool upper);
  // Keeps the input method (the Japanese conversion) off while focused.
  void SetInputMethodOff(bool off);
};

// A button that takes no focus; the "&" of its caption marks an access key
// (Alt and the letter) that clicks it.
class SpeedButton : public QPushButton, public Control {
 public:
  SpeedButton(QWidget* parent, std::string name);
  void SetCaption(std::string_view cp932);
};

// A push button that takes the focus; when focused, Enter clicks it as
// Space does (as a focused push button does on Windows).
class Button : public QPushButton, public Control {
 public:
  Button(QWidget* parent, std::string name);
  void SetCaption(std::string_view cp932);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A bitmap button of the close kind: the standard close glyph; clicking it
// (or Enter while it has the focus) closes its window (after its own
// OnClick, if any).
class CloseBitBtn : public QPushButton, public Control {
 public:
  CloseBitBtn(QWidget* parent, std::string name);
  void SetCaption(std::string_view cp932);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A drop-down list to choose one of its items from; the operator cannot
// type into it.  OnChange runs when the operator (not SetIndex) chooses
// another item.
class ComboBox : public QComboBox, public Control {
 public:
  ComboBox(QWidget* parent, std::string name);
  // An item, and the hint its line shows as a tool tip (none when empty).
  void AddItem(std::string_view cp932, std::string_view hint_cp932 = {});
  void SetIndex(int index);
  int Index() const { return currentIndex(); }
  std::string ItemText(int index) const;
  std::function<void()> OnChange;
};

class ProgressBar : public QProgressBar, public Control {
 public:
  ProgressBar(QWidget* parent, std::string name);
  void SetMin(int value) { setMinimum(value); }
  void SetMax(int value) { setMaximum(value); }
  void SetPosition(int value) { setValue(value); }
  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  int Position() const { return value(); }
};

// A picture, stretched to the control's size when Stretch is on.
class Image : public QLabel, public Control {
 public:
  Image(QWidget* parent, std::string name);
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  void SetStretch(bool stretch) { setScaledContents(stretch); }

 private:
  QImage picture_;
};

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_CONTROLS_H_
