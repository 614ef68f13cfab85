// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/check_box.h"

#include "platform/text.h"

namespace vcl {

CheckBox::CheckBox(QWidget* parent, std::string name)
    : QCheckBox(parent), Control(this, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QCheckBox::clicked, [this] { Clicked(); });
}

void CheckBox::SetCaption(std::string_view cp932) {
  setText(ToQt(cp932));
  adjustSize();
}

// Qt sends `clicked` for the operator's turns only.
void CheckBox::SetChecked(bool checked) { setChecked(checked); }

}  // namespace vcl
