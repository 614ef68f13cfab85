// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// main_window_texts.h - the fixed texts of the main window and the program start.
//
// Written here in UTF-8 and held as CP932, converted once at first use, as
// every text of the forms is CP932.
#ifndef PEMRICK_WINDOWS_MAIN_WINDOW_TEXTS_H_
#define PEMRICK_WINDOWS_MAIN_WINDOW_TEXTS_H_

#include <string>

struct MainTexts {
  std::string title;                       // the application title
  std::string caption;                     // the main window's caption
  std::string newer_library;               // the library is too old
  std::string open_in_zarnel;              // the user list's index is unusable
  std::string cannot_start;                // the help page cannot be opened
  std::string dots;                        // "･･･" between path and count
  std::string stations;                    // "局" after the count
  std::string frequency, mode, call_sign;  // the three box labels
  std::string confirmation;                // the confirmation choice's label
  // Its items, short enough for its width (the hints name them whole); see
  // kConfirmationChoices for what each asks for.
  std::string confirmation_items[8];
  std::string confirmed;  // behind the names in the hints
  std::string open_log, user_list, printer_setup, list_view, help, award1, award2, quit;
  std::string user_list_title, user_list_filter, log_title, log_filter;
  // A file the settings name that is gone: the first line before its path,
  // and what follows the path.
  std::string user_list_missing, log_missing, choose_another;
};

const MainTexts& Texts();

#endif  // PEMRICK_WINDOWS_MAIN_WINDOW_TEXTS_H_
