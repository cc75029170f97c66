// ui::ConfCoutDialog (`conf_cout`): the window of the stock-issue settings (flows::ConfCout),
// caption "CONFIGURARE DESCARCARE STOC" with the user's name, the four option boxes with their
// phase marks "0" to "3" (red while the option is on), the pair "Ok" / "Renunta" and the
// button "Implicit". Enter on a box moves on without toggling it. run() shows it modally over
// its host (the issue detail window) and answers the refresh mode: 2, 1 or 0; Renunta, Esc
// or closing the window answer 0 and give the host nothing.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "flows/autoissue/conf_cout_state.h"
#include "lib/messages/messages.h"

class QLabel;
class QPushButton;

namespace ui {

class Chk;
class Cmg;

class ConfCoutDialog : public QDialog {
 public:
  ConfCoutDialog(flows::ConfCoutHost& host, lib::Messages& messages, const std::string& user,
                 QWidget* parent = nullptr);

  int run();
  int mode() const { return mode_; }
  const flows::ConfCout& conf() const { return conf_; }
  Chk* option(int n) const { return options_.at(static_cast<size_t>(n)); }
  QLabel* mark(int n) const { return marks_.at(static_cast<size_t>(n)); }
  QPushButton* ok() const;
  QPushButton* renunta() const;
  QPushButton* implicit() const { return implicit_; }

 private:
  void shown();
  flows::ConfCout conf_;
  std::array<Chk*, 4> options_{};
  std::array<QLabel*, 4> marks_{};
  Cmg* pair_ = nullptr;
  QPushButton* implicit_ = nullptr;
  int mode_ = 0;
};

}  // namespace ui
