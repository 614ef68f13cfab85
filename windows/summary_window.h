// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// summary_window.h - the summary window: the station or the contact award on
// every band and in every mode of the log, as a grid of bands by modes
// (what pemrick-cli summary prints), with the contact list behind each cell.
//
// Made at program start after the contact list window, hidden until the
// main window's key asks for it, and destroyed before the contact list.
// Each ShowSummary counts afresh on the files open then; so does an
// activation of the window after the main window has opened other files.
//
// Its place and size are read from the session's settings file ("Shukei",
// written as "Ichiran" begins: left, top, width and height with the frame)
// when it is made, and written there when it is destroyed.  Without a
// stored geometry the first count fits the window to its table; from then
// on the size is the operator's, and a larger table scrolls.  Another
// confirmation set fits it again while it still has the size it was
// fitted to.
//
// Worked and confirmed.  The window's own confirmation set (three check
// boxes; each ShowSummary starts from the session's, which the main window
// chose) is counted beside every contact: with a set, each cell shows
// "worked / confirmed" of the award showing, is coloured by its state
// (CellState), and a legend below the table names the colours.  Shift with
// Enter or with a double click opens the cell's confirmed contacts, and so
// does the cell's menu (the right button or the menu key), which offers
// both lists.  With no set the table, its texts and its keys are those of
// every contact, and a cell has no menu.
#ifndef PEMRICK_WINDOWS_SUMMARY_WINDOW_H_
#define PEMRICK_WINDOWS_SUMMARY_WINDOW_H_

#include <QColor>
#include <cstdint>
#include <string>

#include "platform/check_box.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "query/questions.h"
#include "windows/draw_grid.h"
#include "windows/session.h"

class ContactListWindow;
class QMenu;

// What a cell of the table says of its contacts, under a confirmation set.
enum class CellState {
  kPlain,      // no set chosen (or no cell): the grid's own colours
  kNotWorked,  // no contact at all
  kWorked,     // contacts, none of them confirmed
  kConfirmed,  // at least one confirmed contact
};

// Which contacts of a cell its list shows.
enum class CellContacts {
  kWorked,     // every contact of the cell
  kConfirmed,  // those that carry a confirmation of the table's set
};

class SummaryWindow : public vcl::Form {
 public:
  // Runs LoadGeometry; `session` and `contact_list` outlive the window.
  SummaryWindow(Session& session, ContactListWindow* contact_list);
  ~SummaryWindow() override;  // runs SaveGeometry

  // The controls, in the layout's creation order.
  struct Controls {
    vcl::SpeedButton* stationAwardButton;  // "アワード １(&1)": the station award
    vcl::SpeedButton* contactAwardButton;  // "アワード ２(&2)": the contact award
    vcl::Label* kindLine;                  // what the counts are, for the award showing
    // The confirmation set, below the buttons: "QSL確認：" and the boxes
    // "紙QSL(&Q)", "LoTW(&L)", "eQSL(&E)".
    vcl::Label* confirmationLabel;
    vcl::CheckBox* cardBox;
    vcl::CheckBox* lotwBox;
    vcl::CheckBox* eqslBox;
    // The legend below the table, shown with a set: one key per state in
    // its colours, and how a cell's confirmed contacts are opened.
    vcl::Label* notWorkedKey;
    vcl::Label* workedKey;
    vcl::Label* confirmedKey;
    vcl::Label* openingHint;
    // A cell's menu, with a set: "交信の一覧(&W)", "確認済みの交信の一覧(&C)".
    QMenu* cellMenu;
    // Row 0 the mode keys and "全モード", column 0 the band names and
    // "全バンド"; cell (col, row) is Table().At(row - 1, col - 1).
    vcl::DrawGrid* grid;
  };
  const Controls& controls() const { return controls_; }

  // The table of the last count, and the award it shows.
  const AwardSummary& Table() const { return summary_; }
  AwardKind Kind() const { return kind_; }

