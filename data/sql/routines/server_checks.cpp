/*
 * Builds the SQL of the stock checks, runs them over one connection and repairs what they list. A
 * check goes from check_sql() through exec() into a ResultSet; a repair takes that set back, cuts
 * out the key columns with pick(), loads them into u_ with upload() and changes the target by
 * statements that join u_. Checks and repairs share the builders of their conditions, such as
 * fdmtr_condition(), tsok_flags() and recalculated(), so a change there moves both sides. Each
 * upload replaces u_, so one repair has to end before the next starts on the same connection.
 */
#include "data/sql/routines/server_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "data/sql/statement_text/catalogue_names.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"

namespace sql {
namespace {

using rt::odbc::Connection;
using rt::odbc::ResultSet;

// Runs one statement, with the entries of `values` answering ?p1, ?p2 and so on in order. Without
// values the lookup stays empty and `direct` is set. The lookup holds `values` by reference, so it
// must not outlive this call.
rt::Result<rt::odbc::ExecResult> exec(Connection& c, const std::string& sql,
                                      const std::vector<rt::Value>& values = {}) {
  rt::odbc::ParameterLookup lookup;
  if (!values.empty()) {
    lookup = [&](std::string_view name) -> std::optional<rt::Value> {
      if (name.size() < 2 || name[0] != 'p') return std::nullopt;
      // Parameters count from 1, so p3 reads values[2]; p0 and numbers past the end give no value.
      const size_t i = std::stoul(std::string(name.substr(1)));
      if (i == 0 || i > values.size()) return std::nullopt;
      return values[i - 1];
    };
  }
  return rt::odbc::sqlexec(c, sql, lookup, {.direct = values.empty()});
}

// The stock joins, uploads and key counts below all take their columns from here. A column left
// out would make stock rows that differ only in it look like one row.
std::vector<std::string> key_columns(const RoutineSwitches& sw) {
  std::vector<std::string> k = {"artnr", "tl", "lp", "prun"};
  if (sw.pvar == "ia") k.push_back("prvp");
  if (sw.islot) k.push_back("lot");
  return k;
}

// Builds a join condition: fldo and no with the aliases x and u give "x.`fldo` = u.`fldo` and
// x.`no` = u.`no`". The plain = means that a null in a key column matches nothing, unlike the <=>
// used in tsok_flags(). The list must not be empty, as nothing would then follow the "on".
std::string key_equal(const std::vector<std::string>& cols, std::string_view a,
                      std::string_view b) {
  std::string out;
  for (const auto& c : cols)
    out += fmt::format("{}{}.`{}` = {}.`{}`", out.empty() ? "" : " and ", a, c, b, c);
  return out;
}

std::string listed(const std::vector<std::string>& cols, std::string_view alias) {
  std::string out;
  for (const auto& c : cols) out += fmt::format("{}{}.`{}`", out.empty() ? "" : ", ", alias, c);
  return out;
}

// Unlike listed() it writes no alias, since the column list of an insert names columns of the
// target alone.
std::string names(const std::vector<std::string>& cols) {
  std::string out;
  for (const auto& c : cols) out += fmt::format("{}`{}`", out.empty() ? "" : ", ", c);
  return out;
}

// The server's tables, by lower-case name.
rt::Result<std::map<std::string, std::string>> server_tables(Connection& c) {
  auto r =
      exec(c, "select table_name from information_schema.tables where table_schema = database()");
  if (!r) return r.error();
  std::map<std::string, std::string> out;
  for (const auto& row : r->result_sets.at(0).rows) {
    // Look-ups go by the lower-case key, while statements use the server's own spelling, because
    // table names are case-sensitive on some MySQL servers.
    const std::string name(rt::trim_blanks(row[0].text()));
    out[rt::ascii_lower(name)] = name;
  }
  return out;
}

// The columns of a server table that need a value on insert, each with its blank.
rt::Result<std::vector<std::pair<std::string, std::string>>> blanks_of(Connection& c,
                                                                       const std::string& table) {
  auto r = exec(c,
                "select lower(column_name), lower(data_type) from information_schema.columns "
                "where table_schema = database() and table_name = ?p1 and is_nullable = 'NO' "
                "and column_default is null and extra not like '%auto_increment%' "
                "order by ordinal_position",
                {rt::Value::character(table)});
  if (!r) return r.error();
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& row : r->result_sets.at(0).rows) {
    const std::string name(rt::trim_blanks(row[0].text()));
    const std::string type(rt::trim_blanks(row[1].text()));
    // The name is later written between backquotes into an insert and cannot be bound, so a
    // refused name ends the repair before any statement is made of it.
    if (auto s = check_identifier(name, "column"); !s) return s.error();
    // Text and binary types are matched by a part of the name, so varchar, tinytext and longblob
    // all get ''. The date types are matched whole, and the rest, such as int or decimal, keep 0.
    std::string blank = "0";
    if (type.find("char") != std::string::npos || type.find("text") != std::string::npos ||
        type.find("binary") != std::string::npos || type.find("blob") != std::string::npos)
      blank = "''";
    else if (type == "date")
      blank = "'0000-00-00'";
    else if (type == "datetime" || type == "timestamp")
      blank = "'0000-00-00 00:00:00'";
    out.emplace_back(name, blank);
  }
  return out;
}

std::optional<size_t> column_of(const ResultSet& rows, std::string_view name) {
  for (size_t i = 0; i < rows.columns.size(); ++i)
    if (rt::ascii_iequal(rows.columns[i].name, name)) return i;
  return std::nullopt;
}

// u_ made anew from `structure` (a select list over `table`), and `rows` inserted into it
// with bound values; the number of rows sent.
rt::Result<long long> upload(Connection& c, const std::string& structure, const std::string& table,
                             const std::vector<std::string>& cols,
                             const std::vector<std::vector<rt::Value>>& rows) {
  if (auto r = exec(c, "drop temporary table if exists `u_`"); !r) return r.error();
  // With limit 0 only the column types are taken over, so the uploaded keys have the types of the
  // columns they are joined with. A table made from a select gets no unique key, so the same key
  // may be sent twice.
  if (auto r = exec(c, fmt::format("create temporary table `u_` as select {} from `{}` limit 0",
                                   structure, table));
      !r)
    return r.error();
  // Limits the parameters of one statement: 450 rows go up as 200, 200 and 50, and with four
  // columns a full batch binds 800 values.
  constexpr size_t kBatch = 200;
  for (size_t at = 0; at < rows.size(); at += kBatch) {
    std::string sql = "insert into `u_` (" + names(cols) + ") values ";
    // Begins empty for each batch, so the numbering restarts at ?p1; with four columns the second
    // row takes ?p5 to ?p8.
    std::vector<rt::Value> values;
    for (size_t r = at; r < rows.size() && r < at + kBatch; ++r) {
      sql += r == at ? "(" : ", (";
      for (size_t i = 0; i < rows[r].size(); ++i) {
        values.push_back(rows[r][i]);
        sql += fmt::format("{}?p{}", i ? ", " : "", values.size());
      }
      sql += ")";
    }
    if (auto r = exec(c, sql, values); !r) return r.error();
  }
  return static_cast<long long>(rows.size());
}

// The values of `cols` of the listed rows that pass `take`.
rt::Result<std::vector<std::vector<rt::Value>>> pick(const ResultSet& rows,
                                                     const std::vector<std::string>& cols,
                                                     const std::function<bool(size_t)>& take = {}) {
  std::vector<std::vector<rt::Value>> out;
  // Returns before the columns are looked up, so an empty listing without any columns is no error
  // and the repairs end with 0.
  if (rows.rows.empty()) return out;
  std::vector<size_t> at;
  for (const auto& c : cols) {
    auto i = column_of(rows, c);
    if (!i) return rt::Error(rt::err::kFieldNotFound, "The listed rows have no column " + c);
    at.push_back(*i);
  }
  for (size_t r = 0; r < rows.rows.size(); ++r) {
    if (take && !take(r)) continue;
    std::vector<rt::Value> v;
    // The values follow the order of `cols`, not of the listing; upload() relies on this when it
    // pairs them with the column names.
    for (size_t i : at) v.push_back(rows.rows[r][i]);
    out.push_back(std::move(v));
  }
  return out;
}

// Gives an empty text when the listing has no FILE column, so such rows match no table name in the
// callers.
std::string file_of(const ResultSet& rows, size_t r) {
  auto f = column_of(rows, "FILE");
  return f ? rt::ascii_upper(std::string(rt::trim_blanks(rows.rows[r][*f].text()))) : std::string();
}

// Conditions of the checks on one row.
std::string no_header(std::string_view x) {
  return fmt::format(
      "not exists (select 1 from `fisdoc` h where h.`fetr` = left({0}.`fetr`, 2) and "
      "h.`fldo` = {0}.`fldo` and h.`nrdo` = {0}.`nrdo`)",
      x);
}

// With two_letters only the first two letters of the line's kind are compared, so a line 'tso'
// belongs to a header 'ts'. Without it the whole kinds must be equal.
std::string lines_of(std::string_view table, std::string_view h, bool two_letters) {
  return fmt::format(
      "exists (select 1 from `{0}` l where {1} and l.`fldo` = {2}.`fldo` and "
      "l.`nrdo` = {2}.`nrdo`)",
      table,
      two_letters ? fmt::format("left(l.`fetr`, 2) = {}.`fetr`", h)
                  : fmt::format("l.`fetr` = {}.`fetr`", h),
      h);
}

rt::Result<std::string> fdmtr_condition(Connection& c, std::string_view h) {
  auto tables = server_tables(c);
  if (!tables) return tables.error();
  auto has = [&](const char* t) -> const std::string* {
    auto i = tables->find(t);
    return i == tables->end() ? nullptr : &i->second;
  };
  // The first half limits the test to kinds that tran holds at all. If tran has no line beginning
  // with 'ts', a 'ts' header is not reported, and an empty tran reports nothing through this part.
  std::string cond =
      fmt::format("({0}.`fetr` in (select distinct left(`fetr`, 2) from `tran`) and not {1})", h,
                  lines_of("tran", h, true));
  // Naming a table the server lacks would fail the whole statement, so each of these parts is
  // added only when its table was found.
  if (const std::string* t = has("ctran"))
    cond += fmt::format(" or ({}.`fetr` in ('cc', 'cf') and not {})", h, lines_of(*t, h, false));
  if (const std::string* t = has("ftran"))
    cond += fmt::format(" or ({}.`fetr` = 'fc' and not {})", h, lines_of(*t, h, false));
  if (const std::string* t = has("tran_rx"))
    cond += fmt::format(" or ({}.`fetr` = 'rx' and not {})", h, lines_of(*t, h, false));
  return "(" + cond + ")";
}

// The flags of tsok: the half `y` against the line `x` and its header `h`.
std::vector<std::pair<std::string, std::string>> tsok_flags(const RoutineSwitches& sw) {
  std::vector<std::pair<std::string, std::string>> out;
  auto has = [&](const char* c) {
    for (const auto& t : sw.tran_columns)
      if (t == c) return true;
    return false;
  };
  // A column is compared only if tran has it, so the flags differ from firm to firm. <=> treats
  // two nulls as equal and a null against a value as different; a plain = would give null there
  // and hide the difference.
  for (const char* c : {"artnr", "cant", "dflag", "ix", "prel", "prun", "prva", "redu", "tva",
                        "tvai", "lot", "user"}) {
    if (has(c)) out.emplace_back(std::string(c) + "_", fmt::format("not (y.`{0}` <=> x.`{0}`)", c));
  }
  // The half is held against the destination in the header, not against the line's own place. A
  // missing header counts as place 0 and an empty tl, the same values repair_transfers() writes,
  // so a freshly written half does not show up again as different.
  out.emplace_back("lp_", "not (y.`lp` <=> coalesce(h.`dest`, 0))");
  out.emplace_back("tl_", "not (y.`tl` <=> coalesce(h.`td`, ''))");
  if (sw.pvar == "ia" && has("prvp")) out.emplace_back("prvp_", "not (y.`prvp` <=> x.`prvp`)");
  return out;
}

// Finds the receiving half `y` of the issuing line `x`: the same document and line number, with
// the kind translated by the server function ft_tsi.
std::string half_of(std::string_view y, std::string_view x) {
  return fmt::format(
      "{0}.`fetr` = ft_tsi({1}.`fetr`) and {0}.`fldo` = {1}.`fldo` and {0}.`nrdo` = {1}.`nrdo` "
      "and {0}.`no` = {1}.`no`",
      y, x);
}

// The same pairing seen from the half, with ft_tso translating the other way. In both functions
// the searched table's own `fetr` stays bare, so an index on it can be used.
std::string issuing_of(std::string_view x, std::string_view y) {
  return fmt::format(
      "{0}.`fetr` = ft_tso({1}.`fetr`) and {0}.`fldo` = {1}.`fldo` and {0}.`nrdo` = {1}.`nrdo` "
      "and {0}.`no` = {1}.`no`",
      x, y);
}

// True in SQL when at least one flag is set. tsok_flags() always gives lp_ and tl_, so the text is
// never empty.
std::string tsok_differs(const RoutineSwitches& sw) {
  std::string any;
  for (const auto& [name, expr] : tsok_flags(sw)) any += (any.empty() ? "" : " or ") + expr;
  return any;
}

// The quantity of a stock row `s` recalculated from its initial stock and the movements.
std::string recalculated(const RoutineSwitches& sw, std::string_view s) {
  const auto k = key_columns(sw);
  auto sum = [&](const char* table, const std::string& kinds) {
    // A sum over no rows is null, and one null term would make the whole quantity null, hence the
    // coalesce to 0. Initial stock is read from the column `stoc` of kstoc, movements from `cant`.
    return fmt::format("coalesce((select sum(l.`{}`) from `{}` l where {}{}), 0)",
                       std::string(table) == "kstoc" ? "stoc" : "cant", table, key_equal(k, "l", s),
                       kinds.empty() ? "" : " and l.`fetr` in (" + kinds + ")");
  };
  // With initial stock 10, receipts 5 and sales 3 the result is 12. All lines of tran_tsi count as
  // incoming, whatever their kind, while lines of tran count only if their kind is listed here.
  // The text does not read stoc itself, which lets repara() use it while updating that table.
  return fmt::format("({} + {} + {} - {} - {} + {} - {} - {})", sum("kstoc", ""),
                     sum("tran", "'re'"), sum("tran", "'ti'"), sum("tran", "'va'"),
                     sum("tran", "'to'"), sum("tran_tsi", ""),
                     sum("tran", "'ts', 'tso', 'tsk', 'tp'"), sum("tran", "'co'"));
}

// The line columns are pasted into statements between backquotes, so they are checked before
// check_sql() or repair_transfers() builds anything from them.
rt::Status check_names(const RoutineSwitches& sw) {
  for (const auto& c : sw.tran_columns)
    if (auto s = check_identifier(c, "column"); !s) return s;
  return rt::Status::ok();
}

}  // namespace

