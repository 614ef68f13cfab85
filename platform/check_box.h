// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// check_box.h - a check box of the program's windows.
#ifndef PEMRICK_PLATFORM_CHECK_BOX_H_
#define PEMRICK_PLATFORM_CHECK_BOX_H_

#include <QCheckBox>
#include <string>
#include <string_view>

#include "platform/controls.h"

namespace vcl {

// A check box that takes no focus, so that the keys stay with the control
// that had them; the "&" of its caption marks an access key (Alt and the
// letter) that turns it on or off.  OnClick runs when the operator turns it
// (a click, Space, the access key), not for SetChecked.
class CheckBox : public QCheckBox, public Control {
 public:
  CheckBox(QWidget* parent, std::string name);
  void SetCaption(std::string_view cp932);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked);
};

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_CHECK_BOX_H_
