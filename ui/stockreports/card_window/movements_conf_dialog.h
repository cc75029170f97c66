// stockui::MovementsConfDialog: the window of stock::MovementsConf, caption "CONFIGURARE FISA
// MAGAZIE" with the user's name, "GRUPARE DUPA:" over the five movements modes ("TRANZACTII"),
// each an option box Chk1..Chk5 with its number button (red on the ticked option, black on
// the others), and the buttons "Salvare", "Ok" and "Implicit".
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "lib/messages/messages.h"
#include "stockreports/card_window/movements_conf.h"

class QCheckBox;
class QPushButton;

namespace stockui {

class MovementsConfDialog : public QDialog {
 public:
  MovementsConfDialog(const stock::FisamagState& card, std::string user, std::string userdir,
                      lib::Messages& messages, QWidget* parent = nullptr);

  const stock::MovementsConf& conf() const { return conf_; }
  QCheckBox* option(int n) const { return options_[static_cast<size_t>(n)]; }
  QPushButton* number(int n) const { return numbers_[static_cast<size_t>(n)]; }

 private:
  void shown();
  const stock::FisamagState& card_;
  stock::MovementsConf conf_;
  std::string userdir_;
  lib::Messages& messages_;
  std::array<QCheckBox*, stock::kMovementModes> options_{};
  std::array<QPushButton*, stock::kMovementModes> numbers_{};
};

}  // namespace stockui