// Makes the text without running the check. For fdmtr, trmfd and vstoc it first asks the server
// which tables exist, so the text fits only the server behind `c`.
rt::Result<std::string> check_sql(Connection& c, const RoutineSwitches& sw, ServerCheck check) {
  if (auto s = check_names(sw); !s) return s.error();
  const auto k = key_columns(sw);
  switch (check) {
    case ServerCheck::trmst: {
      std::string out;
      for (const char* t : {"tran", "tran_tsi"}) {
        // artnr is part of the join, so a null s.`artnr` can only mean that no stock row matched.
        // Both parts of the union list the columns of tran in one order, so tran_tsi must have
        // every one of them.
        out += fmt::format(
            "{}select '{}' as `FILE`, {}, s.`artnr` as `stoc_artnr` from `{}` x left join `stoc` s "
            "on {} where s.`artnr` is null",
            out.empty() ? "" : " union all ", rt::ascii_upper(t), listed(sw.tran_columns, "x"), t,
            key_equal(k, "s", "x"));
      }
      return out;
    }
    case ServerCheck::fdmtr: {
      auto cond = fdmtr_condition(c, "h");
      if (!cond) return cond.error();
      return "select h.* from `fisdoc` h where " + *cond;
    }
    case ServerCheck::trmfd: {
      auto tables = server_tables(c);
      if (!tables) return tables.error();
      std::string out;
      for (const char* t : {"tran", "tran_tsi", "ctran", "ftran"}) {
        auto i = tables->find(t);
        // "union all" is written only when `out` already holds a part, so a skipped table leaves
        // no stray union behind.
        if (i == tables->end()) continue;
        auto has = [&](const char* col) -> rt::Result<bool> {
          auto r = exec(c,
                        "select count(*) from information_schema.columns where table_schema = "
                        "database() and table_name = ?p1 and column_name = ?p2",
                        {rt::Value::character(i->second), rt::Value::character(col)});
          if (!r) return r.error();
          return r->result_sets.at(0).rows.at(0).at(0).number() > rt::Decimal(0);
        };
        auto user = has("user");
        if (!user) return user.error();
        const bool ftran = std::string(t) == "ftran";
        // The parts of a union need the same number of columns, so 0 stands in for prva and tva of
        // ftran, and an empty text for `user` where the table has no such column. The join to
        // fismat is a left join, so a line with an unknown article is still listed.
        out += fmt::format(
            "{}select '{}' as `FILE`, x.`fetr`, x.`fldo`, x.`nrdo`, x.`no`, x.`artnr`, m.`dema`, "
            "m.`cath`, x.`cant`, {} as `prva`, x.`redu`, {} as `tva`, {} as `user` from `{}` x "
            "left join `fismat` m on m.`artnr` = x.`artnr` where {}",
            out.empty() ? "" : " union all ", rt::ascii_upper(t), ftran ? "0" : "x.`prva`",
            ftran ? "0" : "x.`tva`", *user ? "x.`user`" : "''", i->second, no_header("x"));
      }
      return out;
    }
    case ServerCheck::tsok: {
      std::string flags, zeros;
      // For a missing half each comparison with null would set its flag, so the flags are forced
      // to 0 and NEW alone tells the case. `zeros` fills the same columns for the second part of
      // the union.
      for (const auto& [name, expr] : tsok_flags(sw)) {
        flags += fmt::format(", if(y.`fetr` is null, 0, {}) as `{}`", expr, name);
        zeros += fmt::format(", 0 as `{}`", name);
      }
      // The first part lists issuing lines whose half is missing (NEW 1) or differs (NEW 0, with
      // flags). The second lists halves without an issuing line, always with NEW 1, so FILE is
      // needed to tell the two missing cases apart.
      return fmt::format(
          "select 'TRAN' as `FILE`, if(y.`fetr` is null, 1, 0) as `NEW`, {0}{1} from `tran` x "
          "left join `fisdoc` h on h.`fetr` = left(x.`fetr`, 2) and h.`fldo` = x.`fldo` and "
          "h.`nrdo` = x.`nrdo` left join `tran_tsi` y on {2} where ft_tip_tso(x.`fetr`) = 1 and "
          "(y.`fetr` is null or {3}) union all select 'TRAN_TSI', 1, {4}{5} from `tran_tsi` y "
          "where not exists (select 1 from `tran` x where {6})",
          listed(sw.tran_columns, "x"), flags, half_of("y", "x"), tsok_differs(sw),
          listed(sw.tran_columns, "y"), zeros, issuing_of("x", "y"));
    }
    case ServerCheck::vstoc: {
      auto tables = server_tables(c);
      if (!tables) return tables.error();
      auto lpk = tables->find("lpk");
      // A subquery with limit 1 instead of a join, so that several lpk rows for one place cannot
      // list a stock row twice. Without the table the column is still there, but empty.
      const std::string lopa =
          lpk == tables->end()
              ? std::string("''")
              : fmt::format(
                    "(select p.`lopa` from `{}` p where p.`tl` = s.`tl` and p.`lp` = s.`lp` "
                    "limit 1)",
                    lpk->second);
      // Has to stay in step with the sum in recalculated(): the where clause filters by that one,
      // while calc1() works out the difference from the columns made here.
      auto sum = [&](const char* table, const std::string& kinds) {
        return fmt::format("coalesce((select sum(l.`{}`) from `{}` l where {}{}), 0)",
                           std::string(table) == "kstoc" ? "stoc" : "cant", table,
                           key_equal(k, "l", "s"),
                           kinds.empty() ? "" : " and l.`fetr` in (" + kinds + ")");
      };
      // Only rows whose recalculated quantity differs from the stored one are listed. dif and
      // stoc1 leave here as 0 and are filled by calc1().
      return fmt::format(
          "select m.`dema`, m.`cath`, {0} as `lopa`, s.`prun`, {1}s.`lot`, s.`tl`, s.`lp`, "
          "s.`artnr`, {2} as `kstoc`, {3} as `rec`, {4} as `rec_int`, {5} as `vanz`, {6} as "
          "`pred`, {7} as `tsfer_in`, {8} as `tsfer_out`, {9} as `consum`, s.`stoc`, "
          "cast(0 as decimal(10,3)) as `dif`, cast(0 as decimal(10,3)) as `stoc1` from `stoc` s "
          "left join `fismat` m on m.`artnr` = s.`artnr` where {10} <> s.`stoc` order by {11}",
          lopa, sw.pvar == "ia" ? "s.`prvp`, " : "", sum("kstoc", ""), sum("tran", "'re'"),
          sum("tran", "'ti'"), sum("tran", "'va'"), sum("tran", "'to'"), sum("tran_tsi", ""),
          sum("tran", "'ts', 'tso', 'tsk', 'tp'"), sum("tran", "'co'"), recalculated(sw, "s"),
          listed(k, "s"));
    }
  }
  return rt::Error(rt::err::kFunctionArgument, "unknown check");
}