  void LoadGeometry();
  // Writes the geometry once the window has one of its own (stored or
  // fitted); a window never shown and never stored leaves the key absent.
  void SaveGeometry();

  // Counts both awards on the open files (progress on the session's sink),
  // fits the grid to the table and shows (or raises) the window.
  void ShowSummary();
  // The files open were imported again: a window showing counts afresh
  // (without raising itself); a hidden one counts when it is shown.
  void FilesChanged();
  // Shows the other award's counts (the buttons, the keys 1 and 2).
  void SetKind(AwardKind kind);
  // The confirmation set the boxes choose (bits of kAnyConfirmation; 0:
  // none).  Setting another ticks the boxes and counts again.
  uint16_t Confirmations() const { return confirmations_; }
  void SetConfirmations(uint16_t confirmations);
  // Builds the contact list for grid cell (col, row), 1 and up, under that
  // cell's conditions (double click, Enter); the confirmed contacts add the
  // table's confirmation set (Shift with either), and are every contact
  // while the table has none.  The main window's boxes stay.
  void OpenCell(int32_t col, int32_t row, CellContacts which = CellContacts::kWorked);
  // Copies the current cell to the clipboard as text, as the contact list
  // copies a row: the band's name, a tab, the count as the cell shows it
  // (Ctrl+C).
  void CopyCell();
  // The text grid cell (col, row) shows; empty beyond the table.
  std::string CellText(int32_t col, int32_t row) const;
  // The state of grid cell (col, row); kPlain for the heads, beyond the
  // table and while the table has no confirmation set.
  CellState StateAt(int32_t col, int32_t row) const;

  // The colours a cell of each state is drawn in (and its key in the
  // legend): a light neutral, orange and blue of the Okabe-Ito palette,
  // told apart with every kind of colour blindness and by their lightness
  // alone; each text is dark or white as its background needs.  Invalid
  // for kPlain (the grid's own).
  struct StateColours {
    QColor background, text;
  };
  static StateColours ColoursOf(CellState state);

  void OnDrawCell(vcl::DrawGrid& sender, int32_t col, int32_t row, const QRect& rect);
  void OnGridKey(vcl::DrawGrid& sender, char& key);

 private:
  bool event(QEvent* event) override;
  // Shift+Enter in the grid, Shift with a double click on a cell, the
  // cell's menu.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // What names the open files and their versions, to tell when the main
  // window opened others (or the same names written again).
  std::string OpenFiles() const;
  void Count();
  void FitGrid();
  void SetKindCaption();
  // Ticks the boxes for `confirmations`, shows the legend with a set.
  void ShowConfirmations(uint16_t confirmations);
  // The set the boxes give, after the operator turned one.
  void OnConfirmationBox();
  // What a cell of the table shows for `kind`: the count, or "worked /
  // confirmed" with a set.
  std::string CountsText(const SummaryCell& cell, AwardKind kind) const;
  int LegendHeight() const;
  // Pops the menu up for grid cell (col, row) at `global`; false (nothing
  // shown) without a set or beyond the table.
  bool ShowCellMenu(int32_t col, int32_t row, const QPoint& global);
  void PlaceControls();

  Controls controls_{};
  Session& session_;
  ContactListWindow* contact_list_;
  AwardSummary summary_;
  AwardKind kind_ = AwardKind::kStation;
  uint16_t confirmations_ = 0;           // the boxes' set; the table counts it
  std::string counted_files_;            // OpenFiles() at the last count
  bool own_size_ = false;                // stored, or fitted to a table once
  QSize fitted_size_;                    // the size the last fit gave (none: never fitted)
  bool shift_double_click_ = false;      // the double click being handled came with Shift
  int32_t menu_col_ = 0, menu_row_ = 0;  // the cell the menu was popped up for
};

#endif  // PEMRICK_WINDOWS_SUMMARY_WINDOW_H_
