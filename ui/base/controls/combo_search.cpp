/*
 * Decides which listed value a combo takes for the text typed in it, without touching a widget.
 * confirm_combo asks first whether the text still shows the current value, then whether it was
 * cleared, and only then searches with cmb_keres. The type of the current value selects numeric or
 * character comparison throughout.
 */
#include "ui/base/controls/combo_search.h"

#include <optional>

#include "runtime/value/blanks.h"
#include "runtime/value/decimal.h"

namespace ui {
namespace {

rt::Decimal number_of(std::string_view text) {
  // Text that does not parse counts as 0, so it equals an item whose bound column is 0.
  return rt::Decimal::parse(rt::trim_blanks(text)).value_or(rt::Decimal(0));
}

rt::Value empty_like(bool numeric) {
  return numeric ? rt::Value::numeric(0) : rt::Value::character("");
}

bool differs(const rt::Value& value, std::string_view displayed, bool numeric) {
  if (numeric) return !value.is_number() || value.number() != number_of(displayed);
  std::string_view v = value.is_text() ? std::string_view(value.text()) : std::string_view();
  return rt::trim_blanks(v) != rt::trim_blanks(displayed);
}

}  // namespace

ComboChoice cmb_keres(const std::vector<ComboItem>& items, std::string_view text, bool numeric,
                      bool noempty) {
  std::string_view t = rt::trim_blanks(text);
  for (const ComboItem& item : items) {
    // Empty text needs its own case: every string starts with "", so the prefix test would take
    // the first item whatever it is.
    bool hit = numeric ? number_of(item.bound) == number_of(t)
                       : (t.empty() ? rt::trim_blanks(item.bound).empty()
                                    : std::string_view(item.bound).starts_with(t));
    if (hit) return {true, item.value};
  }
  if (noempty && !items.empty()) return {false, items.front().value};
  return {false, empty_like(numeric)};
}

ComboExit confirm_combo(const std::vector<ComboItem>& items, const rt::Value& value,
                        std::string_view displayed, bool noempty) {
  bool numeric = value.is_number();
  // Comes before the search so that an untouched value stays even when no item lists it.
  if (!differs(value, displayed, numeric)) return {value, false};
  if (rt::trim_blanks(displayed).empty() && !noempty) return {empty_like(numeric), true};
  return {cmb_keres(items, displayed, numeric, noempty).value, false};
}

std::string callback_name(std::string_view control_source, std::string_view setting) {
  std::string_view s = rt::trim_blanks(setting);
  if (s.empty()) return {};
  if (s.size() >= 3) return std::string(s);
  // Only the first point splits, so "a.b.c" with "v" gives "b.cv".
  size_t point = control_source.find('.');
  std::string_view field =
      point == std::string_view::npos ? control_source : control_source.substr(point + 1);
  return std::string(rt::trim_blanks(field)) + std::string(s);
}

}  // namespace ui