rt::Result<ResultSet> run_check(Connection& c, const RoutineSwitches& sw, ServerCheck check) {
  auto sql = check_sql(c, sw, check);
  if (!sql) return sql.error();
  auto r = exec(c, *sql);
  if (!r) return r.error();
  if (r->result_sets.empty()) return ResultSet{};
  return std::move(r->result_sets[0]);
}

// Counts in memory without asking the server, so keys that have got a stock row since the check
// still count. A listing without one of the key columns gives 0 instead of an error.
size_t distinct_stock_keys(const RoutineSwitches& sw, const ResultSet& rows) {
  auto v = pick(rows, key_columns(sw));
  if (!v) return 0;
  std::set<std::string> keys;
  for (const auto& row : *v) {
    std::string key;
    // Trailing blanks are cut, so "A1" and "A1  " are one key. The "|" after each value keeps
    // neighbours apart: "A", "1B" and "A1", "B" would otherwise read the same.
    for (const auto& x : row)
      key += (x.is_text() ? std::string(rt::trim_right_blanks(x.text())) : x.number().to_string()) +
             "|";
    keys.insert(key);
  }
  return keys.size();
}

rt::Result<long long> add_stock_rows(Connection& c, const RoutineSwitches& sw,
                                     const ResultSet& rows) {
  const auto k = key_columns(sw);
  auto values = pick(rows, k);
  if (!values) return values.error();
  if (values->empty()) return 0;
  if (auto up = upload(c, names(k), "stoc", k, *values); !up) return up.error();
  auto blanks = blanks_of(c, "stoc");
  if (!blanks) return blanks.error();
  std::string cols = names(k), vals = listed(k, "u");
  // Without batches lot is not in the key, so it is set here to the empty batch that the stock row
  // of such a key carries.
  if (!sw.islot) {
    cols += ", `lot`";
    vals += ", ''";
  }
  for (const auto& [name, blank] : *blanks) {
    // Key columns and lot are skipped because they already have a value above, or lot already has
    // its empty one; an insert that names a column twice is refused.
    if (name == "lot" || std::find(k.begin(), k.end(), name) != k.end()) continue;
    cols += ", `" + name + "`";
    vals += ", " + blank;
  }
  // "distinct" turns several lines with one key into one stock row, and "not exists" leaves out
  // keys that have got a row since the listing.
  auto r = exec(c, fmt::format("insert into `stoc` ({}) select distinct {} from `u_` u where not "
                               "exists (select 1 from `stoc` s where {})",
                               cols, vals, key_equal(k, "s", "u")));
  if (!r) return r.error();
  return r->affected_rows;
}

