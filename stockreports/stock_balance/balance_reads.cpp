/*
 * Reads stock, document lines and names with SQL, from local tables or from the server, and
 * returns them as plain structures. Each reader builds its statement, has select_rows() run it
 * into one shared cursor, copies the rows out through each_row() and closes the cursor with
 * close_rows(). Only one result can therefore be open at a time, and a reader must not start
 * another read inside its row callback. Where lines are read from both server tables, local_kind()
 * turns the transfer kinds into the local ones, so the results look alike for either source.
 */
#include "stockreports/stock_balance/balance_reads.h"

#include <fmt/format.h>

#include <set>

#include "lib/values/local_names.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace stock {
namespace {

// Every read uses this one cursor name, so a new select replaces the rows of the one before.
constexpr const char* kWork = "bs_rows";

// The caller's selected area is put back however the statement ends.
struct SelectBack {
  rt::Session& s;
  int n;
  explicit SelectBack(rt::Session& session) : s(session), n(session.selected()) {}
  ~SelectBack() { (void)s.select(n); }
};

// Runs `statement` into the cursor kWork, with `params` bound as ?name.
rt::Result<rt::WorkArea*> select_rows(BalanceSource& src, const std::string& statement,
                                      const std::map<std::string, rt::Value>& params = {}) {
  // A cursor left from an earlier read is closed first, so that the used(kWork) test further down
  // can only succeed for rows this statement produced.
  rt::Session& s = src.env.session;
  if (s.used(kWork)) (void)s.close(kWork);
  SelectBack back(s);
  lib::LocalNames names(s.outer());
  for (const auto& [n, v] : params) names.set(n, v);
  rt::Resolver* outer = s.outer();
  // The resolver now points to an object on this stack frame. It must be set back before the
  // function returns, or later name lookups would reach a dead object.
  s.set_outer(&names);
  // Deleted rows of the local tables count nowhere.
  const bool deleted = s.settings().deleted;
  s.settings().deleted = true;
  sql::SqcmdResult res;
  std::string failure;
  try {
    res = sql::sqcmd(src.env, statement, std::string("[") + kWork + "]/noerrors");
  } catch (const rt::Exception& e) {
    // The exception is kept as text instead of leaving the function here, so the resolver and the
    // deleted setting below are still put back.
    failure = e.error().message;
  }
  s.set_outer(outer);
  s.settings().deleted = deleted;
  // An exception's text takes precedence. Otherwise the read counts as failed without a command,
  // with a command that is not ok, or when no cursor came out of it; the server's own message is
  // used if there is one.
  if (failure.empty() && (!res.command || !res.command->ok() || !s.used(kWork))) {
    failure = res.command && res.command->server ? res.command->server->aerr(0, true)
                                                 : std::string("fara rezultat");
  }
  if (!failure.empty()) return rt::Error{rt::err::kOdbc, "Eroare la citirea datelor", failure};
  // The area stays open for the caller, who has to call close_rows(). By then SelectBack has
  // selected the former area again, so the rows are reached through this pointer and not through
  // the current selection.
  return s.area(kWork);
}

// After this the pointer from select_rows() must no longer be used.
void close_rows(BalanceSource& src) {
  if (src.env.session.used(kWork)) (void)src.env.session.close(kWork);
}

// Walks every row of `a`, calling `row(a)`; stops at the first error.
template <typename F>
rt::Status each_row(rt::WorkArea* a, F row) {
  if (auto st = a->go_top(); !st) return st;
  // An empty result is at its end at once, so row is not called and the walk succeeds.
  while (!a->eof()) {
    if (auto st = row(*a); !st) return st;
    if (auto st = a->skip(); !st) return st;
  }
  return rt::Status::ok();
}

// Trailing blanks are cut so that a padded local field and a server value compare equal as keys.
// Leading blanks stay. An absent column, a null or a value that is not text gives an empty string.
std::string text_at(rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || v->is_null() || !v->is_text()) return {};
  return std::string(rt::trim_right_blanks(v->text()));
}

