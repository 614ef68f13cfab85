// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QValidator>

#include "platform/text.h"

namespace vcl {

// Joins Qt widgets to the Control interface, converting texts from CP932 on the way in and back on
// the way out. Each class derives from its Qt widget first and Control second, an order that
// matters because this constructor already calls into the widget. Clicks travel from Qt's clicked
// signal through Clicked() to OnClick; the combo box reports through OnChange instead. Enter on a
// focused button is turned into an ordinary click, so it takes the same path as the mouse.
Control::Control(QWidget* widget, std::string name) : widget_(widget), name_(std::move(name)) {
  widget_->setObjectName(QString::fromStdString(name_));
}

void Control::SetBounds(int left, int top, int width, int height) {
  widget_->setGeometry(left, top, width, height);
}

void Control::SetPosition(int left, int top) { widget_->move(left, top); }

void Control::SetHint(std::string_view cp932) {
  hint_ = std::string(cp932);
  widget_->setToolTip(ToQt(hint_));
}

namespace {

// A label's caption breaks its lines at a carriage return (alone or before a
// line feed), as the forms' labels do; Qt breaks them at a line feed.
QString LabelDisplayText(std::string_view cp932) {
  QString text = ToQt(cp932);
  // The pair goes first: replacing lone carriage returns before it would turn one "\r\n" into two
  // line feeds and show an empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

Label::Label(QWidget* parent, std::string name) : QLabel(parent), Control(this, std::move(name)) {
  setTextFormat(Qt::PlainText);  // a path with "<" in it is still just text
  setFocusPolicy(Qt::NoFocus);
}

void Label::SetCaption(std::string_view cp932) {
  caption_ = std::string(cp932);
  // Only the displayed text has its line breaks changed; caption_ keeps the bytes as given, for
  // Caption() and for SetFocusControl.
  setText(LabelDisplayText(caption_));
  adjustSize();
}

void Label::SetFocusControl(QWidget* control) {
  setBuddy(control);
  // With a buddy the "&" becomes the access key's mark instead of a shown character, so the text
  // is set again and the label resized to fit.
  setText(LabelDisplayText(caption_));
  adjustSize();
}

namespace {

// Turns the letters a to z into capitals; every other character, double-byte
// letters included, stays as it is.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Edits the input in place, and the line edit takes the changed text over. The length stays the
  // same, so the cursor position needs no correction, and nothing is ever refused.
  State validate(QString& input, int&) const override {
    for (QChar& c : input) {
      if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    }
    return Acceptable;
  }
};

}  // namespace

ComboBox::ComboBox(QWidget* parent, std::string name)
    : QComboBox(parent), Control(this, std::move(name)) {
  setEditable(false);
  // Qt sends activated for the operator's choice and not for setCurrentIndex, which keeps SetIndex
  // from running OnChange.
  QObject::connect(this, &QComboBox::activated, [this](int) {
    if (OnChange) OnChange();
  });
}

void ComboBox::AddItem(std::string_view cp932, std::string_view hint_cp932) {
  addItem(ToQt(cp932));
  // addItem appends, so the new item is the last one: with three items now in the list, the hint
  // goes to index 2.
  if (!hint_cp932.empty()) setItemData(count() - 1, ToQt(hint_cp932), Qt::ToolTipRole);
}

void ComboBox::SetIndex(int index) { setCurrentIndex(index); }

std::string ComboBox::ItemText(int index) const { return FromQt(itemText(index)); }

Edit::Edit(QWidget* parent, std::string name) : QLineEdit(parent), Control(this, std::move(name)) {}

void Edit::SetText(std::string_view cp932) { setText(ToQt(cp932)); }

std::string Edit::Text() const { return FromQt(text()); }

void Edit::SetUpperCase(bool upper) {
  // The edit box is the validator's parent and deletes it along with itself. Passing null ends the
  // conversion for later input; letters already capitalised stay so.
  setValidator(upper ? new UpperCaseValidator(this) : nullptr);
}

void Edit::SetInputMethodOff(bool off) {
  setAttribute(Qt::WA_InputMethodEnabled, !off);
  setInputMethodHints(off ? (Qt::ImhNoPredictiveText | Qt::ImhPreferLatin | Qt::ImhLatinOnly |
                             Qt::ImhNoAutoUppercase)
                          : Qt::ImhNone);
}

SpeedButton::SpeedButton(QWidget* parent, std::string name)
    : QPushButton(parent), Control(this, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, [this] { Clicked(); });
}

void SpeedButton::SetCaption(std::string_view cp932) { setText(ToQt(cp932)); }

Button::Button(QWidget* parent, std::string name)
    : QPushButton(parent), Control(this, std::move(name)) {
  setFocusPolicy(Qt::StrongFocus);
  // Without this, Enter pressed in another field of a dialog could click the button; Enter is
  // handled in keyPressEvent, while the button has the focus.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, [this] { Clicked(); });
}

void Button::SetCaption(std::string_view cp932) { setText(ToQt(cp932)); }

namespace {

// Clicks the button on Enter or Return alone (the keypad's Enter comes with
// its keypad flag); false for any other key.
bool ClickOnEnter(QPushButton* button, const QKeyEvent* event) {
  Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || mods != Qt::NoModifier) {
    return false;
  }
  // Emits clicked, so the connected handlers have run by the time this returns.
  button->click();
  return true;
}

}  // namespace

void Button::keyPressEvent(QKeyEvent* event) {
  // Other keys, Space among them, keep Qt's own handling.
  if (!ClickOnEnter(this, event)) QPushButton::keyPressEvent(event);
}

void CloseBitBtn::keyPressEvent(QKeyEvent* event) {
  if (!ClickOnEnter(this, event)) QPushButton::keyPressEvent(event);
}

CloseBitBtn::CloseBitBtn(QWidget* parent, std::string name)
    : QPushButton(parent), Control(this, std::move(name)) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoDefault(false);
  setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton));
  connect(this, &QPushButton::clicked, [this] {
    // OnClick runs while the window is still open; the close request follows it.
    Clicked();
    if (QWidget* w = window()) w->close();
  });
}

void CloseBitBtn::SetCaption(std::string_view cp932) { setText(ToQt(cp932)); }

ProgressBar::ProgressBar(QWidget* parent, std::string name)
    : QProgressBar(parent), Control(this, std::move(name)) {
  setTextVisible(false);
  setRange(0, 100);
}

Image::Image(QWidget* parent, std::string name) : QLabel(parent), Control(this, std::move(name)) {}

void Image::SetPicture(const QImage& picture) {
  // Kept beside the pixmap so that Picture() returns the image as it was given, whatever size it
  // is shown at.
  picture_ = picture;
  setPixmap(QPixmap::fromImage(picture));
}

}  // namespace vcl