rt::Result<long long> delete_headers(Connection& c, const RoutineSwitches&, const ResultSet& rows) {
  const std::vector<std::string> k = {"fetr", "fldo", "nrdo"};
  auto values = pick(rows, k);
  if (!values) return values.error();
  if (values->empty()) return 0;
  if (auto up = upload(c, names(k), "fisdoc", k, *values); !up) return up.error();
  // The check's own condition is applied again in the delete, so a listed header that has received
  // a line meanwhile stays.
  auto cond = fdmtr_condition(c, "h");
  if (!cond) return cond.error();
  auto r = exec(c, fmt::format("delete h from `fisdoc` h join `u_` u on {} where {}",
                               key_equal(k, "h", "u"), *cond));
  if (!r) return r.error();
  return r->affected_rows;
}

size_t orphan_lines_of(const ResultSet& rows, std::string_view table,
                       const std::vector<bool>& marked) {
  size_t n = 0;
  for (size_t r = 0; r < rows.rows.size(); ++r) {
    // Rows past the end of `marked` count as not marked: with three TRAN rows and `marked` holding
    // a single true, the result is 2.
    if (r < marked.size() && marked[r]) continue;
    if (rt::ascii_iequal(file_of(rows, r), table)) ++n;
  }
  return n;
}

rt::Result<long long> delete_orphan_lines(Connection& c, const RoutineSwitches&,
                                          const ResultSet& rows, std::string_view table,
                                          const std::vector<bool>& marked) {
  const std::string t = rt::ascii_lower(table);
  // The check also lists lines of tran_tsi, but those are refused here. The name comes from the
  // caller and ends up in a statement, so only these fixed names pass.
  if (t != "tran" && t != "ctran" && t != "ftran")
    return rt::Error(rt::err::kFunctionArgument,
                     "Lines of " + std::string(table) + " are not deleted here");
  auto tables = server_tables(c);
  if (!tables) return tables.error();
  auto name = tables->find(t);
  if (name == tables->end()) return 0;
  const std::vector<std::string> k = {"fetr", "fldo", "nrdo", "no"};
  // Must choose the same rows as orphan_lines_of(), so that the number told beforehand matches
  // what is sent. Fewer lines may be deleted, as some can have got a header since.
  auto values = pick(rows, k, [&](size_t r) {
    return !(r < marked.size() && marked[r]) && rt::ascii_iequal(file_of(rows, r), table);
  });
  if (!values) return values.error();
  if (values->empty()) return 0;
  if (auto up = upload(c, names(k), name->second, k, *values); !up) return up.error();
  // The lines that got a header meanwhile are taken out of u_ first: the line's delete
  // trigger writes fisdoc, which the deleting statement itself may not read.
  if (auto r = exec(c, "delete u from `u_` u where not " + no_header("u")); !r) return r.error();
  auto r = exec(c, fmt::format("delete x from `{}` x join `u_` u on {}", name->second,
                               key_equal(k, "x", "u")));
  if (!r) return r.error();
  return r->affected_rows;
}

