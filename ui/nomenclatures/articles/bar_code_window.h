// ui::BarCodeWindow: the bar-code list of the article form (`frmgkcb`, "CODURI DE BARE"), a
// window over nom::BarCodeList: one editable column "BarCod", rows coloured by the list's
// rules, quick pick (what is typed moves the pointer to the nearest code), Enter taking the
// row's code as the main code, Ins and the "Adauga" button (which
// first switches the list into its edit mode) adding a row, Del toggling a row's deletion
// mark, a changed cell checked at once, the save button and the question on leaving a changed
// list. The rules are the list's; the window only shows and forwards.
//
// Object names for tests: "frmgkcb" (the window), "grdCodbar" (the grid), "cmdSalv" (save),
// "cmdConfig" ("Adauga").
#pragma once

#include <QDialog>
#include <QTableWidget>
#include <functional>
#include <string>

#include "nomenclatures/articles/bar_code_list.h"

namespace ui {

class BarCodeWindow : public QDialog {
 public:
  BarCodeWindow(nom::BarCodeList& list, QWidget* parent);

  // The rows shown again from the list, the pointer on its current row.
  void show_rows();
  QTableWidget& grid() { return *grid_; }
  bool edit_mode() const { return edit_; }
  // config: the list's edit mode (cells editable).
  void config();
  // A row was taken (Enter): its code is the main code now.
  std::function<void()> taken;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void reject() override;

 private:
  void add_row();
  void cell_changed(QTableWidgetItem* item);
  void leave();
  // The pointer on the first code at or after what was typed in quick-pick mode.
  void seek_typed();

  nom::BarCodeList& list_;
  QTableWidget* grid_ = nullptr;
  bool edit_ = false;
  bool filling_ = false;
  std::string typed_;  // typed in quick-pick mode
};

}  // namespace ui
