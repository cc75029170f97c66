// The windows of the line dialogs (transactions/lines/line_calculators.h holds their rules): the
// management-price calculator with its option dialog, the entry-price calculator and the
// meter-index dialog. Each is modal, binds its boxes to the running line and ends on "Ok" or
// "Renunta" (Esc and closing the window count as "Renunta"); a box is taken when the user
// leaves it. Boxes accept only what their mask holds.
//
// open_line_dialog is the one entry for the line fields: it chooses the dialog from the field,
// the variant letters and the document kind (no calculator on a sale), holds the program-wide
// right-click and Ctrl+Enter bindings aside while the dialog shows, and gives the line field
// the focus goes to afterwards. LineFieldDialogs binds a line page's boxes to it: a right click
// or Ctrl+Enter in a box opens the box's dialog, and the focus then goes to the box of the
// field the dialog names.
#pragma once

#include <QDialog>
#include <QObject>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/entry_keys/incremental_search.h"
#include "lib/messages/messages.h"
#include "transactions/document/document_state.h"
#include "transactions/lines/line_calculators.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui_tr {

// One number box of a dialog: its mask, what it shows and what leaving it does.
struct NumberBox {
  QLineEdit* edit = nullptr;
  trans::NumberMask mask;
  std::function<rt::Decimal()> value;
  std::function<bool(const rt::Decimal&)> leave;  // false: refused, the value shown again
};

// The base of the line dialogs: number boxes taken on leaving, shown again after each change.
class LineDialogWindow : public QDialog {
 public:
  explicit LineDialogWindow(QWidget* parent);

  // By object name.
  QLineEdit* box(const char* name) const;
  QPushButton* button(const char* name) const;

 protected:
  QLineEdit* add_box(const char* name, std::string_view mask, std::function<rt::Decimal()> value,
                     std::function<bool(const rt::Decimal&)> leave);
  QPushButton* add_button(const char* name, std::string_view caption);
  // The calculators' three rows "Pret 1:", "Comision:" (in %), "Pret 2:": the prices shown by
  // `pret1` and `pret2`, each box left through the calculator's own step.
  template <class Calc>
  void add_price_rows(Calc& calc, std::function<rt::Decimal()> pret1,
                      std::function<rt::Decimal()> pret2);
  // Takes every box the user changed and has not left yet (before "Ok").
  void take_boxes();
  // Shows every box's value again.
  virtual void show_values();
  // Set once "Ok" or "Renunta" ran: a box left while the window closes is not taken.
  bool ended_ = false;

 private:
  void take(NumberBox& b);
  std::vector<NumberBox> boxes_;
};

// "CALCUL PRET INTRARE" over the management price.
class CprunWindow : public LineDialogWindow {
 public:
  CprunWindow(trans::Cprun& calc, lib::Messages& messages, QWidget* parent = nullptr);
  QLabel* option_line() const { return option_line_; }
  std::string_view focus() const { return focus_; }

  void reject() override;

 protected:
  void show_values() override;

 private:
  trans::Cprun& calc_;
  lib::Messages& messages_;
  QLabel* option_line_ = nullptr;
  std::string_view focus_;
};

// The option dialog of the management-price calculator: "Confirm" and "Renunta".
class CpruncfgWindow : public QDialog {
 public:
  CpruncfgWindow(trans::Cpruncfg& cfg, QWidget* parent = nullptr);
  QCheckBox* tick() const { return tick_; }
  QPushButton* button(const char* name) const;

 private:
  trans::Cpruncfg& cfg_;
  QCheckBox* tick_ = nullptr;
};

// "CALCUL PRET INTRARE" over the entry price.
class CprinWindow : public LineDialogWindow {
 public:
  CprinWindow(trans::Cprin& calc, QWidget* parent = nullptr);
  std::string_view focus() const { return focus_; }
  void reject() override;

 private:
  trans::Cprin& calc_;
  std::string_view focus_;
};

// The meter-index dialog.
class CindexWindow : public LineDialogWindow {
 public:
  CindexWindow(trans::Cindex& dialog, QWidget* parent = nullptr);
  QCheckBox* index() const { return index_; }
  void reject() override;

 protected:
  void show_values() override;

 private:
  trans::Cindex& dialog_;
  QCheckBox* index_ = nullptr;
};

// What the dialogs need of the session around the line.
struct LineDialogEnv {
  lib::Messages& messages;
  std::string cspeci;                 // the firm's special variant (`cspeci` of vzini)
  bool prvre = false;                 // the firm keeps sale prices on receipts
  std::string option_folder;          // the session's current folder (wcprun.mem)
  data::KeyBindings* keys = nullptr;  // the program-wide key bindings
  QWidget* parent = nullptr;
};

// Opens the dialog that line field `field` ("prun", "prin", "cant") offers on the running line
// of `state` (its `kor` says whether the line is a correction), for the variant letters `pvar`
// and the document kind `kind`. Gives the line field the focus goes to; nullopt when the field
// offers no dialog there (nothing shown, nothing changed).
std::optional<std::string> open_line_dialog(std::string_view field, trans::State& state,
                                            std::string_view pvar, std::string_view kind,
                                            const LineDialogEnv& env);

// A line page's boxes bound to their dialogs. `pvar` and `kind` are read when a dialog opens.
class LineFieldDialogs : public QObject {
 public:
  LineFieldDialogs(trans::State& state, std::function<std::string()> pvar,
                   std::function<std::string()> kind, LineDialogEnv env, QObject* parent = nullptr);

  // The page's box of line field `field`: a right click or Ctrl+Enter in it opens its dialog;
  // it takes the focus when a dialog names it.
  void add_field(std::string field, QWidget* box);
  // After a dialog: the page shows all line fields again (showgets).
  std::function<void()> on_shown;
  // The field the last dialog left the focus on.
  const std::string& last_focus() const { return last_focus_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool open(QWidget* box);
  trans::State& state_;
  std::function<std::string()> pvar_, kind_;
  LineDialogEnv env_;
  std::map<QWidget*, std::string> fields_;
  std::string last_focus_;
};

}  // namespace ui_tr