rt::Result<long long> add_placeholder_headers(Connection& c, const RoutineSwitches&,
                                              const ResultSet& rows) {
  const std::vector<std::string> k = {"fetr", "fldo", "nrdo"};
  auto values = pick(rows, k);
  if (!values) return values.error();
  if (values->empty()) return 0;
  // Headers carry only the first two letters of the kind, so the cut has to come before the
  // upload. Lines 'tso' and 'tsk' with the same fldo and nrdo then become one 'ts' header through
  // the "distinct" below.
  for (auto& row : *values)
    row[0] = rt::Value::character(std::string(rt::trim_blanks(row[0].text())).substr(0, 2));
  if (auto up = upload(c, names(k), "fisdoc", k, *values); !up) return up.error();
  auto blanks = blanks_of(c, "fisdoc");
  if (!blanks) return blanks.error();
  std::string cols = "`fetr`, `fldo`, `nrdo`, `nota`",
              vals = "u.`fetr`, u.`fldo`, u.`nrdo`, '!!trmfd'";
  for (const auto& [name, blank] : *blanks) {
    // These columns already have their values above, and naming one again would make the insert
    // fail.
    if (name == "fetr" || name == "fldo" || name == "nrdo" || name == "nota") continue;
    cols += ", `" + name + "`";
    vals += ", " + blank;
  }
  auto r = exec(c, fmt::format("insert into `fisdoc` ({}) select distinct {} from `u_` u where not "
                               "exists (select 1 from `fisdoc` h where {})",
                               cols, vals, key_equal(k, "h", "u")));
  if (!r) return r.error();
  return r->affected_rows;
}

