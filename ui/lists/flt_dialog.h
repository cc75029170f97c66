// ui::FltDialog: the form `flt` of the text-style filter dialog (lists/flt/text_filter.h), shown
// modally by TextFilter::run. It shows the labels "Loc Pastr:", "Tip:", "Grupa:", "Produs:";
// the place name with its "toti" box (totl), the place-type options "prop", "fur", "benef",
// "global" (their status-bar messages on the status tips), the group name with its "toti" box
// (totg), the article with its "toti" box (totd), and the buttons "Ok" and "Renunta" (Alt+O,
// Alt+R; Esc is "Renunta").
//
// The fields take their values from the pickers: Ctrl+Enter or a right click on the place field
// runs the place picker of the current type, on the group field GRKSOABL. The article field
// follows the picker convention under the window name "wflt": entering it runs kfwh with code
// "de" (Ctrl+Enter then runs KSOABL), leaving it after a change runs kfv (KSOABL again).
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "data/entry_keys/field_bindings.h"
#include "lists/flt/text_filter.h"
#include "ui/base/controls/cmg.h"
#include "ui/base/forms/frm.h"

namespace ui {

class FltDialog : public Frm, public lists::TextFilterForm {
 public:
  FltDialog(FormEnv env, lists::TextFilter& filter, QWidget* parent = nullptr);

  // lists::TextFilterForm
  void show_modal() override;
  void refresh() override;
  void set_place_all_enabled(bool on) override;
  void close() override;

  QLineEdit* place() const { return place_; }
  QLineEdit* group() const { return group_; }
  QLineEdit* article() const { return article_; }
  QCheckBox* place_all() const { return totl_; }
  QCheckBox* group_all() const { return totg_; }
  QCheckBox* article_all() const { return totd_; }
  Optg* place_type() const { return ctl_; }
  QPushButton* ok() const { return ok_; }
  QPushButton* renunta() const { return renunta_; }
  // The keys bound while the article field has the focus (kfwh "de").
  const data::KeyBindings& article_keys() const { return de_.keys; }

 protected:
  void readwh() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void pick(QObject* field);
  void box_changed(QCheckBox* box, int& var, char which);

  lists::TextFilter& f_;
  QLineEdit* place_;
  QLineEdit* group_;
  QLineEdit* article_;
  QCheckBox* totl_;
  QCheckBox* totg_;
  QCheckBox* totd_;
  Optg* ctl_;
  QPushButton* ok_;
  QPushButton* renunta_;
  data::FieldContext de_;
  bool refreshing_ = false;
};

}  // namespace ui