// A null sum counts as 0. A column name that the cursor does not have also gives 0 and no error,
// so the names here must match the aliases in the select.
rt::Decimal number_at(rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || v->is_null() || !v->is_number()) return rt::Decimal(0);
  return v->number();
}

// The fraction is dropped, not rounded: 2.9 gives 2.
int64_t whole_at(rt::WorkArea& a, std::string_view name) {
  return number_at(a, name).trunc().to_int64();
}

// A date with time loses its time part; a null or another type gives an empty date.
rt::Date date_at(rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || v->is_null()) return rt::Date();
  if (v->type() == rt::Type::Date || v->type() == rt::Type::DateTime) return v->date();
  return rt::Date();
}

// The same text serves as select list and as group by in kind_moves(), which keeps the two in
// step. For alias t with ia set it gives t.artnr, t.tl, t.lp, t.prun, t.prvp. key_at() must read
// the same columns under the same conditions.
std::string key_columns(const StockKeyShape& shape, std::string_view t) {
  std::string out = fmt::format("{0}.artnr, {0}.tl, {0}.lp, {0}.prun", t);
  if (shape.ia) out += fmt::format(", {}.prvp", t);
  if (shape.islot) out += fmt::format(", {}.lot", t);
  return out;
}

// prvp and lot keep their defaults when the shape lacks them, as the select did not fetch them
// either.
StockKey key_at(rt::WorkArea& a, const StockKeyShape& shape) {
  StockKey k;
  k.artnr = whole_at(a, "artnr");
  k.tl = text_at(a, "tl");
  k.lp = whole_at(a, "lp");
  k.prun = number_at(a, "prun");
  if (shape.ia) k.prvp = number_at(a, "prvp");
  if (shape.islot) k.lot = text_at(a, "lot");
  return k;
}

// The join of a line table `t` to its header `f`: the header's kind is the line's first two
// letters, whatever their case, so a removed line (its kind in capitals) of a live document
// is read too.
constexpr const char* kHeaderJoin =
    " join fisdoc f on f.fetr = lower(left(t.fetr, 2)) and f.fldo = t.fldo and f.nrdo = t.nrdo";

// Locally both halves of a transfer are lines of tran with different kinds. On the server the
// receiving half has its own table, so reading tran alone would lose the incoming quantities.
std::vector<const char*> line_tables(const BalanceSource& src) {
  if (src.server) return {"tran", "tran_tsi"};
  return {"tran"};
}

// sum(expr): on the server cast back to a width a cursor field holds (the server widens a
// sum to 30 and more digits); the scale keeps every digit of the products summed.
std::string sum_of(const BalanceSource& src, std::string_view expr) {
  // 18 digits with 7 after the point leave 11 before it.
  if (src.server) return fmt::format("cast(sum({}) as decimal(18, 7))", expr);
  return fmt::format("sum({})", expr);
}

// The queries include both ends, so d1 equal to d2 reads one day and d1 after d2 reads nothing.
std::map<std::string, rt::Value> period(rt::Date d1, rt::Date d2) {
  return {{"bs_d1", rt::Value::date(d1)}, {"bs_d2", rt::Value::date(d2)}};
}

}  // namespace

// The server writes one kind for both halves of a transfer, and the table tells them apart: ts
// becomes tso from tran and tsi from tran_tsi. Local kinds pass through unchanged, so callers need
// not ask which source they read. The comparison heeds case, so a removed line's TS stays TS.
std::string local_kind(std::string_view fetr, bool receiving_half) {
  const std::string k(rt::trim_blanks(fetr));
  if (k == "ts") return receiving_half ? "tsi" : "tso";
  if (k == "tr") return receiving_half ? "tri" : "tro";
  return k;
}

// Gives three outcomes: an error, an empty optional when there are no documents, or the first and
// last document date.
rt::Result<std::optional<std::pair<rt::Date, rt::Date>>> calcper(BalanceSource& src) {
  auto a =
      select_rows(src, "select min(data) as dat1, max(data) as dat2, count(*) as n from fisdoc");
  if (!a) return a.error();
  std::optional<std::pair<rt::Date, rt::Date>> out;
  (void)(*a)->go_top();
  // min and max over an empty table still return one row, with nulls, so the count decides and not
  // the presence of a row.
  if (!(*a)->eof() && whole_at(**a, "n") > 0)
    out.emplace(date_at(**a, "dat1"), date_at(**a, "dat2"));
  close_rows(src);
  return out;
}