rt::Result<long long> repair_transfers(Connection& c, const RoutineSwitches& sw,
                                       const ResultSet& rows) {
  if (auto s = check_names(sw); !s) return s.error();
  const std::vector<std::string> k = {"fetr", "fldo", "nrdo", "no"};
  auto values = pick(rows, k);
  if (!values) return values.error();
  if (values->empty()) return 0;
  // Adds the listing's FILE to each key, since one upload serves both kinds of fault: the first
  // two statements take the 'TRAN' rows and the last one the 'TRAN_TSI' rows.
  for (size_t r = 0; r < values->size(); ++r)
    (*values)[r].push_back(rt::Value::character(file_of(rows, r)));
  std::vector<std::string> cols = k;
  cols.push_back("src");
  // The width 8 is just enough for "TRAN_TSI", the longest value put into src.
  if (auto up = upload(c, names(k) + ", cast('' as char(8)) as `src`", "tran", cols, *values); !up)
    return up.error();
  const std::string header =
      "left join `fisdoc` h on h.`fetr` = left(x.`fetr`, 2) and h.`fldo` = x.`fldo` and "
      "h.`nrdo` = x.`nrdo`";
  long long changed = 0;
  // Halves that differ from their listed line go, and every listed line without a half gets
  // its half again.
  auto gone =
      exec(c, fmt::format("delete y from `tran_tsi` y join `tran` x on {} join `u_` u on "
                          "{} {} where u.`src` = 'TRAN' and ft_tip_tso(x.`fetr`) = 1 and "
                          "({})",
                          half_of("y", "x"), key_equal(k, "x", "u"), header, tsok_differs(sw)));
  if (!gone) return gone.error();
  // A differing half is deleted here and inserted again below, so it adds 2 to the result, while a
  // missing half adds 1.
  changed += gone->affected_rows;
  std::string vals;
  // Builds the half column by column from the issuing line: the kind is translated, and the place
  // comes from the header's td and dest. All other columns are copied, so a new column of tran is
  // carried over without a change here.
  for (const auto& col : sw.tran_columns) {
    if (!vals.empty()) vals += ", ";
    if (col == "fetr")
      vals += "ft_tsi(x.`fetr`)";
    else if (col == "tl")
      vals += "coalesce(h.`td`, '')";
    else if (col == "lp")
      vals += "coalesce(h.`dest`, 0)";
    else
      vals += "x.`" + col + "`";
  }
  // Must run after the delete: "not exists" then holds for the halves just removed as well as for
  // those that were missing from the start. A half that agrees with its line is left alone.
  auto made =
      exec(c, fmt::format("insert into `tran_tsi` ({}) select {} from `tran` x join `u_` u on "
                          "{} {} where u.`src` = 'TRAN' and ft_tip_tso(x.`fetr`) = 1 and "
                          "not exists (select 1 from `tran_tsi` y where {})",
                          names(sw.tran_columns), vals, key_equal(k, "x", "u"), header,
                          half_of("y", "x")));
  if (!made) return made.error();
  changed += made->affected_rows;
  // Here the uploaded keys are those of the halves themselves, so u_ is joined to tran_tsi
  // directly. A half whose issuing line has turned up meanwhile is kept.
  auto orphans = exec(c, fmt::format("delete y from `tran_tsi` y join `u_` u on {} where u.`src` = "
                                     "'TRAN_TSI' and not exists (select 1 from `tran` x where {})",
                                     key_equal(k, "y", "u"), issuing_of("x", "y")));
  if (!orphans) return orphans.error();
  return changed + orphans->affected_rows;
}

