/*
 * Puts a picker's table on the row where its browse starts, and reads code and name from the row
 * it ends on, tolerating a null area.
 */
#include "lists/flt/picker_seek.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace lists {

rt::WorkArea* position(rt::Session& s, std::string_view alias, std::string_view order,
                       const std::string& text) {
  if (!s.select(alias)) return nullptr;
  rt::WorkArea* a = s.area(alias);
  if (!a) return nullptr;
  // When the order cannot be set, or none is in force, the area is returned without a seek, on its
  // current row.
  if (!order.empty() && !a->set_order(order)) return a;
  if (a->order().empty()) return a;
  rt::Settings& st = s.settings();
  const bool near = st.near;
  st.near = true;
  (void)a->seek(rt::Value::character(rt::ascii_upper(lib::trimmed(text))));
  st.near = near;
  return a;
}

std::string text_of(rt::WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return {};
  auto v = a->value(field);
  return v && v->is_text() ? v->text() : std::string();
}

int number_of(rt::WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return 0;
  auto v = a->value(field);
  return v && v->is_number() ? v->as_int() : 0;
}

}  // namespace lists
