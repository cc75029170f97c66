// ui::Conf012Window: the window of output::Conf012: the three option boxes Chk1..Chk3 with
// the captions the host gives, their number buttons Chk11 "0", Chk21 "1", Chk31 "2" (painted
// as the rule says), the buttons "Salvare" and "Ok" (Cmg21) and "Implicit" (CmImplicit),
// shown modally; exec() gives what unload() gives.
#pragma once

#include <QDialog>
#include <array>

#include "output/listing_conf012.h"

class QCheckBox;
class QPushButton;

namespace ui {

class Conf012Window : public QDialog {
 public:
  Conf012Window(output::Conf012& form, const std::array<std::string, 3>& captions,
                lib::Messages& messages, QWidget* parent = nullptr);
  ~Conf012Window() override;

  QCheckBox* chk(int n) const { return chks_[static_cast<size_t>(n)]; }
  QPushButton* number(int n) const { return numbers_[static_cast<size_t>(n)]; }
  QPushButton* button(const char* name) const;  // "salvare", "ok", "CmImplicit"
  // Runs the window; gives form.unload().
  int run();

 private:
  void paint(int n);
  output::Conf012& form_;
  lib::Messages& messages_;
  std::array<QCheckBox*, 3> chks_{};
  std::array<QPushButton*, 3> numbers_{};
};

}  // namespace ui