// Quantities are summed per line kind and stock key without a sign: a receipt of 4 and a sale of 3
// come back as two rows, 4 and 3, not as 1.
rt::Result<std::vector<KindMove>> kind_moves(BalanceSource& src, rt::Date d1, rt::Date d2) {
  std::vector<KindMove> out;
  const std::string key = key_columns(src.shape, "t");
  for (const char* table : line_tables(src)) {
    const bool receiving = std::string_view(table) == "tran_tsi";
    auto a = select_rows(src,
                         fmt::format("select t.fetr, {0}, {3} as cant from {1} t{2}"
                                     " where f.data >= ?bs_d1 and f.data <= ?bs_d2"
                                     " group by t.fetr, {0}",
                                     key, table, kHeaderJoin, sum_of(src, "t.cant")),
                         period(d1, d2));
    if (!a) return a.error();
    auto st = each_row(*a, [&](rt::WorkArea& r) {
      out.push_back(
          {local_kind(text_at(r, "fetr"), receiving), key_at(r, src.shape), number_at(r, "cant")});
      return rt::Status::ok();
    });
    // Closed before st is looked at, so a failed walk leaves no open cursor either.
    close_rows(src);
    if (!st) return st.error();
  }
  return out;
}

// Stock rows of one article at different prices stay separate, and rows with zero stock are
// returned too. The inner join drops stock whose article is not in fismat.
rt::Result<std::vector<StockRow>> stock_rows(BalanceSource& src) {
  auto a =
      select_rows(src, fmt::format("select {}, s.stoc, m.dema, m.cath, m.unma, m.grup from stoc s"
                                   " join fismat m on m.artnr = s.artnr",
                                   key_columns(src.shape, "s")));
  if (!a) return a.error();
  std::vector<StockRow> out;
  auto st = each_row(*a, [&](rt::WorkArea& r) {
    StockRow row;
    row.key = key_at(r, src.shape);
    row.stoc = number_at(r, "stoc");
    row.dema = text_at(r, "dema");
    row.cath = text_at(r, "cath");
    row.unma = text_at(r, "unma");
    row.grup = whole_at(r, "grup");
    out.push_back(std::move(row));
    return rt::Status::ok();
  });
  close_rows(src);
  if (!st) return st.error();
  return out;
}

// table is placed in the statement as text, since a table name cannot be bound; it needs the
// columns tl, lp, prun and stoc, as stoc and kstoc have. Each row is valued before summing: 1
// piece at 2 and -1 piece at 4 add -2, although the quantity is 0.
rt::Result<std::vector<PlaceValue>> place_values(BalanceSource& src, const char* table) {
  std::string cols = "s.tl, s.lp, " + sum_of(src, "s.prun * s.stoc") + " as v";
  if (src.shape.ia) cols += ", " + sum_of(src, "s.prvp * s.stoc") + " as vv";
  auto a = select_rows(src, fmt::format("select {} from {} s group by s.tl, s.lp", cols, table));
  if (!a) return a.error();
  std::vector<PlaceValue> out;
  auto st = each_row(*a, [&](rt::WorkArea& r) {
    out.push_back({text_at(r, "tl"), whole_at(r, "lp"), number_at(r, "v"),
                   src.shape.ia ? number_at(r, "vv") : rt::Decimal(0)});
    return rt::Status::ok();
  });
  close_rows(src);
  if (!st) return st.error();
  return out;
}

// The condition is never true, so no rows are fetched, but the cursor still has the column's
// description. 3 is the answer if cant is not among its fields.
rt::Result<int> cant_decimals(BalanceSource& src) {
  auto a = select_rows(src, "select t.cant from tran t where 1 = 0");
  if (!a) return a.error();
  int out = 3;
  for (const rt::FieldInfo& f : (*a)->afields()) {
    if (rt::ascii_iequal(f.name, "cant")) out = f.decimals;
  }
  close_rows(src);
  return out;
}

