/*
 * Turns the rows of two installation tables into named variables: key expressions from gprog and
 * VAT rates from tvaini. Each table has a reader that handles the work area and collects the rows,
 * and a plain function that computes the result from them and needs no session. Both readers
 * follow the same course: use the table if its alias is open, otherwise open it, walk all rows,
 * close what they opened, and then report an error or build the result. The gprog reader also
 * writes lot changes back while it walks.
 */
#include "shell/settings/key_macros.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "runtime/session/keep_selected.h"
#include "shell/helpers/properties.h"

namespace shell {
namespace {

// Trailing NUL characters are dropped along with blanks and tabs; at the front just blanks and
// tabs are. Text made of blanks gives an empty string.
std::string trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\0')) --e;
  return std::string(s.substr(b, e - b));
}

// The search resumes behind the inserted text, so a replacement is not itself replaced. `from`
// must not be empty, as an empty text matches at every position.
std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

// A dot counts as a boundary, so "m.lot" matches, while "lotnr" and "plot" do not. Case is
// ignored.
const std::regex& lot_word() {
  static const std::regex r(R"((^|[^A-Za-z0-9_])lot($|[^A-Za-z0-9_]))", std::regex::icase);
  return r;
}

using rt::KeepSelected;

// The table of `alias` when open, else `path` opened in a free area (closed by the caller).
rt::Result<rt::WorkArea*> use_or_open(rt::Session& s, std::string_view alias,
                                      const std::string& path, bool& opened) {
  // `opened` stays false when the table was already open and when opening fails, so the caller
  // closes just what was opened here.
  opened = false;
  if (rt::WorkArea* a = s.area(alias)) return a;
  rt::UseOptions o;
  o.alias = std::string(alias);
  o.in = 0;
  rt::Result<rt::WorkArea*> a = s.use(path, o);
  if (a) opened = true;
  return a;
}

rt::Result<std::string> text_field(rt::WorkArea& a, std::string_view name) {
  rt::Result<rt::Value> v = a.value(name);
  if (!v) return v.error();
  if (!v->is_text())
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("{}: campul {} nu este text", a.dbf(), name));
  return v->text();
}

}  // namespace

// The comparison is exact and the stored names are lower case without "&", so ask for "tk", not
// "&TK".
std::string KeyMacros::get(std::string_view name) const {
  for (const auto& [n, e] : vars)
    if (n == name) return e;
  return {};
}

bool mentions_lot(std::string_view expr) {
  return std::regex_search(expr.begin(), expr.end(), lot_word());
}

// An expression that already agrees with the switch comes back unchanged, so applying this twice
// gives the same as once.
std::string lot_adjusted(std::string_view makro, std::string expr, bool islot) {
  const std::string m = lower_name(trimmed(makro));
  if (m != "&k" && m != "&mk") return expr;
  const bool variable = m == "&mk";
  const bool has = mentions_lot(expr);
  // Trimmed first, because a value padded to its field width would otherwise get the suffix after
  // the blanks.
  if (islot && !has) return trimmed(expr) + (variable ? "+m.lot" : "+lot");
  if (!islot && has) {
    static const std::regex field(R"(\s*\+\s*lot($|[^A-Za-z0-9_]))", std::regex::icase);
    static const std::regex var(R"(\s*\+\s*m\.lot($|[^A-Za-z0-9_]))", std::regex::icase);
    // The match swallows the "+" before the name and the character after it; "$1" puts that
    // character back. So "gest+LOT+pret" becomes "gest+pret".
    return std::regex_replace(expr, variable ? var : field, "$1");
  }
  return expr;
}

KeyMacros build_key_macros(std::vector<MacroRow>& rows, std::optional<bool> islot) {
  KeyMacros out;
  for (MacroRow& r : rows) {
    if (islot) r.expr = lot_adjusted(r.makro, r.expr, *islot);
    std::string name = lower_name(trimmed(r.makro));
    if (name.starts_with("&")) name.erase(0, 1);
    if (name.empty()) continue;
    const std::string e = trimmed(r.expr);
    // A repeated name keeps its first position and takes the later expression.
    auto it = std::find_if(out.vars.begin(), out.vars.end(),
                           [&](const auto& v) { return v.first == name; });
    if (it == out.vars.end())
      out.vars.emplace_back(name, e);
    else
      it->second = e;
  }
  // Read after the loop because the rows may come in any order. A missing row gives an empty text,
  // and its derived macros are then empty too.
  const std::string tk = out.get("tk"), tmk = out.get("tmk");
  // "fetr+fldo+STR(nrdo,7)" becomes "fetr+flpl+STR(nrpl,7)".
  auto pl = [](std::string s) {
    return replace_all(replace_all(s, "fldo", "flpl"), "nrdo", "nrpl");
  };
  // "fetr+fldo+STR(nrdo,7)" becomes "ft+fd+STR(nd,7)". The replacement works on plain text, so
  // "m.fetr" turns into "m.ft" as well.
  auto src = [](std::string s) {
    return replace_all(replace_all(replace_all(s, "fetr", "ft"), "fldo", "fd"), "nrdo", "nd");
  };
  const std::string tk_pl = pl(tk), tmk_pl = pl(tmk);
  const std::pair<std::string, std::string> derived[] = {
      {"tk_pl", tk_pl},
      {"tmk_pl", tmk_pl},
      {"tnk_pl", "ffnpl"},
      {"tk_", src(tk)},
      {"tmk_", src(tmk)},
      {"tnk_", "ffn_"},
      {"tkpl_", replace_all(tk_pl, "fetr", "ft")},
      {"tmkpl_", replace_all(tmk_pl, "fetr", "ft")},
      {"tnkpl_", "ffnpl_"}};
  for (const auto& d : derived) out.vars.push_back(d);
  return out;
}

