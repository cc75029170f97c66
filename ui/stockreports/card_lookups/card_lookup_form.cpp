/*
 * Fits the general lookup form to the card's four queries. The constructor settles the grid and
 * its columns once; after that mksqls asks context_ again for each statement, so a changed filter
 * takes effect at the next run. frmgk_index then gives the result cursor its type-ahead order.
 */
#include "ui/stockreports/card_lookups/card_lookup_form.h"

#include <QHeaderView>
#include <QLineEdit>

namespace stockui {

std::string card_lookup_name(CardLookup lookup) {
  switch (lookup) {
    case CardLookup::kGroups:
      return "frmgkgp";
    case CardLookup::kPlaces:
      return "frmgklp";
    case CardLookup::kNames:
      return "frmgkdc";
    // The codes leave the switch for the return below, which also gives a value outside the
    // enumeration a name.
    case CardLookup::kCodes:
      break;
  }
  return "frmgkca";
}

CardLookupForm::CardLookupForm(ui::FormEnv env, rt::Session& session,
                               const grid::HostRegistry& hosts, CardLookup lookup,
                               std::function<CardLookupContext()> context, QWidget* parent)
    : FrmgK(std::move(env), session, hosts, card_lookup_name(lookup), parent),
      lookup_(lookup),
      context_(std::move(context)) {
  keres_ = 2;
  rstype_ = 3;
  userfont = true;
  noqfl_brow = true;
  shrink = true;  // the first activation fits the window to its columns
  hobjmode = 0;
  hobjvalue.clear();
  grd1().verticalHeader()->hide();
  grd1().optimize = true;
  grd1().setToolTip({});
  tba().setText(QString::fromStdString(card_lookup_title(lookup)));
  // Read from the member, since the parameter was moved from. A later change of codart does not
  // alter the columns filled here.
  const CardLookupContext c = context_ ? context_() : CardLookupContext{};
  for (const CardLookupColumn& col : card_lookup_columns(lookup, c.codart)) {
    if (col.shown) fillarray("", col.field, col.caption, col.width);
  }
}

void CardLookupForm::mksqls() {
  CardLookupContext c = context_ ? context_() : CardLookupContext{};
  // The form's own flag replaces whatever the context says.
  c.extended = extended;
  sql = card_lookup_parts(lookup_, c);
  append_quick_filters();
  // Must follow append_quick_filters: the rewriting works on the finished condition, and quick
  // filters added later would escape it.
  if (lookup_ == CardLookup::kNames) {
    sql.cwhere = names_like_both(sql.cwhere, c.issqs ? "fismat" : c.source, c.issqs);
  }
}

grid::FilterTarget CardLookupForm::filter_target() const {
  if (dynamic_cast<const grid::ServerRunner*>(runner) != nullptr) return grid::FilterTarget::Server;
  return FrmgK::filter_target();
}

bool CardLookupForm::dorefresh() {
  // Flipped before the base refresh so that the statement built for this run already sees the new
  // value.
  if (lookup_ == CardLookup::kGroups) extended = !extended;
  showait(1);
  const bool ran = FrmgK::dorefresh();
  showait(0);
  return ran;
}

bool CardLookupForm::frmgk_index(bool forced) {
  rt::WorkArea* cursor = session().area(cursor_name());
  if (cursor == nullptr || rstype() != 3) return false;
  // False therefore also means that the cursor was already ordered, not only that indexing failed.
  if (!forced && !cursor->order().empty()) return false;
  env().messages->ww(1, "Indexare..");
  rt::cdx::TagSpec tag;
  tag.tag = card_lookup_tag(lookup_);
  tag.expression = card_lookup_tag_expression(lookup_);
  const bool built = cursor->index_on(tag).is_ok();
  index_expression_ = tag.expression;
  env().messages->ww(0);
  return built;
}

}  // namespace stockui
