/*
 * Prepares the related work areas in which requested lines are shown over their stock lots, and
 * takes them down again. open() runs env0 on the engine's own aliases and then env1_create, which
 * opens a second set on the same data; env1_create relies on the tstoc that env0 builds. Each step
 * returns a status, and the first failure ends the opening and runs close(). Lines and lots are
 * joined by the record number of traut, held in cout as hostrn, so the loops here walk tables by
 * record number. The closing methods look aliases up by name, which lets them work after a partial
 * opening.
 */
#include "flows/autoissue/cout_det_env.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "data/records/field_reads.h"
#include "flows/autoissue/work_area_values.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"

namespace flows {
namespace {

// Upper-cases the letters a to z only, after trimming, so " sd " becomes "SD" and other bytes stay
// as they are.
std::string upper_trim(std::string_view t) {
  std::string out = lib::trimmed(t);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A lot's margin over its unit cost, in percent to 1 decimal; 0 for a cost of 0.
rt::Decimal margin(const rt::Decimal& price, const rt::Decimal& cost) {
  // Tested before the division below. A price of 10 over a cost of 8 gives 2 / 8 x 100 = 25.0.
  if (cost.is_zero()) return rt::Decimal(0);
  return ((price - cost) / cost * rt::Decimal(100)).round(1);
}

}  // namespace

// The path and ft are tested before fd, so a "cc" source with form "SD" gets "01" and not "04". ft
// is compared in its exact case, while fd matches in either case.
std::string cout_det_view_suffix(CoutDetPath path, std::string_view ft, std::string_view fd) {
  if (path == CoutDetPath::object || lib::trimmed(ft) == "cc") return "01";
  if (upper_trim(fd) == "SD") return "04";
  return "03";
}

std::string cout_det_article_view(CoutDetPath path, std::string_view ft, std::string_view fd) {
  if (path == CoutDetPath::object || lib::trimmed(ft) == "cc") return "fma";
  if (upper_trim(fd) == "SD") return "fma04";
  return "fma01";
}

CoutDetEnv::CoutDetEnv(CoutDetEnvServices services) : s_(std::move(services)) {}

// The close reaches into the session and messages held by reference, so both have to outlive this
// object.
CoutDetEnv::~CoutDetEnv() { close(); }

void CoutDetEnv::wait(bool on) {
  if (!on) {
    s_.messages.ww(0, "");
    return;
  }
  s_.messages.ww(1, s_.path == CoutDetPath::procedure ? "Asteptati" : "Totalizare stoc");
}

// Opens the table behind an open alias a second time, in shared mode. The new area has its own
// record pointer, order and relations, so moving in it does not move the engine's area.
rt::Result<rt::WorkArea*> CoutDetEnv::again(const std::string& of, const std::string& alias,
                                            const std::string& order) {
  rt::WorkArea* src = s_.session.area(of);
  if (src == nullptr)
    return rt::Error(rt::err::kAliasNotFound, fmt::format("{} nu este deschis.", of));
  rt::UseOptions o = rt::UseOptions::again_in_free_area(alias, rt::dbf::OpenMode::Shared);
  o.order = order;
  return s_.session.use(src->dbf(), o);
}

// Without open_view the name is ignored and the local table behind `of` is opened again. With it,
// the order is set after the view is open; if that fails the area is still open under its alias,
// and env1_close finds it there by name.
rt::Result<rt::WorkArea*> CoutDetEnv::view(const std::string& name, const std::string& of,
                                           const std::string& alias, const std::string& order) {
  if (!s_.open_view) return again(of, alias, order);
  auto w = s_.open_view(name, alias);
  if (!w) return w;
  if (!order.empty()) {
    if (auto st = (*w)->set_order(order); !st.is_ok()) return st.error();
  }
  return w;
}

rt::Status CoutDetEnv::open() {
  if (auto st = env0(); !st.is_ok()) {
    close();
    return st;
  }
  if (auto st = env1_create(); !st.is_ok()) {
    close();
    return st;
  }
  return rt::Status::ok();
}

rt::Status CoutDetEnv::env0() {
  rt::KeepSelected keep(s_.session);
  // cout and traut are the only engine aliases demanded up front; fma and grdic are related here
  // only when they are in use.
  if (!s_.session.used(s_.cout) || !s_.session.used(s_.traut))
    return rt::Error(rt::err::kAliasNotFound, std::string(trans::kNuExistaDate));
  const std::string suffix = cout_det_view_suffix(s_.path, s_.ft, s_.fd);
  nrdeleted_ = 0;
  // 1. The stock of the window, with its place names; the lots and articles related.
  auto stoc1 = view("stoc" + suffix, s_.stoc, "stoc1", s_.stock_tag);
  if (!stoc1) return stoc1.error();
  // The filter drops only rows of exactly zero, so rows with negative stock remain visible.
  if (!s_.zero_stock_shown) {
    if (auto st = (*stoc1)->set_filter("stoc<>0"); !st.is_ok()) return st;
  }
  auto lpk1 = view("lpk" + suffix, s_.lpk, "lpk1", "ci");
  if (!lpk1) return lpk1.error();
  // str(lp,5) pads the number on the left to five characters, so tl "A" with lp 12 seeks "A   12"
  // in the order ci of lpk1.
  if (auto st = (*stoc1)->set_relation("tl+str(lp,5)", "lpk1"); !st.is_ok()) return st;
  // Set as soon as the first relation stands, so that envclose also clears traut's relations when
  // a later step fails before env0_live_ is set.
  related_ = true;
  if (rt::WorkArea* c = s_.session.area(s_.cout)) {
    if (auto st = c->set_relation("stkey", "stoc1"); !st.is_ok()) return st;
  }
  rt::WorkArea* fma = s_.session.area(s_.fma);
  if (fma != nullptr && s_.session.used(s_.grdic)) {
    // The relation from fma seeks grup in the current order of grdic, so the order has to be cod
    // before it is set.
    if (auto st = s_.session.area(s_.grdic)->set_order("cod"); !st.is_ok()) return st;
    if (auto st = fma->set_relation("grup", s_.grdic); !st.is_ok()) return st;
  }
  // 2. The total stock of each article, and the line margins.
  if (auto st = tstoc_all(0); !st.is_ok()) return st;
  // 3. The requested lines over their lots, all expanded.
  if (auto st = relate_engine(); !st.is_ok()) return st;
  // 4. Lines that cannot be issued.
  if (auto st = delete_without_stock(); !st.is_ok()) return st;
  env0_live_ = true;
  return rt::Status::ok();
}

// Makes traut the parent of the lots, articles and stock totals. tstoc_all has to run first,
// because the relation into tstoc is set without asking whether that alias is open. No order is
// set on cout here, so the relation by line number relies on the one it already has.
rt::Status CoutDetEnv::relate_engine() {
  rt::WorkArea* t = s_.session.area(s_.traut);
  if (t == nullptr) return rt::Error(rt::err::kAliasNotFound, "traut nu este deschis.");
  if (s_.session.used(s_.cout)) {
    if (auto st = t->set_relation("str(recno(),5)", s_.cout); !st.is_ok()) return st;
  }
  if (s_.session.used(s_.fma)) {
    if (auto st = t->set_relation("artnr", s_.fma); !st.is_ok()) return st;
  }
  if (auto st = t->set_relation("artnr", "tstoc"); !st.is_ok()) return st;
  // With the skip on cout, moving through traut stops once for each matching lot of a line instead
  // of once for the line.
  if (s_.session.used(s_.cout)) t->set_skip(s_.cout);
  if (!t->field_index("det")) return rt::Status::ok();
  const auto count = static_cast<int32_t>(t->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st;
    // Only lines with det true are written; the others are left untouched.
    if (logical_at(*t, "det")) {
      if (auto st = t->replace({{"det", rt::Value::logical(false)}}); !st.is_ok()) return st;
    }
  }
  return t->go_top();
}

// Collects the record numbers of the lines that own a live lot with fstoc set, then deletes the
// live lines outside that set. Without cout the set would be empty and every live line would go,
// which is why env0 checks that cout is open first.
rt::Status CoutDetEnv::delete_without_stock() {
  rt::WorkArea* t = s_.session.area(s_.traut);
  rt::WorkArea* c = s_.session.area(s_.cout);
  // The lines that have a lot found in the stock.
  std::set<int32_t> in_stock;
  if (c != nullptr) {
    const auto lots = static_cast<int32_t>(c->reccount());
    for (int32_t r = 1; r <= lots; ++r) {
      if (auto st = c->go(r); !st.is_ok()) return st;
      if (c->deleted() || !logical_at(*c, "fstoc")) continue;
      in_stock.insert(static_cast<int32_t>(number_at(*c, "hostrn").to_int64()));
    }
    (void)c->go_top();
  }
  // fd counts only on the procedure path; on the class path a form of "SD" does not bring in the
  // stricter rule below.
  const bool scanner = upper_trim(s_.fd) == "SD" && s_.path == CoutDetPath::procedure;
  const auto count = static_cast<int32_t>(t->reccount());
  for (int32_t r = 1; r <= count; ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st;
    // Lines deleted earlier are passed over, so nrdeleted_ counts only what this opening removed.
    if (t->deleted()) continue;
    bool drop = !in_stock.contains(r);
    if (scanner && (logical_at(*t, "pasiv") || number_at(*t, "artnr").is_zero())) drop = true;
    if (!drop) continue;
    // Deleting only marks the record. The numbering does not shift, so the loop bound and the
    // hostrn values in cout stay valid.
    if (auto st = t->delete_records(); !st.is_ok()) return st;
    ++nrdeleted_;
  }
  return t->go_top();
}

rt::Status CoutDetEnv::env1_create() {
  rt::KeepSelected keep(s_.session);
  const std::string art = cout_det_article_view(s_.path, s_.ft, s_.fd);
  auto traut1 = again(s_.traut, "traut1", "");
  if (!traut1) return traut1.error();
  env1_live_ = true;  // from here a failure closes what was opened
  auto cout1 = again(s_.cout, "cout1", "k1gc");
  if (!cout1) return cout1.error();
  // stoc1 is there only when env0 has opened it; without it cout1 stays unrelated.
  if (rt::WorkArea* stoc1 = s_.session.area("stoc1")) {
    if (auto st = (*cout1)->set_relation("stkey", "stoc1"); !st.is_ok()) return st;
    (void)stoc1;
  }
  auto fma1 = view(art, s_.fma, "fma1", "artnr");
  if (!fma1) return fma1.error();
  if (s_.session.used(s_.grdic)) {
    auto grdic1 = again(s_.grdic, "grdic1", "cod");
    if (!grdic1) return grdic1.error();
    if (auto st = (*fma1)->set_relation("grup", "grdic1"); !st.is_ok()) return st;
  }
  auto tstoc1 = again("tstoc", "tstoc1", "artnr");
  if (!tstoc1) return tstoc1.error();
  rt::WorkArea& t1 = **traut1;
  // Row rule: a collapsed line (det true) matches none of its lots.
  if (auto st =
          t1.set_relation("str(recno(),5)+strtran(iif(det,\".T.\",\".F.\"),\".F.\",\"\")", "cout1");
      !st.is_ok())
    return st;
  if (auto st = t1.set_relation("artnr", "tstoc1"); !st.is_ok()) return st;
  if (auto st = t1.set_relation("artnr", "fma1"); !st.is_ok()) return st;
  t1.set_skip("cout1");
  return rt::Status::ok();
}

// cout stays open after this, so its relation into stoc1 is removed before stoc1 is closed. A
// failed close does not stop the loop, and the remaining aliases are still closed.
void CoutDetEnv::env1_close() {
  if (rt::WorkArea* c = s_.session.area(s_.cout)) (void)c->clear_relation("stoc1");
  const bool quiet = s_.path == CoutDetPath::procedure;
  for (const char* a : {"traut1", "cout1", "tstoc1", "grdic1", "fma1", "lpk1", "stoc1"}) {
    if (!s_.session.used(a)) continue;
    const rt::Status st = s_.session.close(a);
    if (!st.is_ok() && !quiet) s_.messages.ww(-1, st.error().message);
  }
  env1_live_ = false;
}

// Releases traut before closing tstoc, since traut is related into it. The engine's own tables
// stay open.
void CoutDetEnv::envclose() {
  if (rt::WorkArea* fma = s_.session.area(s_.fma)) (void)fma->clear_relation(s_.grdic);
  if (rt::WorkArea* t = s_.session.area(s_.traut)) {
    t->set_skip("");
    if (related_ || env0_live_) t->clear_relations();
    if (s_.path == CoutDetPath::object && date_added) {
      (void)t->delete_records(rt::Scope::all());
      (void)t->go_top();
    }
  }
  if (s_.session.used("tstoc")) (void)s_.session.close("tstoc");
  related_ = false;
  env0_live_ = false;
}

// Sums the stock per requested article in memory, then writes it to tstoc. Mode 1 only updates
// rows that exist, adding and removing none; if tstoc is not open it is built as in mode 0.
rt::Status CoutDetEnv::tstoc_all(int mode) {
  rt::KeepSelected keep(s_.session);
  rt::WorkArea* t = s_.session.area(s_.traut);
  if (t == nullptr) return rt::Error(rt::err::kAliasNotFound, "traut nu este deschis.");
  wait(true);
  // The articles of the live lines, and the stock of each over its stock rows.
  std::map<std::string, rt::Decimal> stock;
  std::vector<rt::Decimal> articles;
  const int32_t recno = t->recno();
  const auto lines = static_cast<int32_t>(t->reccount());
  for (int32_t r = 1; r <= lines; ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st;
    if (t->deleted()) continue;
    const rt::Decimal a = number_at(*t, "artnr");
    // The insert succeeds only for an article not met before, so two lines of one article give one
    // row. The vector keeps the order of first appearance, which the map, sorted by text, would
    // lose.
    if (stock.emplace(a.to_string(), rt::Decimal(0)).second) articles.push_back(a);
  }
  // The position is restored only if it was on a real record, not past the end.
  if (recno > 0 && recno <= lines) (void)t->go(recno);
  if (rt::WorkArea* st = s_.session.area(s_.stoc)) {
    // Filter, order and position are remembered because the sum has to cover rows that a filter on
    // the stock would hide.
    const std::string filter = st->filter();
    const std::string order = st->order();
    const int32_t at = st->recno();
    (void)st->set_filter("");
    (void)st->set_order("");
    const auto rows = static_cast<int32_t>(st->reccount());
    for (int32_t r = 1; r <= rows; ++r) {
      if (auto s = st->go(r); !s.is_ok()) return s;
      if (st->deleted()) continue;
      auto it = stock.find(number_at(*st, "artnr").to_string());
      if (it != stock.end()) it->second = it->second + number_at(*st, "stoc");
    }
    (void)st->set_order(order);
    (void)st->set_filter(filter);
    if (at > 0 && at <= rows) (void)st->go(at);
  }
  if (mode == 1 && s_.session.used("tstoc")) {
    rt::WorkArea* ts = s_.session.area("tstoc");
    const auto rows = static_cast<int32_t>(ts->reccount());
    for (int32_t r = 1; r <= rows; ++r) {
      if (auto s = ts->go(r); !s.is_ok()) return s;
      auto it = stock.find(number_at(*ts, "artnr").to_string());
      if (it == stock.end()) continue;
      if (auto s = ts->replace({{"stoc", rt::Value::numeric(it->second)}}); !s.is_ok()) return s;
    }
  } else {
    // The old table is closed before a new one is made under the same file name.
    if (s_.session.used("tstoc")) (void)s_.session.close("tstoc");
    std::error_code ec;
    // The form with an error code does not throw.
    std::filesystem::remove(s_.folder + "tstoc.cdx", ec);
    auto made = s_.session.create_table(s_.folder + "tstoc.dbf",
                                        {{"artnr", 'N', 8, 0}, {"stoc", 'N', 14, 3}}, "tstoc");
    if (!made) return made.error();
    for (const rt::Decimal& a : articles) {
      if (auto s =
              s_.session.insert_into("tstoc", {{"artnr", rt::Value::numeric(a)},
                                               {"stoc", rt::Value::numeric(stock[a.to_string()])}});
          !s.is_ok())
        return s;
    }
    rt::cdx::TagSpec tag;
    tag.expression = "artnr";
    tag.tag = "artnr";
    // env1_create opens tstoc1 in the order artnr, so this tag has to exist by then.
    if (auto s = (*made)->index_on(tag); !s.is_ok()) return s;
  }
  wait(false);
  return adaos_min();
}

// Computes the margins in memory and then writes them to the lines. Does nothing when traut or
// cout is closed or traut has no adaosmin field. Lines without a counting lot keep the values they
// had.
rt::Status CoutDetEnv::adaos_min() {
  rt::WorkArea* t = s_.session.area(s_.traut);
  rt::WorkArea* c = s_.session.area(s_.cout);
  if (t == nullptr || c == nullptr || !t->field_index("adaosmin")) return rt::Status::ok();
  struct Sums {
    std::optional<rt::Decimal> lowest;
    rt::Decimal sale, cost;
  };
  std::map<int32_t, Sums> by_line;
  const int32_t at = c->recno();
  const auto lots = static_cast<int32_t>(c->reccount());
  std::map<int32_t, rt::Decimal> price;
  const auto lines = static_cast<int32_t>(t->reccount());
  const int32_t line_at = t->recno();
  for (int32_t r = 1; r <= lines; ++r) {
    if (auto st = t->go(r); !st.is_ok()) return st;
    // A deleted line gets no price, and the lot loop skips lots whose line has none.
    if (!t->deleted()) price[r] = number_at(*t, "pftva");
  }
  for (int32_t r = 1; r <= lots; ++r) {
    if (auto st = c->go(r); !st.is_ok()) return st;
    if (c->deleted()) continue;
    const rt::Decimal q = number_at(*c, "cant");
    const auto host = static_cast<int32_t>(number_at(*c, "hostrn").to_int64());
    auto p = price.find(host);
    if (q.is_zero() || p == price.end()) continue;
    const rt::Decimal cost = number_at(*c, "prun");
    Sums& s = by_line[host];
    const rt::Decimal m = margin(p->second, cost);
    if (!s.lowest || m < *s.lowest) s.lowest = m;
    // Price and cost are weighted by quantity, so adaosmed is the margin of the totals and not the
    // mean of the lot margins.
    s.sale = s.sale + p->second * q;
    s.cost = s.cost + cost * q;
  }
  if (at > 0 && at <= lots) (void)c->go(at);
  for (const auto& [line, s] : by_line) {
    if (auto st = t->go(line); !st.is_ok()) return st;
    const rt::Decimal med = s.cost.is_zero()
                                ? rt::Decimal(0)
                                : ((s.sale - s.cost) / s.cost * rt::Decimal(100)).round(1);
    // lowest has a value here, because an entry in by_line is created only by a lot that also sets
    // it.
    rt::NameValues v{{"adaosmin", rt::Value::numeric(*s.lowest)}};
    if (t->field_index("adaosmed")) v.push_back({"adaosmed", rt::Value::numeric(med)});
    if (auto st = t->replace(v); !st.is_ok()) return st;
  }
  if (line_at > 0 && line_at <= lines) (void)t->go(line_at);
  return rt::Status::ok();
}

}  // namespace flows
