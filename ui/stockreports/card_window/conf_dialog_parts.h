// The parts the stock card's two configuration dialogs share: the option boxes Chk1..ChkN,
// each with its number button Chk11..ChkN1 beside it (an indicator only, never enabled), and
// the buttons "Salvare", "Ok" and "Implicit" (salvare, ok, CmImplicit) in a row.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <functional>
#include <span>
#include <string>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QWidget;

namespace stockui {

// "CONFIGURARE FISA MAGAZIE", then two blanks and the user's name in brackets when known.
QString conf_title(const std::string& user);

struct ConfOptionBoxes {
  std::vector<QCheckBox*> options;
  std::vector<QPushButton*> numbers;
};

// One row of `grid` per caption; a click on an option calls `chosen` with its number.
ConfOptionBoxes add_conf_options(QWidget* dialog, QGridLayout* grid,
                                 std::span<const char* const> captions,
                                 const std::function<void(int)>& chosen);
// The option `ticked` ticked and its number in `colour`, the others unticked and black; every
// number bold when `bold`.
void show_conf_options(const ConfOptionBoxes& boxes, int ticked, const QColor& colour,
                       bool bold = false);

struct ConfButtons {
  QPushButton *save, *ok, *implicit;
};
ConfButtons add_conf_buttons(QWidget* dialog, QBoxLayout* box);

}  // namespace stockui
