/*
 * Runs the modal list over an open work table: show() keeps the window on its stack, load() turns
 * the wanted names into grid columns, and nothing opens when the table is missing.
 */
#include "ui/transactions/lines/traut_browse.h"

#include "runtime/value/ascii.h"

namespace ui {

TrautBrowse::TrautBrowse(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                         std::string traut, QWidget* parent)
    : Frmgw1(env, session, hosts, "br_traut", parent),
      session_(session),
      traut_(std::move(traut)) {}

bool TrautBrowse::load(const std::vector<std::string>& columns) {
  rt::WorkArea* w = session_.area(traut_);
  if (!w) return false;
  grsource = traut_;
  for (const auto& c : columns) {
    if (!w->table().field_index(c)) continue;
    // Case is folded for the test only; the column keeps the name as passed.
    const bool cant = rt::ascii_lower(c) == "cant";
    fillarray("", c, c, cant ? 80 : 70, cant, {}, cant ? std::string(".") : std::string());
  }
  return true;
}

bool TrautBrowse::t_when(grid::HostCall& c) {
  // A suffix test, so "traut.cant" passes like "cant".
  return rt::ascii_lower(c.control_source).ends_with("cant");
}

void TrautBrowseList::show(std::string_view title, const std::vector<std::string>& columns) {
  TrautBrowse w(env_, session_, hosts_);
  w.resize(620, 360);
  if (!w.load(columns)) return;
  (void)grid::br_fgw(w, title);
}

}  // namespace ui
