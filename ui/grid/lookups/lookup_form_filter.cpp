// The lookup grid form's quick filter from the column header (lookup_form.h).
#include <optional>

#include "lib/messages/messages.h"
#include "runtime/expr/expression.h"
#include "runtime/value/ascii.h"
#include "ui/grid/grid_form/grid_server.h"
#include "ui/grid/lookups/lookup_form.h"
#include "ui/grid/query/grid_filter.h"

namespace grid {

namespace {
constexpr std::string_view kNoQuickFilter = "Nu se aplica filtru rapid la aceasta coloana";

// Takes `tail` off the end of `part` when it stands there (what was appended last time).
void drop_tail(std::string& part, std::string& tail) {
  if (!tail.empty() && part.size() >= tail.size() &&
      part.compare(part.size() - tail.size(), tail.size(), tail) == 0) {
    part.erase(part.size() - tail.size());
  }
  tail.clear();
}

// Every "<prefix>." of the text, case aside, taken away.
std::string without_prefix(std::string text, const std::string& prefix) {
  const std::string lower_prefix = rt::ascii_lower(prefix + ".");
  for (size_t at = rt::ascii_lower(text).find(lower_prefix); at != std::string::npos;
       at = rt::ascii_lower(text).find(lower_prefix, at)) {
    text.erase(at, lower_prefix.size());
  }
  return text;
}

}  // namespace

void FrmgK::mksqls() {
  Frmg::mksqls();
  append_quick_filters();
}

void FrmgK::append_quick_filters() {
  drop_tail(sql.cwhere, qfl_where_);
  drop_tail(sql.chaving, qfl_having_);
  bool calcfields = false;
  std::string conditions = flt_flds(calcfields);
  if (conditions.empty()) return;
  if (issqs) conditions = without_prefix(std::move(conditions), cursor_name());
  if (calcfields) {
    qfl_having_ = sql.chaving.empty() ? "having .t." + conditions : conditions;
    sql.chaving += qfl_having_;
  } else {
    qfl_where_ = conditions;
    sql.cwhere += qfl_where_;
  }
}

bool FrmgK::isfetching() const { return server() != nullptr && server()->isfetching(); }

void FrmgK::h1_dblclick(int column, const std::string& code) {
  const bool on_server = issqs1 && doqfl_brow;
  if (rstype() < 3 && !on_server) return;
  if (column < 0 || column >= static_cast<int>(columns().size()) || !model()) return;
  const ColumnInfo& col = columns()[static_cast<size_t>(column)];
  if (in_comma_list(notoggle_list, col.caption)) {
    if (messages()) messages()->ww(-1, kNoQuickFilter);
    return;
  }
  if (isfetching()) {
    Frmg::dorefresh();  // the fetch completes first
    return;
  }
  rt::WorkArea* area = model()->area();
  if (area == nullptr) return;
  // The code of the row the user stands on, to come back to it once the filter is off.
  std::optional<rt::Value> kept;
  if (!code.empty() && !col.flt_op.empty() && !area->eof()) {
    const int selected = session().selected();
    for (const auto& [n, alias] : session().aused()) {
      if (session().area(n) == area) (void)session().select(n);
    }
    auto v = rt::evaluate(code, session(), session().settings());
    if (v) kept = *v;
    (void)session().select(selected);
  }
  if (!flt_toggle(column)) return;
  query().state.doqpr_ok = false;
  set_nrdorstype(0);
  plain_activate = false;
  // A fresh query (on the server the grid form's refresh).
  Frmg::dorefresh();
  // The fresh result: on the kept code's row, else on the first row.
  if (rt::WorkArea* now = model() ? model()->area() : nullptr) {
    bool found = false;
    if (kept) {
      const rt::Status s = now->locate(code + "==" + expression_literal(*kept));
      found = s && now->found();
    }
    if (!found) (void)now->go_top();
    model()->reload();
    grd1().sync_to_pointer();
  }
  grd1().setFocus();
}

}  // namespace grid
