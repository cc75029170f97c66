#include "lib/values/date_helpers.h"

#include <fmt/format.h>

#include "lib/values/text_form.h"
#include "runtime/value/format.h"

namespace lib {

std::string toymd(rt::Date d) {
  if (d.is_empty()) return "0-00-00";
  return fmt::format("{}-{:02}-{:02}", d.year(), d.month(), d.day());
}

rt::Date ctod1(std::string_view text) {
  auto part = [&](size_t from, size_t len) {
    if (from >= text.size()) return 0;
    return static_cast<int>(rt::val(text.substr(from, len), app_settings()).to_int64());
  };
  auto d = rt::Date::from_ymd(part(0, 4), part(5, 2), part(8, 2));
  return d ? *d : rt::Date();
}

std::string dtoc1(rt::Date d) { return d.dtos(); }

rt::Date goyear(rt::Date d, int n) { return d.plus_months(12 * n); }

rt::Date ho01(int n, rt::Date today) {
  rt::Date m = today.plus_months(n);
  if (m.is_empty()) return m;
  return *rt::Date::from_ymd(m.year(), m.month(), 1);
}

rt::Date ho31(int n, rt::Date today) {
  rt::Date first = ho01(n, today);
  if (first.is_empty()) return first;
  return first.plus_months(1).plus_days(-1);
}

}  // namespace lib
