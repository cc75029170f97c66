/*
 * Shows the places in a lookup grid and ties it to a text box that fills the place of a management
 * report. kbri() stands the table's pointer on the place the typed text begins, and kbre() takes
 * the row under the pointer into the report and the box. Both work on the same places table
 * through the lookup's session, so the pointer is the state they share.
 */
#include "ui/stockreports/balance_windows/place_lookup.h"

#include <QHeaderView>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "runtime/value/codepage.h"
#include "ui/grid/grid_widget/grid_colours_apply.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace stockui {

namespace tx = stock::report_text;

PlaceLookup::PlaceLookup(ui::FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                         QWidget* parent)
    : grid::FrmgK(std::move(env), session, hosts, "frmgklp", parent) {
  grsource = tx::kPlaces;
  keres_ = 2;
  upperk = true;
  userfont = true;
  shrink = true;
  nomousedelete = true;
  tba().setText(QString::fromStdString(tx::kPlaceCaption));
  fillarray(tx::kPlaces, "lopa", "lopa", 40);
  fillarray(tx::kPlaces, "lp", "lp", 65);
  fillarray(tx::kPlaces, "tl", "tl", 65);
}

void PlaceLookup::m2a() {
  grid::FrmgK::m2a();
  // The first activation, after the base set-up: the places that are not own ones apart.
  if (coloured_) return;
  // Without a model coloured_ stays false, and the next activation tries again.
  if (grid::GridModel* m = model()) {
    std::vector<lib::ColumnLook> looks = grid::column_looks(*m);
    // Set on each column, so the whole row changes colour: black where tl is empty, blue
    // otherwise.
    for (lib::ColumnLook& l : looks) l.dynamic_forecolor = "iif(empty(tl), 0, rgb(44,88,144))";
    grid::apply_looks(*m, looks);
    coloured_ = true;
    grd1().viewport()->update();
  }
}

// Report and lookup are kept by reference and must outlive the box.
PlaceBox::PlaceBox(stock::ManagementReport& report, PlaceLookup& lookup, QWidget* parent)
    : grid::Tbk(parent), r_(report), lookup_(lookup) {
  set_lookup(&lookup);
  kform = lookup.name();
  iskbri = true;
  iskbre = true;
}

void PlaceBox::kbri() {
  rt::Session& s = lookup_.session();
  rt::WorkArea* a = s.area(tx::kPlaces);
  if (a == nullptr) return;
  (void)s.select(tx::kPlaces);
  // The box holds Unicode; the search gets the text in the code page of the environment.
  const std::string typed = rt::cp::from_utf8(text().toStdString(), lookup_.env().code_page);
  const auto place = r_.place_starting(lib::trimmed(typed));
  (void)a->go_top();
  if (!place) return;
  // The row is matched by tl and lp together, not by its name. If none matches, the pointer goes
  // back to the first row.
  for (; !a->eof(); (void)a->skip()) {
    auto tl = a->value("tl");
    auto lp = a->value("lp");
    if (tl && lp && lib::trimmed(tl->text()) == place->tl &&
        lp->number().trunc().to_int64() == place->lp)
      return;
  }
  (void)a->go_top();
}

void PlaceBox::kbre() {
  rt::WorkArea* a = lookup_.session().area(tx::kPlaces);
  if (a == nullptr || a->eof()) return;
  auto tl = a->value("tl");
  auto lp = a->value("lp");
  auto lopa = a->value("lopa");
  // A row that cannot be read in full leaves the report's place and the box as they were.
  if (!tl || !lp || !lopa) return;
  r_.place = {lib::trimmed(tl->text()), lp->number().trunc().to_int64(),
              lib::trimmed(lopa->text())};
  set_value(rt::Value::character(r_.place.lopa));
  // Called last, so the callback already finds the new place in the report and its name in the
  // box.
  if (taken) taken();
}

}  // namespace stockui
