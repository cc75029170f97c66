// ui::CntnGrupare (`cntn_grupare`): the grouping criteria of the stock list: the title
// "CRITERII DE GRUPARE" and the list lst1 of "loc pastrare" and "grupa" (in this order, none
// selected at first), several rows selectable, rows dragged to reorder them. Every click,
// change of the selection or reorder runs o.grx_check, which takes the selected rows in the
// list's order as the grouping fields; the hidden, disabled button "ok" runs o.hrefr.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "lists/flt/flt.h"
#include "ui/base/controls/cntn.h"

namespace ui {

class CntnGrupare : public Cntn, public lists::GrpContainer {
 public:
  explicit CntnGrupare(lists::Flt& o, QWidget* parent = nullptr);
  ~CntnGrupare() override;

  QListWidget* lst1() const { return lst1_; }
  QPushButton* cmd1() const { return cmd1_; }
  void cmd1_click();

  std::vector<std::string> selected_labels() const override;

 private:
  lists::Flt& o_;
  QListWidget* lst1_;
  QPushButton* cmd1_;
};

}  // namespace ui
