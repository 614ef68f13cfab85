// list_window.h - the contact list window (TForm3).
//
// Made at program start after the certificate window, hidden until a list
// is built, and destroyed first at the end of the run, while the main window
// (and its settings file) still exists.
#ifndef PEMRICK_CONTACTLIST_LIST_WINDOW_H_
#define PEMRICK_CONTACTLIST_LIST_WINDOW_H_

#include "platform/form.h"

class TForm3 : public vcl::Form {
 public:
  TForm3();            // runs FormCreate
  ~TForm3() override;  // runs FormDestroy

  void FormCreate();
  void FormDestroy();

  // Builds the list of the contacts with listed users and shows the window.
  void BuildList();
};

// The contact list window of the running program, or null.
extern TForm3* Form3;

#endif  // PEMRICK_CONTACTLIST_LIST_WINDOW_H_
