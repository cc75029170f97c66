/*
 * Sets up one lookup grid form for many lists, choosing title, columns and row colours by the
 * form's lower-cased name. The constructor fills in the settings from the tables of
 * flow_lookups.h; the colour rule waits in `rule_` until `aac` puts it on the grid's columns. For
 * the drafts list, a header double click collects the active filters, hands them to the `requery`
 * callback and then brings the grid back in line with the cursor.
 */
#include "ui/transactions/lookups/flow_lookup_forms.h"

#include "runtime/value/ascii.h"
#include "transactions/lookups/flow_lookups.h"
#include "ui/grid/grid_widget/grid_model.h"

namespace ui {
namespace {

constexpr std::string_view kDrafts = "frmgkdf4nr1";
constexpr std::string_view kScans = "frmgkdf5nr1";

}  // namespace

bool is_flow_lookup(std::string_view name) {
  const std::string lower = rt::ascii_lower(name);
  return trans::flow_number_lookup(lower) || trans::page6_lookup(lower) || lower == kDrafts ||
         lower == kScans;
}

// The name is lowered before it reaches the base, so `name()` can be compared directly with the
// constants above. An unknown name matches no branch and leaves a form without title or columns.
FlowLookupForm::FlowLookupForm(FormEnv env, rt::Session& session, const grid::HostRegistry& hosts,
                               std::string name, QWidget* parent)
    : FrmgK(std::move(env), session, hosts, rt::ascii_lower(name), parent) {
  const std::string lower = this->name();
  grsource = "_" + lower;
  keres_ = 1;
  if (const trans::FlowNumberLookup* l = trans::flow_number_lookup(lower)) {
    title_ = std::string(l->title);
    rule_ = trans::flow_colour_rule(*l);
    for (std::string_view c : trans::kFlowNumberColumns)
      fillarray("", std::string(c), std::string(c), 70);
  } else if (const trans::Page6Lookup* p = trans::page6_lookup(lower)) {
    title_ = std::string(p->title);
    keres_ = 2;
    rstype_ = 3;
    hostproc = std::string(trans::kPage6Host);
    fullwidth = !p->shrinks;
    hclick_list = "," + std::string(p->orders) + ",";
    hclick_quickorder = true;
    // Cuts the comma-separated column list piece by piece: "a,b" gives "a" and leaves "b", then
    // the missing comma gives "b" and empties the rest, which ends the loop.
    std::string_view cols = p->columns;
    while (!cols.empty()) {
      const size_t comma = cols.find(',');
      const std::string col(cols.substr(0, comma));
      fillarray("", col, col, 70);
      cols = comma == std::string_view::npos ? std::string_view() : cols.substr(comma + 1);
    }
  } else if (lower == kDrafts) {
    title_ = std::string(trans::kDraftsTitle);
    rule_ = trans::draft_colour_rule();
    for (std::string_view c : trans::kDraftColumns)
      fillarray("", std::string(c), std::string(c), 70);
  } else if (lower == kScans) {
    title_ = std::string(trans::kScanTitle);
    rule_ = trans::scan_colour_rule();
    for (std::string_view c : trans::kScanColumns) {
      fillarray("", std::string(c), std::string(c), 70, c == "msg");
    }
  }
  tba().setText(QString::fromStdString(title_));
}

std::string FlowLookupForm::row_condition() const {
  if (name() != kScans || extended) return {};
  return "level<4";
}

void FlowLookupForm::h1_dblclick(int column) {
  // Without a `requery` callback even the drafts list keeps the base form's double click.
  if (name() != kDrafts || !requery) {
    FrmgK::h1_dblclick(column);
    return;
  }
  if (!flt_toggle(column)) return;
  // The filters of all columns are sent, not just the one switched. When the last one is switched
  // off the list is empty, and `requery` is still called.
  std::vector<std::pair<std::string, rt::Value>> filters;
  for (const grid::ColumnInfo& c : columns()) {
    if (c.flt_op.empty()) continue;
    std::string field = c.source;
    // A source such as "x.Fetr" is passed on as "fetr": the part up to the last dot is dropped and
    // the rest lowered.
    if (auto dot = field.rfind('.'); dot != std::string::npos) field.erase(0, dot + 1);
    filters.emplace_back(rt::ascii_lower(field), c.flt_val);
  }
  requery(filters);
  // The callback may have replaced the rows, so the cursor goes to the top first, then the model
  // reloads, and last the grid moves to the cursor's row.
  if (model()) {
    if (rt::WorkArea* a = model()->area()) (void)a->go_top();
    model()->reload();
    grd1().sync_to_pointer();
  }
  grd1().setFocus();
}

void FlowLookupForm::aac(int column, std::string_view) {
  // Page 6 lists have no rule, so their columns keep the default colour.
  if (model() && !rule_.empty()) model()->set_forecolor(column, rule_);
}

}  // namespace ui