// The set is needed besides distinct, because trimming and local_kind() can make two stored kinds
// equal. It also returns the kinds sorted.
rt::Result<std::vector<std::string>> line_kinds(BalanceSource& src) {
  auto a = select_rows(src, "select distinct t.fetr from tran t");
  if (!a) return a.error();
  std::set<std::string> kinds;
  auto st = each_row(*a, [&](rt::WorkArea& r) {
    kinds.insert(local_kind(text_at(r, "fetr"), false));
    return rt::Status::ok();
  });
  close_rows(src);
  if (!st) return st.error();
  return std::vector<std::string>(kinds.begin(), kinds.end());
}

// Returns one entry per line, so a document with two lines of a kind appears twice. A kind given
// twice in kinds is read twice.
rt::Result<std::vector<KindLine>> lines_of_kinds(BalanceSource& src,
                                                 const std::vector<std::string>& kinds) {
  std::vector<KindLine> out;
  for (size_t i = 0; i < kinds.size(); ++i) {
    auto a = select_rows(src, "select t.fetr, t.fldo, t.nrdo from tran t where t.fetr = ?bs_k",
                         {{"bs_k", rt::Value::character(kinds[i])}});
    if (!a) return a.error();
    auto st = each_row(*a, [&](rt::WorkArea& r) {
      // The local engine compares by the beginning: only the kind itself is taken.
      if (text_at(r, "fetr") == kinds[i])
        out.push_back({text_at(r, "fetr"), text_at(r, "fldo"), whole_at(r, "nrdo")});
      return rt::Status::ok();
    });
    close_rows(src);
    if (!st) return st.error();
  }
  // The kinds were read in the caller's order, so the whole list is sorted here. nrdo compares as
  // a number: document 2 comes before document 10.
  std::sort(out.begin(), out.end(), [](const KindLine& a, const KindLine& b) {
    return std::tie(a.fetr, a.fldo, a.nrdo) < std::tie(b.fetr, b.fldo, b.nrdo);
  });
  return out;
}

// One row per document, line kind and place. tva is a percentage, and prva_cant_tva is not yet
// divided by 100: lines of 3 at 10 and 1 at 5, both with 19, give prva_cant 35 and prva_cant_tva
// 665, which stands for a tax of 6.65.
rt::Result<std::vector<DocumentMove>> document_moves(BalanceSource& src, rt::Date d1, rt::Date d2) {
  std::vector<DocumentMove> out;
  std::string sums = sum_of(src, "t.prva * t.cant") + " as vv, " +
                     sum_of(src, "t.prva * t.cant * t.tva") + " as vt, " +
                     sum_of(src, "t.prun * t.cant") + " as vg";
  if (src.shape.ia) sums += ", " + sum_of(src, "t.prvp * t.cant") + " as vgv";
  // Every plain column of the select has to be listed here too. A document with lines at two
  // places gives a row for each.
  const char* group =
      "f.data, f.fetr, t.fetr, t.fldo, t.nrdo, t.tl, t.lp, f.td, f.tipd, f.dest, f.surs";
  for (const char* table : line_tables(src)) {
    const bool receiving = std::string_view(table) == "tran_tsi";
    auto a = select_rows(src,
                         fmt::format("select f.data, f.fetr as hfetr, t.fetr, t.fldo, t.nrdo, t.tl,"
                                     " t.lp, f.td, f.tipd, f.dest, f.surs, {0} from {1} t{2}"
                                     " where f.data >= ?bs_d1 and f.data <= ?bs_d2 group by {3}",
                                     sums, table, kHeaderJoin, group),
                         period(d1, d2));
    if (!a) return a.error();
    auto st = each_row(*a, [&](rt::WorkArea& r) {
      DocumentMove m;
      m.data = date_at(r, "data");
      // The header's kind is kept as stored, while the line's kind is made local below. A transfer
      // thus has hfetr ts beside fetr tso or tsi.
      m.hfetr = text_at(r, "hfetr");
      m.fetr = local_kind(text_at(r, "fetr"), receiving);
      m.fldo = text_at(r, "fldo");
      m.nrdo = whole_at(r, "nrdo");
      m.tl = text_at(r, "tl");
      m.lp = whole_at(r, "lp");
      m.td = text_at(r, "td");
      m.tipd = text_at(r, "tipd");
      m.dest = whole_at(r, "dest");
      m.surs = whole_at(r, "surs");
      m.prva_cant = number_at(r, "vv");
      m.prva_cant_tva = number_at(r, "vt");
      m.vgest = number_at(r, "vg");
      if (src.shape.ia) m.vgestv = number_at(r, "vgv");
      out.push_back(std::move(m));
      return rt::Status::ok();
    });
    close_rows(src);
    if (!st) return st.error();
  }
  return out;
}

