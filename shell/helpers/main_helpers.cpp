/*
 * Independent helpers for pages and forms: trimming an array column, sizing a form, building
 * captions and lists, checking a supplier, packing a table, and naming or dating a page. Apart
 * from epack(), none of them touches the session. epack() closes and reopens a work area, then
 * puts back its order, filter and row and the caller's selection.
 */
#include "shell/helpers/main_helpers.h"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/value/blanks.h"
#include "runtime/value/codepage.h"

namespace shell {
namespace {

std::string trim(std::string_view s) { return std::string(rt::trim_blanks(s)); }

}  // namespace

// Rows count from 1. Nulls and values that are not text stay as they are, and the first failing
// get or set ends the work with the earlier rows already trimmed.
rt::Status aallt(rt::Array& a, size_t column) {
  for (size_t row = 1; row <= a.rows(); ++row) {
    rt::Result<rt::Value> v = a.get(row, column);
    if (!v) return v.status();
    if (v->is_text() && !v->is_null()) {
      rt::Status s = a.set(row, column, rt::Value::character(trim(v->text())));
      if (!s) return s;
    }
  }
  return rt::Status::ok();
}

FormGeometry shrink_to_columns(int columns_width, int width, int left, int screen_width,
                               bool desktop) {
  int w = columns_width + 41;
  if (!desktop) w = std::min(w, screen_width);
  // Moving by half the growth keeps the form's centre in place: columns of 359 give a width of
  // 400, so a form 300 wide at 200 moves to 150. The position stops at 0.
  const int l = std::max(0, left - (w - width) / 2);
  return {w, l};
}

std::vector<std::string> grid_captions(std::string_view headers,
                                       const std::vector<std::string>& present) {
  std::vector<std::string> given;
  // "[Code][][Qty]" gives Code, an empty entry and Qty. The empty one keeps its place, so later
  // captions stay with their columns; a bracket that is never closed ends the scan.
  for (size_t p = headers.find('['); p != std::string_view::npos; p = headers.find('[', p)) {
    const size_t q = headers.find(']', p + 1);
    if (q == std::string_view::npos) break;
    given.emplace_back(headers.substr(p + 1, q - p - 1));
    p = q + 1;
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < present.size(); ++i) {
    // A missing or blank caption falls back to the present one, and surplus captions are ignored.
    const std::string& c = i < given.size() && !trim(given[i]).empty() ? given[i] : present[i];
    out.push_back(rt::cp::upper(c, rt::CodePage::Cp1250));
  }
  return out;
}

std::string mkfldo_list(const std::vector<std::pair<std::string, std::string>>& kinds,
                        const std::function<bool(std::string_view, std::string_view)>& allowed,
                        const std::string& current) {
  std::vector<std::string> forms;
  for (const auto& [kind, form] : kinds) {
    const std::string f = trim(form);
    if (!allowed(trim(kind), f)) continue;
    // Keeps the order of first appearance: FA, BO, FA gives "FA","BO".
    if (std::find(forms.begin(), forms.end(), f) == forms.end()) forms.push_back(f);
  }
  if (forms.empty()) return current;
  std::string out;
  for (const std::string& f : forms) out += (out.empty() ? "\"" : ",\"") + f + "\"";
  return out;
}

bool found_surs(const std::vector<std::string>& chain_suppliers, std::string_view supplier,
                lib::Messages& messages, bool no_warning) {
  const std::string want = trim(supplier);
  const bool found = std::any_of(chain_suppliers.begin(), chain_suppliers.end(),
                                 [&](const std::string& s) { return trim(s) == want; });
  if (found && !no_warning) messages.ww(1.5, "Furnizor deja exista");
  return found;
}

}  // namespace shell

namespace shell {

rt::Status epack(rt::Session& session, lib::Messages& messages, std::string_view alias) {
  rt::WorkArea* area = session.area(alias);
  if (area == nullptr)
    return rt::Error(rt::err::kAliasNotFound, fmt::format("Alias '{}' is not found", alias));
  const int caller = session.selected();
  // Copied now because the area is closed below, and the old pointer must not be used after that.
  const int n = area->number();
  const std::string name = area->alias();
  const std::string path = area->table().path();
  const std::string order = area->order();
  const std::string filter = area->filter();
  // Zero means there is no row to return to; a deleted row would not survive the pack.
  const int32_t row = area->eof() || area->bof() || area->deleted() ? 0 : area->recno();

  uint32_t marked = 0;
  rt::dbf::Record rec;
  // Reads the table by record number, so the area's filter and order hide no marked record.
  for (uint32_t i = 1; i <= area->table().record_count(); ++i) {
    if (rt::Status s = area->table().read(i, rec); !s) return s;
    if (rec.deleted()) ++marked;
  }
  rt::Status result;
  if (marked > 0) {
    // The session's own shared hold has to go before exclusive use can be had.
    session.close(n);
    rt::UseOptions x;
    x.alias = name;
    x.in = n;
    x.mode = rt::dbf::OpenMode::Exclusive;
    auto excl = session.use(path, x);
    // Without exclusive use nothing is packed, and the table is still reopened as shared below.
    if (!excl) {
      messages.ww(-1, kPackNeedsExclusive);
    } else {
      if (messages.nuda(fmt::format("Se vor sterge {} pozitii, confirmati?", marked)) == 2)
        result = (*excl)->pack();
      else
        messages.ww(-1, kPackNotDone);
      session.close(n);
    }
    rt::UseOptions o;
    o.alias = name;
    o.in = n;
    o.mode = rt::dbf::OpenMode::Shared;
    auto back = session.use(path, o);
    if (!back) {
      (void)session.select(caller);
      return back.error();
    }
    area = *back;
  }
  // The first failure is kept, so an error from the pack is not replaced by one from the order or
  // filter.
  if (rt::Status s = area->set_order(order); !s && result) result = s;
  if (rt::Status s = area->set_filter(filter); !s && result) result = s;
  // The table may be shorter after a pack, so the row is checked against the new count.
  if (row >= 1 && static_cast<uint32_t>(row) <= area->reccount()) (void)area->go(row);
  (void)session.select(caller);
  return result;
}

}  // namespace shell

namespace shell {

std::string trobject_name(std::string_view kind) { return "o_" + trim(kind); }

// The kind is not trimmed here, and DbFields takes everything after the sixth letter as the kind.
std::string frmgtr_name(std::string_view kind) { return "frmgtr" + std::string(kind); }

std::string frmgt_dat1(std::optional<rt::Date> latest, rt::Date today, const rt::Settings& s) {
  rt::Date from = today;
  // A missing, empty or later date counts as today. With today the 12th, a latest date of the 10th
  // gives the 7th, and one of the 15th gives the 9th.
  if (latest && !latest->is_empty() && *latest < today) from = *latest;
  return from.plus_days(-3).dtoc(s);
}

std::string frmgt_config_status(std::string_view dat1) {
  return trim(dat1).empty() ? "~" : ">" + std::string(dat1);
}

std::string relefrmgtr_dat1(std::string_view dat1, bool mag1, bool frmgt_hide, rt::Date today,
                            const rt::Settings& s) {
  // Today replaces the given date only when mag1 is set and the page is not hidden.
  return mag1 && !frmgt_hide ? today.dtoc(s) : std::string(dat1);
}

}  // namespace shell
