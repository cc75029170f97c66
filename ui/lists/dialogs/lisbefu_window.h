// ui::LisbefuWindow: the form `lisbefu` of lists::Lisbefu, without caption or close box: the
// label " Listare ", the read-only text of the partners, "la" with the drop-down list "ecran" /
// "imprimanta" (lla), the box "grupat pe judete" (grj) and the buttons "Start" (runs and stays
// open) and "Renunta" (closes).
//
// ui::lisbefu(env, cf): the menu command "do lisbefu with '<cf>'": the partners' table of the
// firm, the layout lisbefu in the lists' report folder, the report runner to the preview or the
// printer, and the county index in the session folder.
#pragma once

#include <QDialog>
#include <string>

#include "lists/dialogs/lisbefu.h"
#include "ui/lists/liste_command.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {

class LisbefuWindow : public QDialog {
 public:
  LisbefuWindow(lists::Lisbefu& form, QWidget* parent = nullptr);
  QLineEdit* partners() const { return partners_; }
  QComboBox* lla() const { return lla_; }
  QCheckBox* grj() const { return grj_; }
  QPushButton* start() const { return start_; }
  QPushButton* cancel() const { return cancel_; }

 private:
  lists::Lisbefu& form_;
  QLineEdit* partners_;
  QComboBox* lla_;
  QCheckBox* grj_;
  QPushButton* start_;
  QPushButton* cancel_;
};

void lisbefu(ListeCommandEnv env, const std::string& cf);

}  // namespace ui
