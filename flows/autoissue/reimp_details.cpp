/*
 * Supplies the REIMP window with tooltips, cell colours and place lookups. reimp_forecolors reads
 * no rows: it builds one expression text per column, with chain nesting the rules, from the
 * family's columns and the fields the table has. The place functions move record pointers in the
 * session's open tables and hold a KeepArea meanwhile, so the caller finds its position again.
 * Reimp::DETALIIOK uses the same OwnPlaces as lp_changed, so window and posting look codes up in
 * the same way.
 */
#include "flows/autoissue/reimp_details.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"

namespace flows {
namespace {

bool numeric(char type) {
  return type == 'N' || type == 'F' || type == 'Y' || type == 'B' || type == 'I';
}

std::string rgb(const Rgb& c) { return fmt::format("RGB({},{},{})", c.r, c.g, c.b); }

// Empty or null, as the rules mean it.
std::string blank_or_null(std::string_view f) {
  // The outer brackets matter: reimp_forecolors puts `!` before this text and AND after it, and
  // both must apply to the whole test.
  return fmt::format("(ISNULL({0}) OR EMPTY({0}))", f);
}

// lib::eroun of `v` to the step `step`, in the expression language.
std::string eroun(const std::string& v, const std::string& step) {
  // The step is tested for 0 before it divides. With `v` 12.3456 and step 0.05 the result is 247 x
  // 0.05 = 12.35; with step 0 it is `v` to four decimals. `step` follows the division sign without
  // brackets, so it must be a single value or call.
  return fmt::format("IIF({1} = 0, ROUND({0}, 4), ROUND(ROUND({0}, 4) / {1}, 0) * {1})", v, step);
}

// The rules of a column in order, an earlier winning, over a black cell.
std::string chain(const std::vector<std::pair<std::string, Rgb>>& rules) {
  // Built from the last rule inwards, so the first ends up outermost: rules A, B give IIF(A,
  // colour of A, IIF(B, colour of B, black)).
  std::string out = rgb(Rgb{});
  for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
    out = fmt::format("IIF({}, {}, {})", it->first, rgb(it->second), out);
  }
  return out;
}

// Remembers the selected area, the index order and the record, and puts them back when it goes out
// of scope, early returns included. The session and the area must outlive it.
class KeepArea {
 public:
  KeepArea(rt::Session& s, rt::WorkArea& w)
      : s_(s), w_(w), selected_(s.selected()), order_(w.order()), recno_(w.eof() ? 0 : w.recno()) {}
  ~KeepArea() {
    (void)w_.set_order(order_);
    if (recno_ > 0) (void)w_.go(recno_);
    (void)s_.select(selected_);
  }
  KeepArea(const KeepArea&) = delete;
  KeepArea& operator=(const KeepArea&) = delete;

 private:
  rt::Session& s_;
  rt::WorkArea& w_;
  int selected_;
  std::string order_;
  int32_t recno_;
};

}  // namespace

const std::vector<std::pair<std::string, std::string>>& reimp_tooltips() {
  static const std::vector<std::pair<std::string, std::string>> tips = {
      {"cn", "pozitii mulltiple in nomenclator"},
      {"cant", std::string(kSpinnerTip)},
      {"ir_lp", "cod loc.pastr din fisierul csv"},
      {"fmlp", "cod loc.pastr din nomenclator\r\nrosu daca difera de ir_lp"},
      {"lp", "cod loc.pastr final\r\ndaca ir_lp=0 => fmlp"},
      {"codpr", "cod produs din fisierul csv\r\nrosu daca nu gaseste in nomenclator"},
      {"pftva", "pret intrare din fisierul csv"},
      {"nm_prva", "pret vanzare din nomenclator"},
      {"vvta", "valuta din nomenclator\r\n=[LEI] daca este necompletat"},
      {"vl_roun", "rotunjire valuta (daca exista \"vvta\")"},
      {"vl_curs", "curs valutar (daca exista \"vvta\")"},
      {"ir_prva", "pret vanzare din fisierul csv"},
      {"pvftva",
       "pret vanzare fara tva [LEI] final\r\nalbastru \t: din fisierul csv\r\nnegru \t: din "
       "nomenclator\r\nrosu \t: altul"},
  };
  return tips;
}