std::string gprog_folder(const std::string& current, const std::string& ppath) {
  namespace fs = std::filesystem;
  const fs::path c = fs::path(current).lexically_normal();
  const fs::path p = fs::path(ppath).lexically_normal();
  // A path ending in a separator has no file name; its parent is the same folder without the
  // separator. This makes "/data/firma/" equal to "/data/firma".
  auto strip = [](fs::path x) { return x.has_filename() ? x : x.parent_path(); };
  // The comparison is on the text of the paths, without touching the disk, so two spellings
  // through a link count as different folders.
  if (strip(c) == strip(p)) return ppath;
  return strip(c).parent_path().string();
}

rt::Result<KeyMacros> gprogt(rt::Session& session, const std::string& gprog_path,
                             std::optional<bool> islot) {
  KeepSelected keep(session);
  bool opened = false;
  rt::Result<rt::WorkArea*> area = use_or_open(session, "gprog", gprog_path, opened);
  if (!area) return area.error();
  rt::WorkArea& a = **area;
  std::vector<MacroRow> rows;
  // `s` carries the first failure out of the loop, whether from moving, reading or writing, so
  // that the table can be closed before the error is returned.
  rt::Status s = a.go_top();
  for (; s && !a.eof(); s = a.skip()) {
    rt::Result<std::string> makro = text_field(a, "makro");
    rt::Result<std::string> expr = text_field(a, "expr");
    if (!makro || !expr) {
      s = makro ? expr.status() : makro.status();
      break;
    }
    MacroRow row{*makro, *expr};
    if (islot) {
      const std::string adjusted = lot_adjusted(row.makro, row.expr, *islot);
      // A row is written when its expression really changes, so a table already in line with the
      // switch is left alone.
      if (adjusted != row.expr) {
        s = a.replace({{"expr", rt::Value::character(adjusted)}});
        if (!s) break;
        row.expr = adjusted;
      }
    }
    rows.push_back(std::move(row));
  }
  if (opened) session.close(a.number());
  if (!s) return s.error();
  // The rows were adjusted during the walk, so no switch is passed on.
  return build_key_macros(rows, std::nullopt);
}

rt::Decimal VatRates::get(std::string_view name) const {
  for (const auto& [n, v] : vars)
    if (n == name) return v;
  return rt::Decimal();
}

VatRates vat_rates(const std::vector<std::pair<std::string, rt::Decimal>>& rows) {
  VatRates out;
  // These names exist with rate 0 even when the table has no row for them. The presets do not
  // enter atva, which is filled from rows alone.
  for (const char* n : {"ktva", "ntva", "ntva1", "ktva0", "ntva0", "ktva3"})
    out.vars.emplace_back(n, rt::Decimal());
  for (const auto& [nume, valoare] : rows) {
    const std::string name = lower_name(trimmed(nume));
    if (name.empty()) continue;
    auto it = std::find_if(out.vars.begin(), out.vars.end(),
                           [&](const auto& v) { return v.first == name; });
    if (it == out.vars.end())
      out.vars.emplace_back(name, valoare);
    else
      it->second = valoare;
    if (std::find(out.atva.begin(), out.atva.end(), valoare) == out.atva.end())
      out.atva.push_back(valoare);
  }
  std::sort(out.atva.begin(), out.atva.end());
  // atva1 runs index for index with atva. Decimals are cut, not rounded: 5 gives " 5" and 19 gives
  // "19".
  for (const rt::Decimal& r : out.atva)
    out.atva1.push_back(fmt::format("{:>2}", r.trunc().to_string()));
  return out;
}

rt::Result<VatRates> tvaini_read(rt::Session& session, const std::string& tvaini_path) {
  KeepSelected keep(session);
  bool opened = false;
  rt::Result<rt::WorkArea*> area = use_or_open(session, "tvaini", tvaini_path, opened);
  if (!area) return area.error();
  rt::WorkArea& a = **area;
  std::vector<std::pair<std::string, rt::Decimal>> rows;
  rt::Status s = a.go_top();
  for (; s && !a.eof(); s = a.skip()) {
    rt::Result<std::string> nume = text_field(a, "nume");
    rt::Result<rt::Value> valoare = a.value("valoare");
    if (!nume || !valoare) {
      s = nume ? valoare.status() : nume.status();
      break;
    }
    // A rate that is not a number fails the whole read instead of counting as 0.
    if (!valoare->is_number()) {
      s = rt::Error(rt::err::kDataTypeMismatch,
                    fmt::format("{}: campul valoare nu este numeric", a.dbf()));
      break;
    }
    rows.emplace_back(*nume, valoare->number());
  }
  if (opened) session.close(a.number());
  if (!s) return s.error();
  return vat_rates(rows);
}

}  // namespace shell