// Works on the listing in memory and writes nothing to the server. If dif, stoc1 or stoc is
// missing, the rows stay as they are.
void calc1(ResultSet& rows) {
  auto at = [&](const char* n) { return column_of(rows, n); };
  const auto dif = at("dif"), stoc1 = at("stoc1"), stoc = at("stoc");
  if (!dif || !stoc1 || !stoc) return;
  for (auto& row : rows.rows) {
    auto v = [&](const char* n) {
      auto i = at(n);
      // A missing column or a null counts as 0, so one gap does not spoil the sum.
      return i && !row[*i].is_null() ? row[*i].number() : rt::Decimal(0);
    };
    // Recalculated less stored quantity: with kstoc 10, rec 5, vanz 3, stoc 11 and the rest 0, dif
    // is 1 and stoc1 is 12. The signs have to agree with recalculated().
    const rt::Decimal d = v("kstoc") + v("rec") + v("rec_int") - v("vanz") - v("pred") +
                          v("tsfer_in") - v("tsfer_out") - v("consum") - v("stoc");
    row[*dif] = rt::Value::numeric(d);
    row[*stoc1] = rt::Value::numeric(v("stoc") + d);
  }
}

rt::Result<long long> repara(Connection& c, const RoutineSwitches& sw, ResultSet& rows) {
  // Fills dif and stoc1 in the caller's listing first, so they are set even when a later step
  // fails.
  calc1(rows);
  const auto k = key_columns(sw);
  auto values = pick(rows, k);
  if (!values) return values.error();
  if (values->empty()) return 0;
  if (auto up = upload(c, names(k), "stoc", k, *values); !up) return up.error();
  // The same expression gives the new quantity and the condition, and the server evaluates it when
  // the update runs. Movements booked since the listing are therefore counted, and a row that
  // already agrees is not touched.
  const std::string again = recalculated(sw, "s");
  auto r = exec(
      c, fmt::format("update `stoc` s join `u_` u on {} set s.`stoc` = {} where {} <> s.`stoc`",
                     key_equal(k, "s", "u"), again, again));
  if (!r) return r.error();
  return r->affected_rows;
}

}  // namespace sql
