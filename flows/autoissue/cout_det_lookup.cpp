/*
 * Caches, in maps keyed by text, the article, group, stock and total rows that a set of lines and
 * lots needs, and sums stock per article into a work table. refresh() collects the wanted keys,
 * empties the maps and lets three readers fill them through one shared search; the const getters
 * then answer from the maps alone, as of the last refresh. tstoc_all() takes its figures from such
 * a look-up, so that must be refreshed for the same rows first. The sums it writes reach
 * total_stock() only after another refresh.
 */
#include "flows/autoissue/cout_det_lookup.h"

#include <functional>

#include "flows/keep_place.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"

namespace flows {
namespace {

// A missing, null or non-numeric field reads as 0, so callers cannot tell it from a stored zero.
rt::Decimal number(rt::WorkArea& w, const char* field) {
  auto v = w.value(field);
  return v && !v->is_null() && v->is_number() ? v->number() : rt::Decimal(0);
}

std::string text(rt::WorkArea& w, const char* field) {
  auto v = w.value(field);
  return v && !v->is_null() && v->is_text() ? lib::trimmed(std::string(v->text())) : std::string();
}

// The wanted sets, the rows walked and the getters' arguments all take their article key from
// here; a key formed in another way would miss its entry.
std::string key_of(const rt::Decimal& d) { return d.to_string(0); }

// Each wanted key found once in `w`: by a seek in its order, or by walking it when it has none
// (`key` gives a row's key then). `take` reads the row found.
rt::Status find_each(rt::Session& s, rt::WorkArea& w, const std::set<std::string>& wanted,
                     const std::function<rt::Value(const std::string&)>& seek_value,
                     const std::function<std::string()>& key,
                     const std::function<void(const std::string&)>& take) {
  // Both guards work by scope, so the early error returns below restore the selection and the
  // place too.
  rt::KeepSelected selected(s);
  KeepPlace place(w);
  // With an order, a key that has no row is skipped without an error. seek_value must give the
  // type the order is built on: numeric for article and group codes, character for stock keys.
  if (!w.order().empty()) {
    for (const std::string& k : wanted) {
      auto hit = w.seek(seek_value(k));
      if (!hit) return hit.error();
      if (*hit) take(k);
    }
    return rt::Status::ok();
  }
  // Found keys leave the set, so the walk stops once it is empty, and of several rows with one key
  // only the first is taken.
  std::set<std::string> left = wanted;
  if (auto st = w.go_top(); !st.is_ok()) return st;
  for (; !w.eof() && !left.empty(); (void)w.skip()) {
    const std::string k = key();
    if (left.erase(k) != 0) take(k);
  }
  return rt::Status::ok();
}

}  // namespace

rt::Status CoutDetAliasLookup::refresh(const CoutDetRows& rows) {
  std::set<std::string> artnr, stkeys;
  for (const CoutDetLine& l : rows.lines()) artnr.insert(key_of(l.artnr));
  for (const CoutDetLot& l : rows.lots()) stkeys.insert(l.row.stkey);
  // Emptied before any read, so after a failure the maps hold only what this refresh had read,
  // never older rows.
  articles_.clear();
  stocks_.clear();
  totals_.clear();
  if (auto st = read_articles(artnr); !st.is_ok()) return st;
  if (auto st = read_stock(stkeys); !st.is_ok()) return st;
  return read_totals(artnr);
}

// Works in two passes: the articles first, noting each one's group code, then the groups those
// codes name. Without the group alias the articles still stand, with their group fields left at
// their defaults.
rt::Status CoutDetAliasLookup::read_articles(const std::set<std::string>& artnr) {
  rt::WorkArea* fma = s_.area(a_.fma);
  if (fma == nullptr) return rt::Status::ok();
  std::map<std::string, std::string> group_of;  // artnr -> group code
  // The dereference relies on k being text that key_of() made, which holds for article numbers and
  // group codes alike.
  auto as_number = [](const std::string& k) { return rt::Value::numeric(*rt::Decimal::parse(k)); };
  auto st = find_each(
      s_, *fma, artnr, as_number, [&] { return key_of(number(*fma, "artnr")); },
      [&](const std::string& k) {
        CoutDetArticle a;
        a.dema = text(*fma, "dema");
        a.cath = text(*fma, "cath");
        a.codbar = text(*fma, "codbar");
        a.prva = number(*fma, "prva");
        a.prv1 = number(*fma, "prv1");
        a.masa = number(*fma, "masa");
        a.cutie = number(*fma, "cutie");
        a.bax = number(*fma, "bax");
        a.palet = number(*fma, "palet");
        articles_[k] = std::move(a);
        group_of[k] = key_of(number(*fma, "grup"));
      });
  if (!st.is_ok()) return st;
  rt::WorkArea* grdic = s_.area(a_.grdic);
  if (grdic == nullptr) return rt::Status::ok();
  // A set, so articles sharing a group cause one search for it.
  std::set<std::string> codes;
  for (const auto& [a, g] : group_of) codes.insert(g);
  std::map<std::string, std::pair<std::string, rt::Decimal>> groups;
  st = find_each(
      s_, *grdic, codes, as_number, [&] { return key_of(number(*grdic, "cod")); },
      [&](const std::string& k) {
        groups[k] = {text(*grdic, "den"), number(*grdic, "ada_grup")};
      });
  if (!st.is_ok()) return st;
  for (auto& [a, art] : articles_) {
    auto it = groups.find(group_of[a]);
    if (it == groups.end()) continue;
    art.grupa = it->second.first;
    art.ada_grup = it->second.second;
  }
  return rt::Status::ok();
}

rt::Status CoutDetAliasLookup::read_stock(const std::set<std::string>& stkeys) {
  rt::WorkArea* stoc = s_.area(a_.stoc);
  if (stoc == nullptr) return rt::Status::ok();
  // Rebuilds a row's stock key from its fields; find_each() calls it only when the alias has no
  // order.
  auto row_key = [&]() -> std::string {
    std::string tl = text(*stoc, "tl");
    // text() has trimmed the field, but the key needs two characters: "c" becomes "c " and an
    // empty value two blanks.
    tl.resize(2, ' ');
    auto k = data::stock_key(
        a_.layout, {number(*stoc, "artnr"), tl, number(*stoc, "lp"), number(*stoc, "prun"),
                    number(*stoc, "prvp"), a_.layout.islot ? text(*stoc, "lot") : std::string()});
    return k ? *k : std::string();
  };
  return find_each(
      s_, *stoc, stkeys, [](const std::string& k) { return rt::Value::character(k); }, row_key,
      [&](const std::string& k) {
        CoutDetStock st;
        st.stoc = number(*stoc, "stoc");
        // Leaving without an entry makes stock() return null for this key. On a walk the key
        // already counts as found, so a later row with the same key is not tried.
        if (st.stoc.is_zero() && !a_.keep_zero) return;
        st.prun = number(*stoc, "prun");
        auto d = stoc->value("dtre");
        if (d && d->type() == rt::Type::Date) st.dtre = d->date().dtoc(s_.settings());
        st.lot = text(*stoc, "lot");
        stocks_[k] = std::move(st);
      });
}

rt::Status CoutDetAliasLookup::read_totals(const std::set<std::string>& artnr) {
  rt::WorkArea* t = s_.area(a_.tstoc);
  if (t == nullptr) return rt::Status::ok();
  return find_each(
      s_, *t, artnr,
      [](const std::string& k) { return rt::Value::numeric(*rt::Decimal::parse(k)); },
      [&] { return key_of(number(*t, "artnr")); },
      [&](const std::string& k) { totals_[k] = number(*t, "stoc"); });
}

// The pointer is into the map, so it must not be kept across a refresh().
const CoutDetArticle* CoutDetAliasLookup::article(const rt::Decimal& artnr) const {
  auto it = articles_.find(key_of(artnr));
  return it != articles_.end() ? &it->second : nullptr;
}

const CoutDetStock* CoutDetAliasLookup::stock(std::string_view stkey) const {
  auto it = stocks_.find(stkey);
  return it != stocks_.end() ? &it->second : nullptr;
}

// No value means no total row was found, which differs from a total of 0.
std::optional<rt::Decimal> CoutDetAliasLookup::total_stock(const rt::Decimal& artnr) const {
  auto it = totals_.find(key_of(artnr));
  if (it == totals_.end()) return std::nullopt;
  return it->second;
}

// Sums in memory first, then either rebuilds the table or, with mode 1, updates it in place.
// Failures after the message is shown are held in `result` rather than returned at once, so the
// closing ww(0) is always reached.
rt::Status tstoc_all(rt::Session& session, lib::Messages& messages, const CoutDetRows& rows,
                     const CoutDetLookup& lookup, const std::string& folder, int mode,
                     const std::string& alias, std::string_view wait_text) {
  messages.ww(1, wait_text.empty() ? std::string_view("Totalizare stoc") : wait_text);
  // Each stock row once: the lots of several lines of one article share their stock rows.
  std::map<std::string, rt::Decimal> sums;
  std::set<std::string> seen;
  for (const CoutDetLine& l : rows.lines())
    if (!l.deleted) sums.emplace(key_of(l.artnr), rt::Decimal(0));
  for (const CoutDetLot& l : rows.lots()) {
    // Lots of 10, 5 and 4 on one article give 19, even when a second line repeats one of those
    // stock keys.
    if (!seen.insert(l.row.stkey).second) continue;
    auto sum = sums.find(key_of(l.row.artnr));
    // Deleted lines put no article in `sums`, so lots whose article has no other line are passed
    // over here.
    if (sum == sums.end()) continue;
    if (const CoutDetStock* st = lookup.stock(l.row.stkey)) sum->second += st->stoc;
  }
  rt::Status result = rt::Status::ok();
  if (mode != 1) {
    // Frees the alias name before the table is created again under it.
    if (session.used(alias)) (void)session.close(alias);
    auto t = session.create_table(folder + "tstoc.dbf",
                                  {{"artnr", 'N', 8, 0}, {"stoc", 'N', 14, 3}}, alias);
    if (!t) {
      result = t.error();
    } else {
      for (const auto& [a, sum] : sums) {
        result = session.insert_into(alias, {{"artnr", rt::Value::numeric(*rt::Decimal::parse(a))},
                                             {"stoc", rt::Value::numeric(sum)}});
        if (!result.is_ok()) break;
      }
      rt::cdx::TagSpec tag;
      tag.expression = "artnr";
      tag.tag = "artnr";
      // The tag is built once, after the rows are in, and only if every insert succeeded.
      if (result.is_ok()) result = (*t)->index_on(tag);
    }
  } else if (rt::WorkArea* t = session.area(alias)) {
    rt::KeepSelected selected(session);
    KeepPlace place(*t);
    const auto count = static_cast<int32_t>(t->reccount());
    // Going by record number keeps the pass independent of the table's order.
    for (int32_t r = 1; r <= count && result.is_ok(); ++r) {
      if (result = t->go(r); !result.is_ok()) break;
      auto it = sums.find(key_of(number(*t, "artnr")));
      // Rows of articles not in `sums` keep their old figure, and articles without a row get none;
      // adding them takes a rebuild with another mode.
      if (it != sums.end()) result = t->replace({{"stoc", rt::Value::numeric(it->second)}});
    }
  } else {
    result = rt::Error(rt::err::kAliasNotFound, alias + " nu este deschis.");
  }
  messages.ww(0);
  return result;
}

}  // namespace flows
