// Combo boxes. ui::Cmb is the plain combo box. ui::Cmb1 is the combo of grid cells and forms
// whose typed text is turned into a list item on leaving (combo_search.h): typing the first
// letters of an item chooses it; an empty or unmatched text gives an empty value, or the first
// item with noempty; nocheckvalue keeps any text. On focus it can preselect the item chosen
// earlier by a double click (gotfocus_select), put its value back into the text (keepvalue) or
// requery and take the first item (firstonfocus). Its when and valid callbacks are routines
// of the host module named by proc_when / proc_valid (callback_name); the combo always lets
// the focus go.
#pragma once

#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

#include "ui/base/controls/combo_search.h"
#include "ui/base/forms/bound.h"

namespace ui {

// _cmb: a drop-down combo whose valid runs the host module's routine of its field with the
// suffix "v" when the form set's ichange says the user changed something, then clears it.
class Cmb : public QComboBox, public Bound {
 public:
  explicit Cmb(QWidget* parent = nullptr);
  void refresh() override;
  std::string hostproc;
  // The record source of the grid it sits in ("tran"): taken off the control source to give
  // the field name.
  std::string recordsource;
  // The exit check of the combo; runs the host routine as described above.
  void valid_exit();

 protected:
  QWidget* widget() override { return this; }
  bool focusNextPrevChild(bool next) override;
};

class Cmb1 : public QComboBox, public Bound {
 public:
  explicit Cmb1(QWidget* parent = nullptr);

  void set_items(std::vector<ComboItem> items);
  const std::vector<ComboItem>& items() const { return items_; }
  // Where firstonfocus takes the list from again.
  std::function<std::vector<ComboItem>()> requery;

  const rt::Value& value() const { return value_now_; }
  void set_value(rt::Value v);
  void refresh() override;
  std::string displayed() const;

  // cmb_keres over the list with the typed text: true when an item matched.
  bool cmb_keres(std::string_view text);
  // The exit check and the valid callback, as leaving the combo runs them.
  void confirm();

  std::string hostproc;
  std::string proc_when;
  std::string proc_valid;
  int gotfocus_select = 0;  // 1-based list index; 0 none
  bool nocheckvalue = false;
  bool nodefaultvalue = false;
  bool keepvalue = false;
  bool firstonfocus = false;
  bool noempty = false;
  bool lastenter = false;

 protected:
  QWidget* widget() override { return this; }
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void run_callback(const std::string& setting);
  void show_value();
  std::vector<ComboItem> items_;
  rt::Value value_now_ = rt::Value::character("");
  bool confirming_ = false;
};

}  // namespace ui
