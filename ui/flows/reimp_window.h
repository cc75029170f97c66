// ui::ReimpWindow (`reimp`, help "Import receptie"): the detail window of the receipt import
// (flows::Reimp) over its work table. The columns come from the detail family's member REIMP
// (flows/generation/detail_family.h); the colours, tooltips and the two place cells' rules
// from flows/autoissue/reimp_details.h. This class binds them and forwards the events.
//
// - Every edit goes into the work table at once; "Ok" and "Renunta" both close the window.
// - Null values show as "~" while the window is open.
// - `tva` is edited with a list of the VAT rates; the chosen rate goes into the cell.
// - `lopa` is edited with a list of the own storage places (name and code, fixed-width font);
//   the chosen place's name and code go into the row (LOPAV).
// - A change of `lp` names its place in `lopa` on the rows of the row's ncrt (T_VALID).
// - First activation: header tooltips, the cell colours, the record counter, the cursor in
//   `cant` of the first row.
// ui::ReimpWindowsQt is the program's ReimpWindows port: DTBROW shows the window modally.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "flows/autoissue/reimp.h"
#include "flows/generation/detail_family.h"
#include "ui/result/fgw1.h"

namespace ui {

class ReimpWindow : public Fgw1 {
 public:
  ReimpWindow(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
              flows::Reimp& program, std::vector<rt::Decimal> atva, std::string caption,
              QWidget* parent = nullptr);
  ~ReimpWindow() override;

  // LOAD: the columns declared from the work table; false when it is not open.
  bool load();
  const flows::DetailFamily& family() const { return *family_; }

  // The items of the two list cells, as they are offered.
  const std::vector<rt::Decimal>& vat_items() const { return atva_; }
  const std::vector<std::pair<std::string, rt::Decimal>>& place_items() const { return places_; }
  // LOPAV: the item `index` of the place list chosen on the grid's row `row`.
  void choose_place(int row, int index);
  // The rate `index` of the VAT list chosen on the grid's row `row`.
  void choose_vat(int row, int index);

 protected:
  void readwh() override;
  bool t_valid(grid::HostCall& call) override;

 private:
  void looks();
  void cursor_to_cant();
  int column_of(std::string_view caption) const;  // 0 for the first; -1 when absent

  rt::Session& session_;
  flows::Reimp& program_;
  std::vector<rt::Decimal> atva_;
  std::vector<std::pair<std::string, rt::Decimal>> places_;
  std::optional<flows::DetailFamily> family_;
  std::string null_display_;  // the session's, put back on closing
};

class ReimpWindowsQt : public flows::ReimpWindows {
 public:
  ReimpWindowsQt(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                 std::vector<rt::Decimal> atva)
      : env_(env), session_(session), hosts_(hosts), atva_(std::move(atva)) {}
  void show(flows::Reimp& program, const std::string& caption) override;

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
  std::vector<rt::Decimal> atva_;
};

}  // namespace ui
