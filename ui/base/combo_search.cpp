#include "ui/base/combo_search.h"

#include <optional>

#include "runtime/value/decimal.h"

namespace ui {
namespace {

std::string_view trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

rt::Decimal number_of(std::string_view text) {
  return rt::Decimal::parse(trimmed(text)).value_or(rt::Decimal(0));
}

rt::Value empty_like(bool numeric) {
  return numeric ? rt::Value::numeric(0) : rt::Value::character("");
}

bool differs(const rt::Value& value, std::string_view displayed, bool numeric) {
  if (numeric) return !value.is_number() || value.number() != number_of(displayed);
  std::string_view v = value.is_text() ? std::string_view(value.text()) : std::string_view();
  return trimmed(v) != trimmed(displayed);
}

}  // namespace

ComboChoice cmb_keres(const std::vector<ComboItem>& items, std::string_view text, bool numeric,
                      bool noempty) {
  std::string_view t = trimmed(text);
  for (const ComboItem& item : items) {
    bool hit = numeric ? number_of(item.bound) == number_of(t)
                       : (t.empty() ? trimmed(item.bound).empty()
                                    : std::string_view(item.bound).starts_with(t));
    if (hit) return {true, item.value};
  }
  if (noempty && !items.empty()) return {false, items.front().value};
  return {false, empty_like(numeric)};
}

ComboExit confirm_combo(const std::vector<ComboItem>& items, const rt::Value& value,
                        std::string_view displayed, bool noempty) {
  bool numeric = value.is_number();
  if (!differs(value, displayed, numeric)) return {value, false};
  if (trimmed(displayed).empty() && !noempty) return {empty_like(numeric), true};
  return {cmb_keres(items, displayed, numeric, noempty).value, false};
}

std::string callback_name(std::string_view control_source, std::string_view setting) {
  std::string_view s = trimmed(setting);
  if (s.empty()) return {};
  if (s.size() >= 3) return std::string(s);
  size_t point = control_source.find('.');
  std::string_view field =
      point == std::string_view::npos ? control_source : control_source.substr(point + 1);
  return std::string(trimmed(field)) + std::string(s);
}

}  // namespace ui
