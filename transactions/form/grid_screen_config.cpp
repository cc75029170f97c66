/*
 * Carries the grid's settings from the form set's named values into typed options, then into the
 * dialog's working copy, and back. The date travels as text outside the dialog and as a date
 * inside it, and both conversions follow the given settings. The form set's values change only
 * when the caller passes the result of ok to set_grid_screen_options.
 */
#include "transactions/form/grid_screen_config.h"

namespace trans {
namespace {

constexpr int kHiddenYear = 9999;

const rt::Value* find(const FormSetValues& values, std::string_view name) {
  for (const auto& [n, v] : values) {
    if (n == name) return &v;
  }
  return nullptr;
}

void put(FormSetValues& values, std::string_view name, rt::Value v) {
  for (auto& [n, x] : values) {
    if (n == name) {
      x = std::move(v);
      return;
    }
  }
  values.emplace_back(std::string(name), std::move(v));
}

bool logical_or(const FormSetValues& values, std::string_view name, bool fallback) {
  const rt::Value* v = find(values, name);
  return v && v->type() == rt::Type::Logical ? v->logical() : fallback;
}

}  // namespace

GridScreenOptions grid_screen_options(const FormSetValues& values, rt::Date today,
                                      const rt::Settings& settings) {
  GridScreenOptions o;
  const rt::Value* d = find(values, "frmgt_dat1");
  // Only the kind is checked here; text that is no date passes through and becomes today in the
  // GridScreenConfig constructor.
  o.frmgt_dat1 = d && d->is_text() ? d->text() : today.dtoc(settings);
  o.frmgt_reindtran = logical_or(values, "frmgt_reindtran", true);
  o.frmgt_hide = logical_or(values, "frmgt_hide", false);
  return o;
}

void set_grid_screen_options(FormSetValues& values, const GridScreenOptions& o) {
  put(values, "frmgt_dat1", rt::Value::character(o.frmgt_dat1));
  put(values, "frmgt_reindtran", rt::Value::logical(o.frmgt_reindtran));
  put(values, "frmgt_hide", rt::Value::logical(o.frmgt_hide));
}

rt::Date with_year(rt::Date date, int year) {
  // An empty date has no month or day to carry over.
  if (date.is_empty()) return date;
  if (auto d = rt::Date::from_ymd(year, date.month(), date.day())) return *d;
  // 9999 has no 29 February, so 29.02.2028 becomes 28.02.9999. When this fails too, the date
  // returns unchanged.
  if (auto d = rt::Date::from_ymd(year, date.month(), 28)) return *d;
  return date;
}

GridScreenConfig::GridScreenConfig(const GridScreenOptions& form_set, rt::Date today,
                                   const rt::Settings& settings)
    : today_(today), settings_(settings) {
  dat1 = rt::Date::ctod(form_set.frmgt_dat1, settings_);
  if (dat1.is_empty()) dat1 = today_;
  reindtran = form_set.frmgt_reindtran;
  frmgt_hide = form_set.frmgt_hide;
}

bool GridScreenConfig::set_dat1_text(std::string_view text) {
  const rt::Date d = rt::Date::ctod(text, settings_);
  if (d.is_empty()) return false;
  dat1 = d;
  return true;
}

void GridScreenConfig::ascunde_click(bool ticked) {
  frmgt_hide = ticked;
  // The earlier year is not remembered: 05.12.2026 ticked and then cleared with today in 2027 ends
  // as 05.12.2027.
  dat1 = with_year(dat1, ticked ? kHiddenYear : today_.year());
}

void GridScreenConfig::implicit() {
  // Crosses month and year ends: 01.01.2027 gives 31.12.2026.
  dat1 = today_.plus_days(-1);
  reindtran = true;
}

GridScreenOptions GridScreenConfig::ok() const {
  return {dat1.dtoc(settings_), reindtran, frmgt_hide};
}

std::string config_button_status(const GridScreenOptions& o) { return ">" + o.frmgt_dat1; }

}  // namespace trans
