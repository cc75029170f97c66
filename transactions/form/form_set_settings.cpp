/*
 * Fills in the grid's default settings and moves the search modes between one shared record and
 * the boxes on the pages. Values already there win over the defaults, so a second load changes
 * nothing. The pages are reached through callbacks, and an empty callback leaves everything as it
 * was.
 */
#include "transactions/form/form_set_settings.h"

#include <algorithm>

namespace trans {
namespace {

void add_missing(FormSetValues& values, const char* name, rt::Value v) {
  const bool there =
      std::any_of(values.begin(), values.end(), [&](const auto& p) { return p.first == name; });
  if (!there) values.emplace_back(name, std::move(v));
}

}  // namespace

void ust1_load(FormSetValues& values, std::string_view today_text) {
  add_missing(values, "frmgt_dat1", rt::Value::character(std::string(today_text)));
  add_missing(values, "frmgt_reindtran", rt::Value::logical(true));
  add_missing(values, "frmgt_hide", rt::Value::logical(false));
}

void ust1_use(const SearchModes& m, const ApplyMode& apply) {
  if (!apply) return;
  for (int page : {1, 6, 8, 9, 10, 11}) apply(page, "fur", m.fur_mode);
  for (int page : {1, 2, 10}) apply(page, "codf", m.codf_mode);
  for (int page : {2, 3, 4, 5}) apply(page, "cli", m.cli_mode);
}

SearchModes ust1_save(SearchModes m, const ReadMode& read) {
  if (!read) return m;
  // The order decides: with 5 on page 10 and 7 on page 1 the result is 7; if page 1 gives none, 5
  // stays.
  for (int page : {10, 1}) {
    if (auto v = read(page, "fur")) m.fur_mode = *v;
  }
  for (int page : {10, 1, 2}) {
    if (auto v = read(page, "codf")) m.codf_mode = *v;
  }
  for (int page : {2, 3}) {
    if (auto v = read(page, "cli")) m.cli_mode = *v;
  }
  return m;
}

}  // namespace trans