// Takes no period, so it covers all dates. The document number is not in the grouping: two sales
// of one day that agree in the other columns, worth 30 and 20, come back as one row of 50.
rt::Result<std::vector<DayMove>> day_moves(BalanceSource& src) {
  std::vector<DayMove> out;
  const char* group = "f.data, f.fetr, t.fetr, t.tl, t.lp, f.td, f.dest, f.surs";
  for (const char* table : line_tables(src)) {
    const bool receiving = std::string_view(table) == "tran_tsi";
    auto a =
        select_rows(src, fmt::format("select f.data, f.fetr as hfetr, t.fetr, t.tl, t.lp,"
                                     " f.td, f.dest, f.surs, {0} as vg from {1} t{2}"
                                     " group by {3}",
                                     sum_of(src, "t.prun * t.cant"), table, kHeaderJoin, group));
    if (!a) return a.error();
    auto st = each_row(*a, [&](rt::WorkArea& r) {
      DayMove m;
      m.data = date_at(r, "data");
      m.hfetr = text_at(r, "hfetr");
      m.fetr = local_kind(text_at(r, "fetr"), receiving);
      m.tl = text_at(r, "tl");
      m.lp = whole_at(r, "lp");
      m.td = text_at(r, "td");
      m.dest = whole_at(r, "dest");
      m.surs = whole_at(r, "surs");
      m.vgest = number_at(r, "vg");
      out.push_back(std::move(m));
      return rt::Status::ok();
    });
    close_rows(src);
    if (!st) return st.error();
  }
  return out;
}

// " and <t>.lp = ?bs_lp and m.grup = ?bs_gr" for the filters given, with their values.
std::string name_filter(std::string_view t, std::optional<int64_t> lp, std::optional<int64_t> grup,
                        std::map<std::string, rt::Value>& params) {
  std::string out;
  auto code = [](int64_t n) { return rt::Value::numeric(rt::Decimal(static_cast<long long>(n))); };
  // Tests whether a filter was given, not its value, so a code of 0 still filters. A parameter is
  // added only together with the condition that uses it.
  if (lp) {
    out += fmt::format(" and {}.lp = ?bs_lp", t);
    params["bs_lp"] = code(*lp);
  }
  if (grup) {
    out += " and m.grup = ?bs_gr";
    params["bs_gr"] = code(*grup);
  }
  return out;
}

// Groups by the article's name and not its number, so articles sharing a name are added together
// within a document. Like day_moves() it reads all dates.
rt::Result<std::vector<NameMove>> name_moves(BalanceSource& src, std::optional<int64_t> lp,
                                             std::optional<int64_t> grup) {
  std::vector<NameMove> out;
  const char* group = "m.dema, f.data, f.fetr, t.fetr, t.fldo, t.nrdo, f.td, f.dest, f.surs, t.tl";
  for (const char* table : line_tables(src)) {
    const bool receiving = std::string_view(table) == "tran_tsi";
    std::map<std::string, rt::Value> params;
    // The filter text starts with " and", which is why the statement has the always true 1 = 1
    // before it.
    const std::string filter = name_filter("t", lp, grup, params);
    auto a = select_rows(
        src,
        fmt::format("select m.dema, f.data, f.fetr as hfetr, t.fetr, t.fldo, t.nrdo, f.td, f.dest,"
                    " f.surs, t.tl, {0} as cant from {1} t{2}"
                    " join fismat m on m.artnr = t.artnr where 1 = 1{3} group by {4}",
                    sum_of(src, "t.cant"), table, kHeaderJoin, filter, group),
        params);
    if (!a) return a.error();
    auto st = each_row(*a, [&](rt::WorkArea& r) {
      NameMove m;
      m.dema = text_at(r, "dema");
      m.data = date_at(r, "data");
      m.hfetr = text_at(r, "hfetr");
      m.fetr = local_kind(text_at(r, "fetr"), receiving);
      m.fldo = text_at(r, "fldo");
      m.nrdo = whole_at(r, "nrdo");
      m.td = text_at(r, "td");
      m.dest = whole_at(r, "dest");
      m.surs = whole_at(r, "surs");
      m.tl = text_at(r, "tl");
      m.cant = number_at(r, "cant");
      out.push_back(std::move(m));
      return rt::Status::ok();
    });
    close_rows(src);
    if (!st) return st.error();
  }
  return out;
}

