// ui::TotrecanWindow and ui::TotorWindow: the windows of the text-style list dialogs
// (lists::Totrecan, lists::Totor). Each shows the period ("De la:", "pina la:"), its partner
// field (upper case; leaving it after typing takes the first partner whose name begins with
// the text) with its "toti" box, the read-only filter texts with "Filtre", its choices and
// "Start" / "Renunta"; "Renunta" closes it.
//
// ui::text_list(env, host, rpath, source): the list driver's part for the hosts rean and or,
// over the list's tables already open: the destination places `lopad` and the client dealers
// `dcli` beside them, the list environment, the period of the kind (receipts re; transfers ts
// for the issues with recipes), the listing dialog over the dialog's scope and the text-style
// filter dialog, then the dialog's window.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "lists/dialogs/totor.h"
#include "lists/dialogs/totrecan.h"
#include "lists/lc/list_query.h"
#include "ui/lists/liste_command.h"

class QButtonGroup;
class QGridLayout;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace ui {

// What both windows show of their dialog.
class TextListWindow : public QDialog {
 public:
  TextListWindow(lists::TextListDialog& d, const char* name, const char* caption, QWidget* parent);
  QLineEdit* field(const char* name) const;
  QCheckBox* check(const char* name) const;
  QPushButton* button(const char* name) const;

 protected:
  // The period and filter texts shown again.
  virtual void refresh();
  void take_dates();
  void add_period(QGridLayout* grid, int row);
  void add_filter(QGridLayout* grid, int row);
  void add_buttons(QGridLayout* grid, int row, std::function<void(int)> run);
  lists::TextListDialog& d_;
};

class TotrecanWindow : public TextListWindow {
 public:
  TotrecanWindow(lists::Totrecan& d, QWidget* parent = nullptr);

 protected:
  void refresh() override;

 private:
  lists::Totrecan& r_;
};

class TotorWindow : public TextListWindow {
 public:
  TotorWindow(lists::Totor& d, QWidget* parent = nullptr);

 protected:
  void refresh() override;

 private:
  lists::Totor& o_;
  QButtonGroup* tt_ = nullptr;
};

void text_list(ListeCommandEnv env, const std::string& host, const std::string& rpath,
               lists::ListSource& source);

}  // namespace ui
