/*
 * Numbers the rows in one pass, restarting the count at 1 whenever the value differs from the row
 * before. Once the area is selected, every failure lands in one status instead of returning, so
 * the pointer and the selected area are put back first.
 */
#include "flows/autoissue/group_counter.h"

#include <optional>

namespace flows {

rt::Status g_c(rt::Session& session, rt::WorkArea& area, std::string_view expr,
               std::string_view field) {
  const int selected = session.selected();
  const bool at_end = area.eof();
  const int32_t recno = area.recno();
  if (auto st = session.select(area.number()); !st.is_ok()) return st;
  rt::Status out = rt::Status::ok();
  auto bound = area.bind(expr);
  if (!bound) {
    out = bound.error();
  } else if (auto top = area.go_top(); !top.is_ok()) {
    out = top;
  } else {
    std::optional<rt::Value> last;
    int n = 0;
    while (!area.eof()) {
      auto v = bound->eval(session.settings());
      if (!v) {
        out = v.error();
        break;
      }
      // On the first row last is empty, so n is 1; values a, a, b give 1, 2, 1.
      n = last && last->identical(*v) ? n + 1 : 1;
      last = *v;
      if (auto st = area.replace({{std::string(field), rt::Value::numeric(n)}}); !st.is_ok()) {
        out = st;
        break;
      }
      if (auto st = area.skip(); !st.is_ok()) {
        out = st;
        break;
      }
    }
  }
  if (at_end)
    (void)area.go_eof();
  else if (recno > 0 && recno <= static_cast<int32_t>(area.reccount()))
    (void)area.go(recno);
  (void)session.select(selected);
  return out;
}

}  // namespace flows
