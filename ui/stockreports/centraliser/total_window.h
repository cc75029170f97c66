// stockui::TotalWindow: the window "CENTRALIZATOR" of the movement centraliser over a
// stock::Centraliser, and stockui::PeriodDialog, its dialog " Inchidere perioada " /
// " Deschidere perioada ". The window shows the period (two editable dates), the stock values,
// the entries, the exits, the net turnover and the transfer error, the returnable kinds (enabled
// for the variant "ik" only) and the closed date; its caption carries the coherence text, set
// on opening and after each of "Recalc", "Listare" and "Renunta".
//
// Object names for tests: "total"; the dates "dat1", "dat2"; the amounts by their names ("st",
// "kst", "ist", "re", "ti", "tsin", "in", "va", "to", "co", "tsout", "ou", "ru", "ets", "vr",
// "tro", "rer", "pr"); the closed date "idata"; the buttons "recalc", "listare", "renunta",
// "inchide", "deschide". The dialog: "id_per", its date "id_data", "start", "renunta".
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "stockreports/movement_totals/centraliser.h"

class QLineEdit;
class QPushButton;

namespace stockui {

class PeriodDialog : public QDialog {
 public:
  PeriodDialog(stock::Centraliser& c, QWidget* parent = nullptr);
  QLineEdit* date() const { return date_; }

 private:
  bool eventFilter(QObject* o, QEvent* e) override;
  // ID_DATAV over the field's text; false when the date was refused.
  bool valid();

  stock::Centraliser& c_;
  QLineEdit* date_;
};

class TotalWindow : public QDialog {
 public:
  // `listing` opens the listing dialog over the selected cursor `total`; `returnables` enables
  // the returnable kinds' boxes.
  TotalWindow(stock::Centraliser& c, std::function<void()> listing, bool returnables,
              QWidget* parent = nullptr);

  // TOTALV: 1 "Recalc", 2 "Listare", 3 "Renunta".
  void totalv(int pb);
  // ID_PERV and, when it allows, the period dialog.
  void id_perv(stock::PeriodAction action);

 private:
  void refresh();
  bool take_dates();

  stock::Centraliser& c_;
  std::function<void()> listing_;
  QLineEdit* dat1_;
  QLineEdit* dat2_;
  QLineEdit* idata_;
  std::map<std::string, QLineEdit*> amounts_;
  QPushButton* inchide_;
  QPushButton* deschide_;
};

}  // namespace stockui