std::map<std::string, std::string> reimp_forecolors(const DetailFamily& family,
                                                    const std::vector<rt::FieldInfo>& fields) {
  std::set<std::string> has;
  for (const rt::FieldInfo& f : fields) has.insert(rt::ascii_lower(f.name));
  auto all = [&](std::initializer_list<const char*> names) {
    return std::all_of(names.begin(), names.end(), [&](const char* n) { return has.count(n); });
  };
  std::map<std::string, std::string> out;
  for (const DetailColumn& c : family.columns()) {
    const std::string& f = c.caption;
    if (f == "pvftva") {
      if (!all({"ir_prva", "nm_prva", "vvta"})) continue;
      const std::string curs = has.count("vl_curs") ? "NVL(vl_curs, 1)" : "1";
      const std::string roun = has.count("vl_roun") ? "NVL(vl_roun, 0)" : "0";
      // With `nm_prva` 10, a currency, `vl_curs` 4.97 and `vl_roun` 0.5 this gives 49.7, then 99 x
      // 0.5 = 49.5. Without a currency `nm_prva` stands unrounded.
      const std::string lei =
          fmt::format("IIF(EMPTY(vvta), nm_prva, {})", eroun("nm_prva * " + curs, roun));
      out[f] =
          chain({{fmt::format("!{} AND pvftva = ir_prva", blank_or_null("ir_prva")), kReimpBlue},
                 {fmt::format("{} AND pvftva = {}", blank_or_null("ir_prva"), lei), Rgb{}},
                 {".T.", kReimpRed}});
      continue;
    }
    std::vector<std::pair<std::string, Rgb>> rules = {{"DELETED()", kDeletedRow}};
    if (numeric(c.type)) {
      // NVL makes a null count as 0 here, so it falls to the next rule and turns grey.
      rules.emplace_back(fmt::format("NVL({}, 0) < 0", f), kReimpRed);
      rules.emplace_back(blank_or_null(f), kDeletedRow);
    }
    if (has.count("cn")) rules.emplace_back("NVL(cn, 0) > 1", kReimpBlue);
    if (f == "lopa") rules.emplace_back("LEFT(NVL(lopa, \"\"), 1) = \"!\"", kReimpRed);
    if (f == "fmlp" && has.count("ir_lp")) rules.emplace_back("fmlp <> ir_lp", kReimpRed);
    if (f == "lp" && all({"ir_lp", "fmlp"})) {
      // With `ir_lp` 0 and `fmlp` 12, an `lp` of 12 does not meet this rule; with `ir_lp` 5 the
      // same `lp` does.
      rules.emplace_back(fmt::format("IIF({}, lp <> fmlp, lp <> ir_lp)", blank_or_null("ir_lp")),
                         kReimpRed);
    }
    if (f == "codpr" && has.count("artnr")) rules.emplace_back(blank_or_null("artnr"), kReimpRed);
    out[f] = chain(rules);
  }
  return out;
}

std::optional<std::string> OwnPlaces::name(const rt::Decimal& code) {
  // A miss is cached too, so one object does not notice later changes to lpk; DETALIIOK and
  // lp_changed each build a new one per call.
  if (auto it = cache_.find(code); it != cache_.end()) return it->second;
  std::optional<std::string> found;
  if (rt::WorkArea* w = s_.area(lpk_)) {
    KeepArea keep(s_, *w);
    if (w->set_order("ci").is_ok()) {
      // The key is the two blanks of an empty type and the code right-aligned to five: 12 is
      // sought as five blanks and "12".
      auto hit = w->seek(rt::Value::character("  " + fmt::format("{:>5}", code.to_string(0))));
      if (hit && *hit) {
        auto v = w->value("lopa");
        if (v && v->is_text()) found = lib::trimmed(v->text());
      }
    }
  }
  cache_[code] = found;
  return found;
}

bool OwnPlaces::known(const rt::Decimal& code, const std::string& lopa) {
  // Without lpk only the text counts, so a blank name passes; the `!` is the mark lp_changed
  // writes for an unknown code.
  if (s_.area(lpk_) == nullptr) return !lib::trimmed(lopa).starts_with('!');
  return name(code).has_value();
}

rt::Status lp_changed(rt::Session& session, const std::string& traut, int32_t recno,
                      const std::string& lpk) {
  rt::WorkArea* w = session.area(traut);
  if (w == nullptr) return rt::Status::ok();
  KeepArea keep(session, *w);
  if (auto st = w->go(recno); !st.is_ok()) return st;
  auto lp = w->value("lp");
  if (!lp) return lp.error();
  auto ncrt = w->value("ncrt");
  if (!ncrt) return ncrt.error();
  OwnPlaces places(session, lpk);
  const auto named = places.name(lp->is_null() ? rt::Decimal(0) : lp->number());
  const rt::Value lopa = rt::Value::character(named ? *named : std::string(kNuExistaLoc));
  // Read before the loop moves the pointer. A null counts as 0 on both sides, so null rows group
  // with those of 0.
  const rt::Decimal mine = ncrt->is_null() ? rt::Decimal(0) : ncrt->number();
  const auto count = static_cast<int32_t>(w->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = w->go(r); !st.is_ok()) return st;
    auto n = w->value("ncrt");
    if (!n) return n.error();
    if ((n->is_null() ? rt::Decimal(0) : n->number()) != mine) continue;
    if (auto st = w->replace({{"lopa", lopa}}); !st.is_ok()) return st;
  }
  return rt::Status::ok();
}

// Changes the one record and takes name and code as given, with no lookup; other rows of the same
// `ncrt` keep theirs.
rt::Status place_chosen(rt::Session& session, const std::string& traut, int32_t recno,
                        const std::string& name, const rt::Decimal& code) {
  rt::WorkArea* w = session.area(traut);
  if (w == nullptr) return rt::Status::ok();
  KeepArea keep(session, *w);
  if (auto st = w->go(recno); !st.is_ok()) return st;
  return w->replace({{"lopa", rt::Value::character(name)}, {"lp", rt::Value::numeric(code)}});
}

rt::Result<std::vector<std::pair<std::string, rt::Decimal>>> own_place_items(
    rt::Session& session, const std::string& alias) {
  std::vector<std::pair<std::string, rt::Decimal>> out;
  rt::WorkArea* w = session.area(alias);
  if (w == nullptr) return out;
  KeepArea keep(session, *w);
  const auto count = static_cast<int32_t>(w->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = w->go(r); !st.is_ok()) return st.error();
    if (w->deleted()) continue;
    auto n = w->value("lopa");
    if (!n) return n.error();
    auto c = w->value("lp");
    if (!c) return c.error();
    out.emplace_back(n->is_text() ? lib::trimmed(n->text()) : std::string(),
                     c->is_null() ? rt::Decimal(0) : c->number());
  }
  // Names compare without regard to ASCII case, and equal ones keep their table order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return rt::ascii_lower(a.first) < rt::ascii_lower(b.first);
  });
  return out;
}

}  // namespace flows
