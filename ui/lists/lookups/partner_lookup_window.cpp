/*
 * Ties a partner lookup to the filter object of its list. The statement is built from the filter's
 * host and period, one call-back places the cursor on the partner in the box, and another hands
 * the chosen row to the filter. The form and the call-backs keep references, so the filter object
 * and the session must outlive them.
 */
#include "ui/lists/lookups/partner_lookup_window.h"

#include "lib/values/text_helpers.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace ui {

Frmgk3::Frmgk3(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
               const lists::PartnerLookup& lookup, lists::ListFilter& o, std::string name,
               QWidget* parent)
    : FrmgK(std::move(env), session, hosts, std::move(name), parent), lookup_(lookup), o_(o) {
  keres_ = 2;
  shrink = true;
  rstype_ = 3;
  set_rstype(3);
  userfont = true;
  usedby_ctbk = true;
  noqfl_brow = true;
  hostproc = "liste";
  grd1().optimize = true;
  set_icon("findicon", true);
  if (!lookup.title.empty()) tba().setText(QString::fromStdString(lookup.title));
  for (const std::string& f : lookup.shown) fillarray("", f, f, 120);
}

void Frmgk3::mksqls() {
  // Starting from empty parts drops the clauses and bound values of the previous statement.
  sql = grid::SqlParts{};
  // The list's back end decides, and the server's cursor takes the result's own types.
  if (server_services) {
    ifsqsok = true;
    set_issqs(server_services->issqs);
  }
  bool calcfields = false;
  const std::string quick = flt_flds(calcfields);
  const lists::LookupStatement st =
      lists::partner_statement(lookup_, o_.host(), o_.dat1(), o_.dat2(), quick, cursor_name());
  sql.cflds = st.cflds;
  sql.cfrom = st.cfrom;
  sql.cwhere = st.cwhere;
  sql.cordeby = st.cordeby;
  for (const auto& [k, v] : st.params) sql.params[k] = v;
}

void Frmgk3::h1_dblclick(int column) {
  if (column < 0 || column >= static_cast<int>(columns().size())) return;
  // A blocked column stops here, so the base class never sets a quick filter on it.
  if (lists::dblclick_blocked(lookup_, fieldname(column))) return;
  FrmgK::h1_dblclick(column);
}

void Frmgk3::tba_changed() {
  // Only a successful build is counted, so a failed one is tried again at the next change. For
  // partner column dela the expression is upper(dela).
  if (keresmode() && rstype() >= 3 && index_builds_ == 0) {
    rt::cdx::TagSpec tag;
    tag.expression = "upper(" + lookup_.partner + ")";
    tag.tag = lookup_.partner;
    if (index(tag, true)) ++index_builds_;
  }
  FrmgK::tba_changed();
}

void Frmgk3::set_hostobj(std::string path) {
  FrmgK::set_hostobj(std::move(path));
  // Every opening asks again, so the partners follow the period in force.
  plain_activate = false;
}

void Frmgk3::aac(int column, std::string_view) {
  if (model() && !lookup_.colour.empty()) model()->set_forecolor(column, lookup_.colour);
}

void register_liste_module(grid::HostRegistry& hosts, rt::Session& session, lists::ListFilter& o,
                           std::function<void(lists::PickEffect)> picked) {
  hosts.add("liste", "kbre", [&session, &o, picked](grid::HostCall&) {
    rt::WorkArea* a = session.current();
    // With no current row nothing is picked, and `picked` is not called.
    if (!a || a->eof()) return true;
    const lists::PickEffect e =
        lists::kbre(o, [a](std::string_view field) -> std::optional<rt::Value> {
          auto v = a->value(field);
          if (!v) return std::nullopt;
          return *v;
        });
    if (picked) picked(e);
    return true;
  });
  hosts.add("liste", "kbri", [&session, &o](grid::HostCall& call) {
    auto* form = dynamic_cast<Frmgk3*>(call.form);
    rt::WorkArea* a = form ? session.area(form->cursor_name()) : nullptr;
    if (!a) return true;
    std::vector<std::string> names;
    // A null or non-text partner still adds an empty name, so a position in `names` equals the
    // row's distance from the top.
    for (auto st = a->go_top(); st.is_ok() && !a->eof(); st = a->skip(1)) {
      auto v = a->value(form->lookup().partner);
      names.push_back(v && v->is_text() && !v->is_null() ? lib::trimmed(v->text()) : std::string());
    }
    (void)a->go_top();
    // Counted from the first row: row 2 skips two records and lands on the third. Without a match
    // the first row stays current.
    if (const auto row = lists::kbri_row(o, names)) (void)a->skip(static_cast<int>(*row));
    form->grd1().sync_to_pointer();
    return true;
  });
}

}  // namespace ui
