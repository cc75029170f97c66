// ui::Fgw1 (`fgw1`): the modal pick window (grid::Frmgw1) whose columns are decorated by their
// lower-case caption, through the comma lists of pick_decorations.h:
// - valid_list: editable columns, on a background lightened by 20;
// - hlght_list: a back colour lightened by 15 more where the value is above 0, red text where
//   it is below;
// - spn_list: the column's cells are edited with a spinner (`spn1`, ui::Spn) whose steps come
//   from its field (the first one from spinner_start) and whose font is the grid's, one point
//   smaller;
// - martor_list: red text where the field differs from its witness (its name without "_").
// A column whose caption begins with "valuta" is edited with the currency combo (`cmb1`,
// grid::CmbValuta, over the open `valuta` table) whose host module is the variable `fetrqry`.
// Every column shows deleted rows in grey. The header tips follow the lists (and hclick_list).
// The collections hlght, valid and martor (column numbers, 0 for the first) are filed as each
// column is added; the decorations are made once, on the first activation (readwh), after the
// pick window's own set-up, which also sets buffering 1 and counts the rows (c_tot). With
// cfocus set, row 1 of the column of that caption takes the focus.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/base/controls/spn.h"
#include "ui/grid/grid_widget/cmb_valuta.h"
#include "ui/grid/windows/pick_window.h"
#include "ui/result/pick_decorations.h"

namespace ui {

class Fgw1 : public grid::Frmgw1 {
 public:
  Fgw1(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts, std::string name,
       QWidget* parent = nullptr);
  ~Fgw1() override;

  std::string valid_list;
  std::string hlght_list;
  std::string spn_list;
  std::string martor_list;
  std::string cfocus;  // lower-case caption of the column that takes the focus at start

  const std::vector<int>& hlght() const { return hlght_; }
  const std::vector<int>& valid() const { return valid_; }
  const std::vector<int>& martor() const { return martor_; }
  // The spinner pattern of a column (0 for the first): its steps and font; nullptr when it has
  // none.
  Spn* spinner(int column) const;
  // The currency combo pattern of a "valuta" column; nullptr when it has none.
  grid::CmbValuta* currency_combo(int column) const;
  // The header's tool tip of a column (h_tooltips).
  std::string header_tip(int column) const;
  // A window's own tip for a column's header, in place of the lists' one.
  void set_header_tip(int column, std::string tip);

  void h_tooltips();
  void c_tot();

 protected:
  // The step a spinner column's spinners start with (their largest and smallest steps come from
  // the column's field): 0.01 unless the window says otherwise.
  virtual rt::Decimal spinner_start(std::string_view caption) const;
  // Whether a column (its lower-case caption) is edited with the currency combo: those whose
  // caption begins with "valuta" unless the window says otherwise.
  virtual bool currency_column(std::string_view caption) const;
  // The work area `alias` on the record of the grid's current row; null when it is not open or
  // no row is current.
  rt::WorkArea* on_current_row(const std::string& alias);
  void aac(int column, std::string_view caption) override;
  void readwh() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  PickLists lists() const;
  void decorate();
  void add_currency(int column);

  std::vector<int> hlght_, valid_, martor_;
  std::map<int, std::unique_ptr<Spn>> spinners_;
  std::map<int, std::unique_ptr<grid::CmbValuta>> currency_;
  std::vector<std::string> tips_;
};

}  // namespace ui
