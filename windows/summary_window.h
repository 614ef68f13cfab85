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
// on the size is the operator's, and a larger table scrolls.
#ifndef PEMRICK_WINDOWS_SUMMARY_WINDOW_H_
#define PEMRICK_WINDOWS_SUMMARY_WINDOW_H_

#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"
#include "query/questions.h"
#include "windows/draw_grid.h"
#include "windows/session.h"

class ContactListWindow;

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
  // Builds the contact list for grid cell (col, row), 1 and up, under that
  // cell's conditions (double click, Enter).  The main window's boxes stay.
  void OpenCell(int32_t col, int32_t row);
  // Copies the current cell to the clipboard as text, as the contact list
  // copies a row: the band's name, a tab, the count as the cell shows it
  // (Ctrl+C).
  void CopyCell();
  // The text grid cell (col, row) shows; empty beyond the table.
  std::string CellText(int32_t col, int32_t row) const;

  void OnDrawCell(vcl::DrawGrid& sender, int32_t col, int32_t row, const QRect& rect);
  void OnGridKey(vcl::DrawGrid& sender, char& key);

 private:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // What names the open files and their versions, to tell when the main
  // window opened others (or the same names written again).
  std::string OpenFiles() const;
  void Count();
  void FitGrid();
  void SetKindCaption();

  Controls controls_{};
  Session& session_;
  ContactListWindow* contact_list_;
  AwardSummary summary_;
  AwardKind kind_ = AwardKind::kStation;
  std::string counted_files_;  // OpenFiles() at the last count
  bool own_size_ = false;      // stored, or fitted to a table once
};

#endif  // PEMRICK_WINDOWS_SUMMARY_WINDOW_H_
