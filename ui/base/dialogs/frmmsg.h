// ui::Frmmsg (`frmmsg`): a small message form: centred, without control box, captioned
// "Form1", with two edit boxes without scroll bars (edb1, Edb2) and the button cmd1 "OK"
// that ends it. It keeps the title and the description it is made with (titl, descr); what
// its boxes show is its user's business.
#pragma once

#include <QDialog>
#include <string>

namespace ui {

class Edb1;
class Cmd;

class Frmmsg : public QDialog {
 public:
  Frmmsg(std::string titl, std::string descr, QWidget* parent = nullptr);

  std::string titl;
  std::string descr;
  Edb1* edb1;
  Edb1* Edb2;
  Cmd* cmd1;
};

}  // namespace ui
