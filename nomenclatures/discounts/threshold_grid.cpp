/*
 * Turns a client's sales into a discount and reads the thresholds this needs from the grid table.
 * load_thresholds() delivers the rows in ascending order, and disc() depends on that order,
 * because it takes the last match and does not sort. The field lists serve to create the two
 * tables when they are missing.
 */
#include "nomenclatures/discounts/threshold_grid.h"

#include <algorithm>

namespace nom {

rt::Decimal disc(const Thresholds& grid, const rt::Decimal& v, const rt::Decimal& c) {
  const rt::Decimal rate = c.is_zero() ? rt::Decimal(1) : c;
  const rt::Decimal sales = (v / rate).round(0);
  rt::Decimal out;
  for (const Threshold& t : grid) {
    // Each exceeded threshold overwrites the one before. For 9000 lei at 4.5 the sales are 2000: 0
    // and 1000 are exceeded, 5000 is not, so the discount of 1000 remains.
    if (sales > t.pana_la) out = t.disc;
  }
  return out;
}

std::vector<rt::dbf::FieldSpec> grila_d_fields() {
  return {{"pana_la", 'N', 6, 0}, {"disc", 'N', 4, 1}};
}

std::vector<rt::dbf::FieldSpec> jurn_rad_fields() {
  return {{"nr", 'N', 4, 0},
          {"data", 'D', 8, 0},
          {"curs", 'N', 10, 4},
          {"schimbari", 'N', 5, 0},
          {"expl", 'C', 20, 0}};
}

rt::Result<Thresholds> load_thresholds(rt::WorkArea& grid) {
  const int32_t at = grid.recno();
  const bool at_eof = grid.eof();
  Thresholds out;
  rt::Status st = grid.go_top();
  // The record order, whatever order the caller has set on the grid.
  const std::string order = grid.order();
  if (st && !order.empty()) st = grid.set_order("");
  if (st) st = grid.go_top();
  for (; st && !grid.eof(); st = grid.skip(1)) {
    if (grid.deleted()) continue;
    auto p = grid.value("pana_la");
    if (!p) return p.error();
    auto d = grid.value("disc");
    if (!d) return d.error();
    out.push_back({p->is_number() ? p->number() : rt::Decimal(),
                   d->is_number() ? d->number() : rt::Decimal()});
  }
  if (!st) return st.error();
  // The order goes back before the pointer, so that the final move takes place under the caller's
  // own order.
  if (!order.empty()) (void)grid.set_order(order);
  if (at_eof || at <= 0)
    (void)grid.go_eof();
  else
    (void)grid.go(at);
  // Stable, because of two rows with the same threshold disc() takes the later one, which is thus
  // the later in the table.
  std::stable_sort(out.begin(), out.end(),
                   [](const Threshold& a, const Threshold& b) { return a.pana_la < b.pana_la; });
  if (out.empty()) return zero_thresholds();
  return out;
}

}  // namespace nom
