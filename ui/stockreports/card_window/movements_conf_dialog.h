// stockui::MovementsConfDialog: the window of stock::MovementsConf, caption "CONFIGURARE FISA
// MAGAZIE" with the user's name, "GRUPARE DUPA:" over the five movements modes ("TRANZACTII"),
// each an option box Chk1..Chk5 with its number button (red on the ticked option, black on
// the others), and the buttons "Salvare", "Ok" and "Implicit".
#pragma once

#include <QDialog>
#include <string>

#include "lib/messages/messages.h"
#include "stockreports/card_window/movements_conf.h"
#include "ui/stockreports/card_window/conf_dialog_parts.h"

class QCheckBox;
class QPushButton;

namespace stockui {

class MovementsConfDialog : public QDialog {
 public:
  MovementsConfDialog(const stock::FisamagState& card, std::string user, std::string userdir,
                      lib::Messages& messages, QWidget* parent = nullptr);

  const stock::MovementsConf& conf() const { return conf_; }
  QCheckBox* option(int n) const { return boxes_.options[static_cast<size_t>(n)]; }
  QPushButton* number(int n) const { return boxes_.numbers[static_cast<size_t>(n)]; }

 private:
  void shown();
  const stock::FisamagState& card_;
  stock::MovementsConf conf_;
  std::string userdir_;
  lib::Messages& messages_;
  ConfOptionBoxes boxes_;
};

}  // namespace stockui
