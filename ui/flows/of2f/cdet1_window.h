// ui::Cdet1Window (`CDET1`, named dtform_fc, help "Oferta furnizor"): the detail window of the
// supplier documents in currency (flows::of2f::Of2f) over the proposed lines of traut. Its
// columns come from the detail family's member CDET1 (flows/generation/detail_family.h), its
// linked values from flows/of2f/row_chains.h; this class binds them and forwards the events.
//
// - Every edit goes into traut at once; "Ok" and "Renunta" both close the window.
// - The columns of gfld are locked at the left; a header click orders by any column but
//   `palet`.
// - A double click on the header `palet` switches the quantity between following the pallets
//   (`palet` drawn lightened, `cpalet` editable, its caption in lower case) and free
//   (`palet` in the grid's colour, `cpalet` read-only, its caption in capitals).
// - A typed value (the cell check) runs its chain over the row; every value the chain changed
//   goes into its cell. A number of pallets typed on a row without a pallet size is only
//   stored. Choosing a currency in the cell's combo (form OC) runs the combo's valid `valutav`
//   in its host program of2f_ (register_of2f_host), which keeps the price in lei and moves the
//   price in currency to the new rate.
// - The spinners of the price and quantity columns start at a step of 0.1, those of the sale
//   price `prva` at 0.02; their largest and smallest steps come from the fields.
// - Each editable column is reachable by its caption after a "k" (kcolumn("kpftva")).
// ui::Cdet1WindowsQt is the program's Of2fDetails port: it shows the window modally, and
// registers valutav of of2f_ in the host registry its windows use.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "flows/generation/detail_family.h"
#include "flows/of2f/of2f.h"
#include "flows/of2f/row_chains.h"
#include "ui/result/fgw1.h"

namespace ui {

class Cdet1Window : public Fgw1 {
 public:
  Cdet1Window(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
              flows::of2f::Of2f& program, std::string form, std::string title,
              QWidget* parent = nullptr);

  // LOAD: the columns declared from traut; false when it is not open.
  bool load();
  const flows::DetailFamily& family() const { return *family_; }

  bool cant_free() const { return cant_free_; }
  void set_cant_free(bool v);
  // VALUTAV: the currency `code` chosen on the grid's current row.
  void valutav(const std::string& code);
  // VALUTAV of the combo: the currency the current row's cell holds now.
  void valutav();
  int column_of(std::string_view caption) const;  // 0 for the first; -1 when absent
  // The column of an editable column's k<caption> ("kpftva"); -1 for any other name.
  int kcolumn(std::string_view name) const;

 protected:
  rt::Decimal spinner_start(std::string_view caption) const override;
  void aac(int column, std::string_view caption) override;
  void readwh() override;
  bool t_valid(grid::HostCall& call) override;
  void h1_dblclick(int column) override;

 private:
  void show_row();
  // traut on the grid's current row; null when there is none.
  rt::WorkArea* current_row();

  rt::Session& session_;
  flows::of2f::Of2f& program_;
  std::string form_;
  std::optional<flows::DetailFamily> family_;
  flows::of2f::RowChains chains_;
  bool cant_free_ = false;
  std::map<std::string, int, std::less<>> kcols_;
};

// valutav of the host program of2f_: the currency combo of a Cdet1Window's cell calls it.
void register_of2f_host(grid::HostRegistry& hosts);

class Cdet1WindowsQt : public flows::of2f::Of2fDetails {
 public:
  Cdet1WindowsQt(FormEnv env, rt::Session& session, grid::HostRegistry& hosts)
      : env_(env), session_(session), hosts_(hosts) {
    register_of2f_host(hosts);
  }
  void show(flows::of2f::Of2f& program, const std::string& title) override;
  // The form of the document whose lines are shown (OF, CD, OC).
  std::function<std::string()> form = {};

 private:
  FormEnv env_;
  rt::Session& session_;
  const grid::HostRegistry& hosts_;
};

inline constexpr std::string_view kPaletTip =
    "Dublu click schimbare mod de lucru \n-fond alb:\t cantitate pe baza de cpalet\n"
    "-fond normal:\t cantitate libera";

}  // namespace ui
