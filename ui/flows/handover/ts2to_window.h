// ui::Ts2toWindow: the screen "Predare pe baza de transfer" (`ts2to`) of flows::Ts2to. Its
// boxes, in order: "Transferat la:" (txtLopad, upper case, editable while no selection is on
// screen), "Predare la:" (txtBene, upper case, editable while one is), "Perioada:" (txtDat1 -
// txtDat2), "Se va crea documentul:" (the form, then txtNrdo and txtData). A place box whose
// text changed on leaving, or a right click or Ctrl+Enter in it, opens the pick list
// "Destinatii" of its places positioned on the typed name; the chosen row's name and code are
// taken and the focus goes to the buttons.
//
// The buttons of cmgSre: "Select"/"Start" (sre1), "Renunta" (sre2), "Erori" (sre3, only while a
// selection is on screen). Select shows the transferred lines missing from the stock in a modal
// list, or the selection in the list "Avizat" that stays open beside the screen, read-only;
// Start asks about the shortfalls (listing them first) and writes the hand-over; Renunta drops
// the selection, or closes the screen; Erori lists the shortfalls.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "flows/handover/ts2to.h"
#include "output/listing.h"
#include "ui/grid/windows/browse_window.h"

class QLineEdit;
class QPushButton;

namespace ui {

struct Ts2toDeps {
  FormEnv env;
  rt::Session* session = nullptr;
  const grid::HostRegistry* hosts = nullptr;
  std::string rpath;         // the report folder (the layout av2faerr)
  output::ReportRun report;  // what the listing dialog's Start runs
};

class Ts2toWindow : public QDialog {
 public:
  Ts2toWindow(flows::Ts2to& program, Ts2toDeps deps, QWidget* parent = nullptr);
  ~Ts2toWindow() override;

  QLineEdit* box(std::string_view name) const;
  QPushButton* button(int sre) const;  // 1 Select/Start .. 3 Erori

  // AV2FAPBV: the pressed button's routine.
  void sre(int button);

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void refresh();
  bool take_boxes();
  void pick(bool internal);
  void list_errors();
  void close_avizat();

  flows::Ts2to& t_;
  Ts2toDeps deps_;
  QLineEdit *lopad_, *bene_, *dat1_, *dat2_, *nrdo_, *data_;
  QPushButton* buttons_[3];
  std::string on_entry_;  // a box's text when it took the focus
  std::unique_ptr<grid::Wbr1> avizat_;
};

}  // namespace ui
