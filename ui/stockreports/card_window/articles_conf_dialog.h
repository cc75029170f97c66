// stockui::ArticlesConfDialog: the window of stock::ArticlesConf, caption "CONFIGURARE FISA
// MAGAZIE" with the user's name: "GRUPARE DUPA:" over the four articles modes, each an option
// box Chk1..Chk4 with its number button (red on the ticked option, blue while "nomenclator
// complet" is on, black on the others; all bold while "fara stocuri nule" is on); the boxes
// "nomenclator complet" and "fara stocuri nule"; the frame "NOMENCLATOR" with the filtering-mode
// row and the lookup rows "Denumire", "CodArticol", "Grupa", "LocPastr", each with its search
// mode mark ("»" in mode 0, "%" otherwise: a click steps it, a double click leaves 0) and,
// but for the code, a tick whose right click steps the filtering mode; the buttons
// "Salvare", "Ok" and "Implicit".
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "lib/messages/messages.h"
#include "stockreports/card_window/articles_conf.h"
#include "ui/stockreports/card_window/conf_dialog_parts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace stockui {

class ArticlesConfDialog : public QDialog {
 public:
  ArticlesConfDialog(const stock::FisamagState& card, std::string user, std::string userdir,
                     lib::Messages& messages, QWidget* parent = nullptr);

  stock::ArticlesConf& conf() { return conf_; }
  QCheckBox* option(int n) const { return boxes_.options[static_cast<size_t>(n)]; }
  QPushButton* number(int n) const { return boxes_.numbers[static_cast<size_t>(n)]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void shown();
  stock::ArticlesConf conf_;
  std::string userdir_;
  lib::Messages& messages_;
  ConfOptionBoxes boxes_;
  QCheckBox *fullnm_ = nullptr, *nstz_ = nullptr;
  QLineEdit* flt_text_ = nullptr;
  QCheckBox* flt_tick_ = nullptr;
  // The lookup rows in the order name, code, group, place: their marks and ticks (none for
  // the code).
  std::array<QLabel*, 4> marks_{};
  std::array<QCheckBox*, 4> ticks_{};
};

}  // namespace stockui
