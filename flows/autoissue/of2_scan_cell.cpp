/*
 * Ties a bar code scanned into a work-table row to an article the user looks up, then fills the
 * row from that article. The path starts in pick: the lookup gives the article, add_bar_code takes
 * the code from the row's name and asks for confirmation, and store writes it to the server or the
 * local tables. Only after a successful store is the row rewritten. The steps share the work
 * area's current record, so line() is called again whenever the row is needed.
 */
#include "flows/autoissue/of2_scan_cell.h"

#include <fmt/format.h>

#include <chrono>

#include "lib/values/local_names.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"

namespace flows {
namespace {

// An absent column, a failed read or a value that is not text all give an empty string, so callers
// test only for empty.
std::string text_at(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return {};
  auto v = w.value(name);
  return v && v->is_text() ? lib::trimmed(v->text()) : std::string();
}

bool logical_at(rt::WorkArea& w, std::string_view name) {
  if (!w.field_index(name)) return false;
  auto v = w.value(name);
  return v && !v->is_null() && v->type() == rt::Type::Logical && v->logical();
}

// The values the work table has columns for.
rt::NameValues present(rt::WorkArea& w, const rt::NameValues& values) {
  // Columns the table lacks are dropped here, so one list of values serves work tables of
  // different layouts.
  rt::NameValues out;
  for (const auto& [name, v] : values) {
    if (w.field_index(name)) out.emplace_back(name, v);
  }
  return out;
}

}  // namespace

// Matches rn against the field "no", not the physical record number. On success the area is left
// standing on the row found, which callers rely on to read and replace; on a miss the record
// position has moved as well.
rt::WorkArea* Of2ScanCell::line(int32_t rn) {
  rt::WorkArea* w = s_.session.area(s_.alias);
  if (w == nullptr) return nullptr;
  const auto count = static_cast<int32_t>(w->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (!w->go(r).is_ok()) return nullptr;
    auto no = w->value("no");
    if (no && no->is_number() && no->number() == rt::Decimal(rn)) return w;
  }
  return nullptr;
}

// Besides answering, this selects the work area when the row exists. A missing or null "new"
// counts as not editable.
bool Of2ScanCell::editable(int32_t rn) {
  rt::WorkArea* w = line(rn);
  if (w == nullptr) return false;
  (void)s_.session.select(w->number());
  return logical_at(*w, "new");
}

// Takes the text between the first '<' and the next '>': "Lapte <594123>" gives "594123". A
// missing bracket or "<>" gives an empty code, which add_bar_code refuses.
std::string Of2ScanCell::scanned_code(std::string_view denumire) {
  const size_t open = denumire.find('<');
  if (open == std::string_view::npos) return {};
  const size_t close = denumire.find('>', open + 1);
  if (close == std::string_view::npos) return {};
  return lib::trimmed(denumire.substr(open + 1, close - open - 1));
}

// "MULTIPLU" appears when the article already has a bar code, since the new one is then an
// additional code.
std::string Of2ScanCell::question(std::string_view denumire, const Of2ScanArticle& article) {
  return fmt::format("Adaugati codul de bare {}{} pt. [{} {}] ?",
                     lib::trimmed(article.codbar).empty() ? "" : "MULTIPLU ",
                     lib::trimmed(denumire), lib::trimmed(article.dema),
                     lib::trimmed(article.cath));
}

// Both branches add a row to the code list and overwrite the article's own code, so the article
// carries the latest code while the list gains one more.
bool Of2ScanCell::store(const Of2ScanArticle& article, const std::string& code,
                        std::string& seconds) {
  const auto start = std::chrono::steady_clock::now();
  bool ok = false;
  if (s_.server != nullptr) {
    rt::Resolver* outer = s_.session.outer();
    lib::LocalNames bound(outer);
    bound.set("msc_artnr", rt::Value::numeric(article.artnr));
    bound.set("msc_codbar", rt::Value::character(code));
    // The query's ?m. names are resolved through this binding. The previous resolver must be put
    // back before `bound` goes out of scope, so nothing may return in between.
    s_.session.set_outer(&bound);
    auto r = sql::qcmdx(*s_.server,
                        "insert into codbars (artnr, codbar) values (?m.msc_artnr, "
                        "?m.msc_codbar);update fismat set codbar = ?m.msc_codbar where artnr = "
                        "?m.msc_artnr;",
                        {}, "/noerrors;/noerrors");
    s_.session.set_outer(outer);
    if (r) {
      ok = r->list->tally >= 1 && sql::succeeded(r->list->rezult);
      seconds = r->list->time.to_string();
    }
    return ok;
  }
  rt::KeepSelected keep(s_.session);
  auto codbars = s_.session.find(s_.codbars);
  auto fma = s_.session.find(s_.fma);
  if (!codbars || !fma) return false;
  rt::WorkArea& a = **fma;
  // The seek needs the "artnr" order and moves the record, so order and position are saved here
  // and restored below.
  const std::string order = a.order();
  const int32_t recno = a.recno();
  bool found = false;
  if (a.set_order("artnr").is_ok()) {
    auto hit = a.seek(rt::Value::numeric(article.artnr));
    found = hit && *hit;
  }
  if (found) {
    // The && keeps the article's code unchanged when the insert fails.
    ok = s_.session
             .insert_into(s_.codbars, {{"artnr", rt::Value::numeric(article.artnr)},
                                       {"codbar", rt::Value::character(code)}})
             .is_ok() &&
         a.replace({{"codbar", rt::Value::character(code)}}).is_ok();
  }
  (void)a.set_order(order);
  // A position past the last record, or any position in an empty table, is not restored.
  if (recno > 0 && recno <= static_cast<int32_t>(a.reccount())) (void)a.go(recno);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  seconds = rt::Decimal::from_double(took.count(), 3).value_or(rt::Decimal(0)).to_string();
  return ok;
}

bool Of2ScanCell::add_bar_code(int32_t rn, const Of2ScanArticle& article) {
  rt::WorkArea* w = line(rn);
  if (w == nullptr) return false;
  const std::string denumire = text_at(*w, "denumire");
  const std::string code = scanned_code(denumire);
  if (code.empty() || article.artnr.is_zero()) return false;
  // Any answer other than 2 ends here with nothing written.
  if (s_.messages.nuda(question(denumire, article)) != 2) return false;
  std::string seconds = "0";
  if (!store(article, code, seconds)) {
    s_.messages.ww(-1, kNuSaActualizat);
    return false;
  }
  s_.messages.ww(0.6, fmt::format("1 pozitii actualizate in {} sec", seconds));
  return true;
}

// Returns true only when the code was stored and the row was found again. The views are switched
// off before the lookup and on again on the common way out, so an early return would leave them
// off.
bool Of2ScanCell::pick(int32_t rn, const std::function<std::optional<Of2ScanArticle>()>& lookup) {
  if (s_.use01views) s_.use01views(false);
  bool changed = false;
  if (const std::optional<Of2ScanArticle> a = lookup ? lookup() : std::nullopt) {
    if (add_bar_code(rn, *a)) {
      if (rt::WorkArea* w = line(rn)) {
        // The new name replaces the one holding the scanned code: "Lapte" with "A12" becomes
        // "Lapte A12".
        std::string name = lib::trimmed(a->dema);
        if (!lib::trimmed(a->cath).empty()) name += " " + lib::trimmed(a->cath);
        const rt::Value price = rt::Value::numeric(a->prva);
        (void)w->recall();
        (void)w->replace(present(*w, {{"denumire", rt::Value::character(name)},
                                      {"dema", rt::Value::character(a->dema)},
                                      {"cath", rt::Value::character(a->cath)},
                                      {"prvnm", price},
                                      {"prvr", price},
                                      {"pftva", price},
                                      {"artnr", rt::Value::numeric(a->artnr)},
                                      {"tva", rt::Value::numeric(a->tva)}}));
        changed = true;
      }
      if (s_.requery_articles) s_.requery_articles();
    }
  }
  if (s_.use01views) s_.use01views(true);
  (void)line(rn);
  return changed;
}

}  // namespace flows
