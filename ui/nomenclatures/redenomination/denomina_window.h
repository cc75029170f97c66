// ui::DenominaWindow: the dialog "Denominare" of the redenomination (nom::denomina), centred,
// without a close box: "Se va rotunji la:", the box of zdnm (decimals of the divided sale
// prices, 0 to 4, 2 at first), "zecimale", and the buttons "Start" (the default), "Renunta"
// and "Help". It holds the program until it closes; its help topic is "denominare" while it is
// up. Start runs `start` with the decimals and closes the dialog; Renunta (and Esc) closes it;
// Help runs `help`.
//
// Object names for tests: "denomina", "zdnm", "start", "renunta", "help".
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace ui {

struct DenominaActions {
  std::function<void(int zdnm)> start;
  std::function<void()> help;
};

class DenominaWindow : public QDialog {
 public:
  explicit DenominaWindow(DenominaActions actions, QWidget* parent = nullptr);

  QLineEdit* zdnm() const { return zdnm_; }
  QPushButton* button(int pb) const;  // 1 Start, 2 Renunta, 3 Help
  // pbv: the pressed button's routine.
  void pbv(int pb);

 private:
  DenominaActions actions_;
  QLineEdit* zdnm_;
  QPushButton* buttons_[3];
};

}  // namespace ui
