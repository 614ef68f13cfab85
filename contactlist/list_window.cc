#include "contactlist/list_window.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : vcl::Form("Form3") {
  SetBorderStyle(vcl::BorderStyle::kSizeable);
  setGeometry(325, 547, 435, 163);
  FormCreate();
}

TForm3::~TForm3() { FormDestroy(); }

void TForm3::FormCreate() {
  // TODO(contact list grid): read "Ichiran" through Pemrick1->ReadSetting
  // and apply the geometry; make RecordTable for the log's RecordCount.
}

void TForm3::FormDestroy() {
  // TODO(contact list grid): write "Ichiran" through Pemrick1->WriteSetting.
}

void TForm3::BuildList() {
  // TODO(contact list building).
}