// Places are not told apart in the result: a name with 9 and 4 in place 1 and 2 in place 2 gives
// 15, or 13 when lp is 1. It works for both stoc and kstoc, whose quantity column has the same
// name.
rt::Result<std::vector<NameStock>> name_stocks(BalanceSource& src, const char* table,
                                               std::optional<int64_t> lp,
                                               std::optional<int64_t> grup) {
  std::map<std::string, rt::Value> params;
  const std::string filter = name_filter("s", lp, grup, params);
  auto a = select_rows(src,
                       fmt::format("select m.dema, s.tl, {0} as stoc from {1} s"
                                   " join fismat m on m.artnr = s.artnr where 1 = 1{2}"
                                   " group by m.dema, s.tl",
                                   sum_of(src, "s.stoc"), table, filter),
                       params);
  if (!a) return a.error();
  std::vector<NameStock> out;
  auto st = each_row(*a, [&](rt::WorkArea& r) {
    out.push_back({text_at(r, "dema"), text_at(r, "tl"), number_at(r, "stoc")});
    return rt::Status::ok();
  });
  close_rows(src);
  if (!st) return st.error();
  return out;
}

// A place found in both tables is listed once, ordered by tl and then lp. Reading tran_tsi too
// brings in places that have only received goods.
rt::Result<std::vector<std::pair<std::string, int64_t>>> line_places(BalanceSource& src) {
  std::set<std::pair<std::string, int64_t>> places;
  for (const char* table : line_tables(src)) {
    auto a = select_rows(src, fmt::format("select distinct t.tl, t.lp from {} t", table));
    if (!a) return a.error();
    auto st = each_row(*a, [&](rt::WorkArea& r) {
      places.emplace(text_at(r, "tl"), whole_at(r, "lp"));
      return rt::Status::ok();
    });
    close_rows(src);
    if (!st) return st.error();
  }
  return std::vector<std::pair<std::string, int64_t>>(places.begin(), places.end());
}

rt::Result<std::map<int64_t, std::string>> names_of(BalanceSource& src, const char* table,
                                                    const char* code, const char* name) {
  std::map<int64_t, std::string> out;
  auto a = select_rows(
      src, fmt::format("select x.{0} as c, x.{1} as n from {2} x order by 1", code, name, table));
  // A firm without the table names nothing from it.
  if (!a) return out;
  auto st = each_row(*a, [&](rt::WorkArea& r) {
    // emplace keeps the first name when a code occurs twice.
    out.emplace(whole_at(r, "c"), text_at(r, "n"));
    return rt::Status::ok();
  });
  close_rows(src);
  if (!st) return st.error();
  return out;
}

// The wait message is taken down here only when there are no documents. With a period found it
// stays up while the caller goes on to build the report.
rt::Result<std::optional<std::pair<rt::Date, rt::Date>>> report_period(BalanceSource& src,
                                                                       lib::Messages& messages) {
  messages.ww(1, kReportWait);
  auto per = calcper(src);
  // The first test is for a read without error, the second for an empty optional; an error is
  // handed back unchanged.
  if (per && !*per) {
    messages.ww(0);
    messages.ww(-1, kReportNoData);
  }
  return per;
}

}  // namespace stock
