// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// contact_list_window.h - the contact list window.
//
// Made at program start after the certificate window, hidden until a list
// is built, and destroyed first at the end of the run; its geometry is read
// from the session's settings file when it is made and written there when it
// is destroyed.  One grid fills it: the title row,
// then one row per listed contact, read from the log only when it is drawn.
// The M key swaps in a second grid, of the listed users not yet worked under
// the same conditions (number, call sign, name), and back; only the first
// grid's geometry and widths are kept in the settings.
#ifndef PEMRICK_WINDOWS_CONTACT_LIST_WINDOW_H_
#define PEMRICK_WINDOWS_CONTACT_LIST_WINDOW_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logaccess/qso_columns.h"
#include "platform/form.h"
#include "query/questions.h"
#include "windows/draw_grid.h"
#include "windows/session.h"
#include "zarnel50.h"

class ContactListWindow : public vcl::Form {
 public:
  static constexpr int32_t kColumns = kQsoColumns;

  // Runs LoadGeometry; `session` outlives the window.
  explicit ContactListWindow(Session& session);
  ~ContactListWindow() override;  // runs SaveGeometry

  // The controls.
  struct Controls {
    vcl::DrawGrid* grid;  // the contacts: the title row, then one row a record
    // The second view's grid: "No", "Call", "Name"; hidden while the
    // contacts show.
    vcl::DrawGrid* missingGrid;
  };
  const Controls& controls() const { return controls_; }

  // Entry n of the list (counted from 1, element n - 1) is the log record
  // number shown in grid row n.
  const ::RecordTable& Records() const { return record_table_; }
  // The grid row whose record the drawing's one cached contact holds; -1
  // for none.
  int32_t CachedRow() const { return cached_row_; }
  // Row n of missingGrid shows entry n - 1; found at the first switch to
  // that view after a build (or a change of log).
  const std::vector<MissingUser>& MissingUsers() const { return missing_users_; }

  void LoadGeometry();
  void SaveGeometry();
  void OnDrawCell(vcl::DrawGrid& sender, int32_t Col, int32_t Row, const QRect& Rect);
  void OnGridKey(vcl::DrawGrid& sender, char& Key);

  // Builds the list of the contacts with listed users under `conditions`
  // (the main window's boxes, or a summary cell's) and shows the window.
  // The window shows the contacts, whichever view it showed before.
  void BuildList(const Conditions& conditions);
  // The conditions of the last build.
  const Conditions& ListConditions() const { return conditions_; }

  // Switches between the contacts and the listed users not yet worked
  // under the list's conditions (the M key in either grid); the caption
  // says which shows and how many.
  void ToggleView();
  bool ShowingMissing() const { return showing_missing_; }

  // The main window closed the log and opened one (perhaps another): the
  // cached contact no longer stands for its row, and the rows showing are
  // read again from the log now open.
  void LogChanged();
  // The files open were imported again: a list showing is built afresh
  // under its conditions, in the view it shows, near the row it was at.
  // Nothing happens while the window is hidden.
  void Rebuild();
  // The main window closed the user list and opened one (perhaps another):
  // the users not yet worked are found again from the list now open.
  void UserListChanged();
  // Called (after the drawing, from the event loop) when a row's record
  // could not be read: the main window then says the log is damaged.
  std::function<void()> OnRowUnreadable;

  // Copies the selected cells to the clipboard as text: one line per row,
  // the record number (the user's number in the second view) and then the
  // selected fields, separated by tabs.
  void CopySelection();

  // True while the mouse pointer is over the grid.
  bool PointerOverGrid() const { return pointer_over_grid_; }

 private:
  // The grid's mouse enter and leave notifications.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The users not yet worked belong to files no longer open: found again now
  // when they show, at the next switch otherwise.
  void ForgetMissingUsers();

  // The wheel message, handed on by the grid: one row while the pointer is
  // over the grid, nothing otherwise.
  void OnWheel(uint32_t wparam);
  // The record number of grid row `row`; 0 beyond the list.
  int32_t RecordAt(int32_t row) const;
  void OnDrawMissingCell(vcl::DrawGrid& sender, int32_t col, int32_t row, const QRect& rect);
  void CopyMissingSelection();
  // Shows one view or the other, finding the users first when needed.
  void ShowView(bool missing);
  void SetViewCaption();
  // The grid showing.
  vcl::DrawGrid* ShownGrid() const {
    return showing_missing_ ? controls_.missingGrid : controls_.grid;
  }

  Controls controls_{};
  Session& session_;
  ::RecordTable record_table_;
  int32_t cached_row_ = -1;
  std::string column_titles_[kColumns];  // the title row (CP932)
  ::QsoView qso_view_{};                 // the one contact read for drawing
  std::vector<MissingUser> missing_users_;
  Conditions conditions_;
  bool showing_missing_ = false;
  bool missing_found_ = false;  // missing_users_ belongs to the last build
  bool pointer_over_grid_ = false;
};

// Moves the grid's current row one row up (the wheel turned away from the
// user) or down, for the first parameter of a wheel message.  The title row
// is never reached.
void WheelScroll(vcl::DrawGrid* grid, uint32_t wparam);

#endif  // PEMRICK_WINDOWS_CONTACT_LIST_WINDOW_H_
