// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// running_program.h - the program a test has started (one runs at a time),
// and its session and windows, for tests that drive the whole program.
#ifndef PEMRICK_TESTS_APP_RUNNING_PROGRAM_H_
#define PEMRICK_TESTS_APP_RUNNING_PROGRAM_H_

#include "app/program.h"
#include "windows/certificate_window.h"
#include "windows/contact_list_window.h"
#include "windows/main_window.h"
#include "windows/session.h"
#include "windows/summary_window.h"

// Set by the test when it makes its program, cleared when the program goes.
inline Program*& RunningProgram() {
  static Program* program = nullptr;
  return program;
}

inline Session& TheSession() { return RunningProgram()->session(); }
inline MainWindow& Main() { return *RunningProgram()->main_window(); }
inline CertificateWindow& Certificate() { return *RunningProgram()->certificate_window(); }
inline ContactListWindow& ContactList() { return *RunningProgram()->contact_list_window(); }
inline SummaryWindow& Summary() { return *RunningProgram()->summary_window(); }

#endif  // PEMRICK_TESTS_APP_RUNNING_PROGRAM_H_
