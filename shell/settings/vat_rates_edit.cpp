/*
 * Edits the rates of the tvaini table and brings the in-memory rates into line with it.
 * tvaini_edit() runs the steps in order: password, read the rows, let the caller change them,
 * write them, then rebuild the rates. Rows are tied to the table by record number from the read to
 * the write, so the edit must leave recno as it was.
 */
#include "shell/settings/vat_rates_edit.h"

#include <fmt/format.h>

#include "runtime/session/keep_selected.h"
#include "shell/helpers/properties.h"

namespace shell {
namespace {

std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  // Text of blanks alone ends here; without this, substr() would be called with npos and throw.
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The open tvaini, or the file opened in a free area (`opened` then true).
rt::Result<rt::WorkArea*> open_tvaini(rt::Session& s, const std::string& path, bool& opened) {
  // Tells the callers whether to close the area: one that was already open belongs to someone else
  // and stays open.
  opened = false;
  if (rt::WorkArea* a = s.area("tvaini")) return a;
  rt::UseOptions o;
  o.alias = "tvaini";
  o.in = 0;
  auto a = s.use(path, o);
  if (a) opened = true;
  return a;
}

bool valid_rate(int v) { return v >= 0 && v <= 99; }

}  // namespace

rt::Result<std::vector<VatRow>> tvaini_rows(rt::Session& session, const std::string& path) {
  rt::KeepSelected keep(session);
  bool opened = false;
  auto area = open_tvaini(session, path, opened);
  if (!area) return area.error();
  rt::WorkArea& a = **area;
  std::vector<VatRow> rows;
  rt::Status s = a.go_top();
  // The status of go_top() and skip() is carried in s, so a failed move ends the loop and is
  // returned after the area is closed.
  for (; s && !a.eof(); s = a.skip()) {
    auto nume = a.value("nume");
    auto valoare = a.value("valoare");
    if (!nume || !valoare) {
      s = nume ? valoare.status() : nume.status();
      break;
    }
    long long v = 0;
    if (!nume->is_text() || !valoare->whole_number(v) || !valid_rate(static_cast<int>(v))) {
      s = rt::Error(rt::err::kDataTypeMismatch,
                    fmt::format("{}: randul {} nu are o cota TVA", a.dbf(), a.recno()));
      break;
    }
    rows.push_back({a.recno(), trimmed(nume->text()), static_cast<int>(v)});
  }
  if (opened) session.close(a.number());
  if (!s) return s.error();
  return rows;
}

rt::Status tvaini_write(rt::Session& session, const std::string& path,
                        const std::vector<VatRow>& rows) {
  rt::KeepSelected keep(session);
  bool opened = false;
  auto area = open_tvaini(session, path, opened);
  if (!area) return area.error();
  rt::WorkArea& a = **area;
  rt::Status s;
  // All rows are checked before the first is written, so a rate of 100 in the last row also stops
  // the changes of the rows above it.
  for (const VatRow& r : rows)
    if (!valid_rate(r.valoare)) {
      s = rt::Error(
          rt::err::kDataTypeMismatch,
          fmt::format("{}: randul {}: cota {} nu este intre 0 si 99", a.dbf(), r.recno, r.valoare));
      break;
    }
  for (size_t i = 0; s && i < rows.size(); ++i) {
    const VatRow& r = rows[i];
    if (!(s = a.go(r.recno))) break;
    auto now = a.value("valoare");
    if (!now) {
      s = now.status();
      break;
    }
    long long v = -1;
    // An equal rate is not written again. A stored value that is not a whole number fails the
    // first test and is replaced.
    if (now->whole_number(v) && v == r.valoare) continue;
    s = a.replace({{"valoare", rt::Value::numeric(rt::Decimal(r.valoare))}});
  }
  if (opened) session.close(a.number());
  return s;
}

bool tvaini_apply(VatRates& rates, const std::vector<VatRow>& rows, lib::Messages& messages) {
  bool changed = false;
  std::vector<std::pair<std::string, rt::Decimal>> pairs;
  for (const VatRow& r : rows) {
    const rt::Decimal v(r.valoare);
    // Compares with the old rates, so it must come before they are rebuilt below. A row without a
    // name never counts as a change.
    if (!r.nume.empty() && rates.get(lower_name(r.nume)) != v) changed = true;
    pairs.emplace_back(r.nume, v);
  }
  rates = vat_rates(pairs);
  if (changed) {
    messages.ww(-1, kVatChanged);
    messages.ww(-1, kVatAdjustReminder);
  }
  return changed;
}

rt::Result<bool> tvaini_edit(rt::Session& session, const std::string& path, VatRates& rates,
                             const VatEditHooks& hooks, lib::Messages& messages) {
  // A missing password hook counts as a refusal, and the table is not opened.
  if (!hooks.password || !hooks.password("TVAINI")) return false;
  auto rows = tvaini_rows(session, path);
  if (!rows) return rows.error();
  if (hooks.edit) hooks.edit(*rows);
  // A failed write returns here, leaving the rates in memory as they were.
  if (auto s = tvaini_write(session, path, *rows); !s) return s.error();
  (void)tvaini_apply(rates, *rows, messages);
  return true;
}

}  // namespace shell
