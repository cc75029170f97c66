/*
 * Produces the SQL bodies of the server's functions, procedures and triggers as strings; nothing
 * is executed here. routine_switches first turns a profile into settings and column lists, then
 * pcode picks a body by name and pastes it together from the helpers' fragments. The trigger
 * bodies mainly keep the stock in stoc, the headers in fisdoc and the receiving halves in tran_tsi
 * in step with the document lines. Helper arguments such as row, kind and qty are SQL expressions,
 * for instance new or left(new.fetr, 2), not values. Bodies call other routines built here, such
 * as fttip and ft_tsi, which must exist on the server when a trigger fires.
 */
#include "data/sql/routines/routine_bodies.h"

#include <fmt/format.h>

#include <map>

#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/tables_documents.h"
#include "data/sql/statement_text/names.h"
#include "runtime/value/ascii.h"

namespace sql {
namespace {

bool variant_ia(const RoutineSwitches& sw) { return rt::ascii_iequal(sw.pvar, "ia"); }

// The columns of the stock key, in the order of the stock table's key.
std::vector<std::string> key_columns(const RoutineSwitches& sw) {
  // With variant ia and batches on, the key is artnr, tl, lp, prun, prvp, lot. stock_add and
  // calstocx_body spell these columns out themselves, so a new key column has to be added there
  // too.
  std::vector<std::string> k = {"artnr", "tl", "lp", "prun"};
  if (variant_ia(sw)) k.push_back("prvp");
  if (sw.islot) k.push_back("lot");
  return k;
}

// Joins two aliases on the stock key. Without islot the batch is not compared, which matches the
// empty lot that stock_add then stores.
std::string key_equal(const RoutineSwitches& sw, std::string_view a, std::string_view b) {
  std::string out;
  for (const auto& c : key_columns(sw)) {
    if (!out.empty()) out += " and ";
    out += fmt::format("{0}.`{2}` = {1}.`{2}`", a, b, c);
  }
  return out;
}

// Adds `qty` to the stock of `row`'s key; a missing stock row is made with `qty`. The stock
// table's primary key is the stock key (with an empty batch when batches are off), so the
// server decides between insert and update atomically.
std::string stock_add(const RoutineSwitches& sw, std::string_view row, std::string_view qty) {
  std::string cols = "`artnr`, `tl`, `lp`, `prun`";
  std::string vals = fmt::format("{0}.`artnr`, {0}.`tl`, {0}.`lp`, {0}.`prun`", row);
  if (variant_ia(sw)) {
    cols += ", `prvp`";
    vals += fmt::format(", {}.`prvp`", row);
  }
  cols += ", `lot`";
  vals += sw.islot ? fmt::format(", {}.`lot`", row) : std::string(", ''");
  // values(stoc) is the quantity that the insert would have stored, so qty is added with its sign:
  // stock 10 and qty -3 leave 7, and a missing row is created with -3. dtre is set on creation
  // alone; a later change of quantity keeps the old date.
  return fmt::format(
      "insert into `stoc` ({}, `stoc`, `dtre`) values ({}, {}, curdate()) "
      "on duplicate key update `stoc` = `stoc` + values(`stoc`);",
      cols, vals, qty);
}

// The line kinds that belong to a header of kind `h`: the kind itself and the three-letter
// issuing halves that the bulk transfer leaves in the line table.
std::string kinds_of_header(std::string_view h) {
  // h is an SQL expression that the server evaluates. For a header of kind ts the list is ts, tso
  // and tsk.
  return fmt::format("({0}, concat({0}, 'o'), concat({0}, 'k'))", h);
}

// Matches a header alias to a line. Headers carry two-letter kinds, so a line of kind tso finds
// its header under ts.
std::string doc_of(std::string_view alias, std::string_view row) {
  return fmt::format(
      "{0}.`fetr` = left({1}.`fetr`, 2) and {0}.`fldo` = {1}.`fldo` and "
      "{0}.`nrdo` = {1}.`nrdo`",
      alias, row);
}

std::string stamp(const RoutineSwitches& sw, std::string_view where) {
  // The result is empty when modification dates are off. A caller that puts it alone into an else
  // branch has to go through else_part.
  if (!sw.datacreat) return {};
  return fmt::format("update `fisdoc` set `datamodif` = curdate() where {};", where);
}

// An else branch, none for an empty one (the server refuses an empty branch).
std::string else_part(const std::string& statements) {
  return statements.empty() ? std::string() : " else " + statements;
}

// A header for the document of `row` (kind cut to two letters), stamped when it exists.
std::string header_upsert(const RoutineSwitches& sw, std::string_view row, std::string_view kind) {
  std::string cols = "`fetr`, `fldo`, `nrdo`";
  std::string vals = fmt::format("{0}, {1}.`fldo`, {1}.`nrdo`", kind, row);
  if (sw.datacreat) {
    cols += ", `datacreat`";
    vals += ", curdate()";
  }
  // The blanks fill header columns that have neither a default nor null allowed; a strict server
  // would refuse an insert that leaves them out.
  for (const auto& [col, blank] : sw.header_blanks) {
    // These columns are already in the list, and the server refuses an insert that names a column
    // twice.
    if (col == "fetr" || col == "fldo" || col == "nrdo" || (sw.datacreat && col == "datacreat")) {
      continue;
    }
    cols += ", `" + col + "`";
    vals += ", " + blank;
  }
  // On an existing header, fetr = fetr changes nothing; it is there because the clause needs an
  // assignment. The update branch depends on a unique key over the document's columns in fisdoc.
  return fmt::format("insert into `fisdoc` ({}) values ({}) on duplicate key update {};", cols,
                     vals, sw.datacreat ? "`datamodif` = curdate()" : "`fetr` = `fetr`");
}

// Removes the header of `row`'s document when no line of `table` is left in it, else
// stamps it.
std::string header_release(const RoutineSwitches& sw, std::string_view table, std::string_view row,
                           bool two_letter_kinds, std::string_view extra_on_delete = {}) {
  // With two_letter_kinds the line kinds may have three letters, so the header is found by the
  // first two and the lines are counted over the whole family: removing a tso line keeps the ts
  // header while a tsk line is left. Otherwise line and header share the same kind.
  const std::string hk =
      two_letter_kinds ? fmt::format("left({}.`fetr`, 2)", row) : fmt::format("{}.`fetr`", row);
  const std::string lines =
      two_letter_kinds
          ? fmt::format("l.`fetr` in {} and l.`fldo` = {}.`fldo` and l.`nrdo` = {}.`nrdo`",
                        kinds_of_header(hk), row, row)
          : fmt::format(
                "l.`fetr` = {0}.`fetr` and l.`fldo` = {0}.`fldo` and "
                "l.`nrdo` = {0}.`nrdo`",
                row);
  const std::string header = fmt::format(
      "`fisdoc`.`fetr` = {} and `fisdoc`.`fldo` = {}.`fldo` and `fisdoc`.`nrdo` = {}.`nrdo`", hk,
      row, row);
  // The header is stamped (and so locked) before the lines are counted: a session that
  // removes another line of the same document at once waits here and then counts what the
  // first one left.
  const std::string lock =
      sw.datacreat ? stamp(sw, header)
                   : fmt::format("update `fisdoc` set `fetr` = `fetr` where {};", header);
  // The line must already be gone or moved when this runs, or it would count itself and the header
  // would stay; the text therefore suits a trigger that fires after the change. extra_on_delete
  // runs just when the header goes and has to bring its own semicolon.
  return fmt::format(
      "{} if not exists (select 1 from `{}` l where {}) then delete from `fisdoc` where {}; {} "
      "end if;",
      lock, table, lines, header, extra_on_delete);
}

// Names are put between backticks without escaping; those in tran_columns have passed
// is_plain_name in routine_switches.
std::string columns_list(const std::vector<std::string>& cols) {
  std::string out;
  for (const auto& c : cols) {
    if (!out.empty()) out += ", ";
    out += "`" + c + "`";
  }
  return out;
}

// The values of the mirror row of a sending line `row`, in the order of the catalogue's
// columns of the line: its own values, with the receiving kind and the destination given.
std::string mirror_values(const RoutineSwitches& sw, std::string_view row, std::string_view td,
                          std::string_view dest) {
  std::string vals;
  // The insert matches values to columns by position, so this loop has to follow the same
  // tran_columns order as columns_list. The comparisons below rely on the names being in lower
  // case, as routine_switches stores them.
  for (const auto& c : sw.tran_columns) {
    if (!vals.empty()) vals += ", ";
    if (c == "fetr") {
      vals += fmt::format("ft_tsi({}.`fetr`)", row);
    } else if (c == "tl") {
      vals += td;
    } else if (c == "lp") {
      vals += dest;
    } else {
      vals += fmt::format("{}.`{}`", row, c);
    }
  }
  return vals;
}

// The mirror row of a sending line `row`, at the header's destination.
std::string mirror_insert(const RoutineSwitches& sw, std::string_view row) {
  const std::string vals = mirror_values(sw, row, "mtd", "mdest");
  // The calling body must declare mtd and mdest. A select into that finds no header leaves both
  // variables as they were, so the insert then uses their defaults or what mirror_destination read
  // before. limit 1 is needed because more than one row would be an error.
  return fmt::format(
      "select `td`, `dest` into mtd, mdest from `fisdoc` h where {} limit 1; "
      "insert into `tran_tsi` ({}) values ({});",
      doc_of("h", row), columns_list(sw.tran_columns), vals);
}

std::string mirror_of(std::string_view row) {
  return fmt::format(
      "`fetr` = ft_tsi({0}.`fetr`) and `fldo` = {0}.`fldo` and `nrdo` = {0}.`nrdo` and "
      "`no` = {0}.`no`",
      row);
}

std::string mirror_delete(std::string_view row) {
  return fmt::format("delete from `tran_tsi` where {};", mirror_of(row));
}

// The destination of the mirror of `row`, for a new half whose header is gone: the goods
// stay where they were received.
std::string mirror_destination(std::string_view row) {
  // Has to run before mirror_delete, which removes the row that is read here.
  return fmt::format("select `tl`, `lp` into mtd, mdest from `tran_tsi` where {} limit 1;",
                     mirror_of(row));
}

// Receipt dates of the stock rows of a document's lines.
std::string receipt_dates(const RoutineSwitches& sw, std::string_view fetr, std::string_view fldo,
                          std::string_view nrdo, std::string_view date) {
  // Sets the date on the stock rows that share a key with some line of the document. fetr is
  // compared whole, so lines of a longer kind are not picked up.
  return fmt::format(
      "update `stoc` st set st.`dtre` = {} where exists (select 1 from `tran` l where "
      "l.`fetr` = {} and l.`fldo` = {} and l.`nrdo` = {} and {});",
      date, fetr, fldo, nrdo, key_equal(sw, "st", "l"));
}

// The map goes from the returned SQL value to a quoted list of kinds. Branches come out in the
// map's sorted order, which has no effect while a kind stands in one list only. ft is the
// routine's parameter name.
std::string kind_case(const std::map<std::string, std::string>& values, std::string_view other) {
  std::string out = "return case";
  for (const auto& [value, kinds] : values) {
    out += fmt::format(" when ft in ({}) then {}", kinds, value);
  }
  return out + fmt::format(" else {} end;", other);
}

std::string enrdo_body() {
  const char* count = "select count(*) into n from `fisdoc` where ";
  // Doubled use of the text: {0} is filled in later by the lambda, once with the given mfldo and
  // once with the swapped spelling. fmt::runtime is needed there because the format string is not
  // a compile-time constant.
  const std::string k = std::string(count) + "`fetr` = mfetr and `fldo` = {0} and `nrdo` = mnrdo;";
  const std::string k_ = std::string(count) + "`ft` = mfetr and `fd` = {0} and `nd` = mnrdo;";
  const std::string kpl =
      std::string(count) + "`fetr` = mfetr and `flpl` = mfldo and `nrpl` = mnrdo;";
  const std::string kpl_ =
      std::string(count) + "`ft` = mfetr and `flpl` = mfldo and `nrpl` = mnrdo;";
  auto on = [](const std::string& t, std::string_view form) {
    return fmt::format(fmt::runtime(t), form);
  };
  // The searches run from the strictest match outwards and stop at the first that counts
  // something, with r naming the one that hit: k for the document's own number, kpl for flpl and
  // nrpl, a trailing underscore for the copies in ft, fd and nd, and a capital K for the other
  // spelling of FA. Every count overwrites n, so a complete miss returns an empty r and n = 0.
  // Each nested else needs its own end if.
  return "declare r varchar(4) default ''; declare n int default 0; "
         "declare other char(2) default ''; "
         "if mfetr in ('va', 'vr') and binary mfldo = 'BO' then " +
         on(k, "mfldo") + " if n > 0 then set r = 'k'; else " + kpl +
         " if n > 0 then set r = 'kpl'; else " + on(k_, "mfldo") +
         " if n > 0 then set r = 'k_'; else " + kpl_ +
         " if n > 0 then set r = 'kpl_'; end if; end if; end if; end if; "
         "elseif mfetr in ('va', 'vr') and binary mfldo in ('FA', 'fa') then " +
         on(k, "mfldo") + " if n > 0 then set r = 'k'; else " + on(k_, "mfldo") +
         " if n > 0 then set r = 'k_'; else "
         "set other = if(binary mfldo = 'FA', 'fa', 'FA'); " +
         on(k, "other") + " if n > 0 then set r = 'K'; else " + on(k_, "other") +
         " if n > 0 then set r = 'K_'; end if; end if; end if; end if; "
         "else " +
         on(k, "mfldo") + " if n > 0 then set r = 'k'; end if; end if; select r, n;";
}

std::string calstocx_body(const RoutineSwitches& sw) {
  const auto cols = key_columns(sw);
  std::string group;
  for (const auto& c : cols) {
    if (!group.empty()) group += ", ";
    group += "x.`" + c + "`";
  }
  std::string kept = "st.`artnr`, st.`tl`, st.`lp`, st.`prun`";
  if (variant_ia(sw)) kept += ", st.`prvp`";
  kept += ", st.`lot`, st.`dtre`, st.`ultf`, st.`dflag`";
  // Sums the signed movements dated after mdatx. Movements on mdatx itself are not included, so
  // the result is the stock at the end of that day. Lines without a header have no date and drop
  // out through the inner join.
  const std::string moved = fmt::format(
      "(select {0}, sum(fttip(x.`fetr`) * x.`cant`) q from `tran` x join `fisdoc` h on "
      "h.`fetr` = left(x.`fetr`, 2) and h.`fldo` = x.`fldo` and h.`nrdo` = x.`nrdo` "
      "where h.`data` > mdatx group by {0})",
      group);
  const std::string received = fmt::format(
      "(select {0}, sum(x.`cant`) q from `tran_tsi` x join `fisdoc` h on "
      "h.`fetr` = left(x.`fetr`, 2) and h.`fldo` = x.`fldo` and h.`nrdo` = x.`nrdo` "
      "where h.`data` > mdatx group by {0})",
      group);
  // Works back from today's stock. With 10 now, a sale of 3 and a received transfer of 2 after the
  // date, m.q is -3 and t.q is 2, giving 10 + 3 - 2 = 11. coalesce keeps a key without movements
  // from turning into null.
  const std::string at_date = "st.`stoc` - coalesce(m.q, 0) - coalesce(t.q, 0)";
  // The modes build on each other: 0 makes stocy, 1 indexes it, 2 adds the copy stocz, 3 indexes
  // the copy as well, because create table as select carries no index over. The stock expression
  // is repeated in the where clause since a select alias can't be used there.
  return fmt::format(
      "drop temporary table if exists `stocy`; "
      "create temporary table `stocy` as select {0}, {1} as `stoc` from `stoc` st "
      "left join {2} m on {3} left join {4} t on {5} where {1} <> 0; "
      "if mode > 0 then alter table `stocy` add index `artnr` (`artnr`); end if; "
      "if mode > 1 then drop temporary table if exists `stocz`; "
      "create temporary table `stocz` as select * from `stocy`; end if; "
      "if mode > 2 then alter table `stocz` add index `artnr` (`artnr`); end if;",
      kept, at_date, moved, key_equal(sw, "m", "st"), received, key_equal(sw, "t", "st"));
}

std::string trkmpkt_body(const RoutineSwitches& sw) {
  const std::string vals = mirror_values(sw, "x", "coalesce(h.`td`, '')", "coalesce(h.`dest`, 0)");
  // Rebuilds the mirror from the sending lines. The delete fires delete triggers on tran_tsi row
  // by row, which truncate would not. The left join keeps a line whose header is missing, with an
  // empty td and a dest of 0 from the coalesce calls.
  return fmt::format(
      "delete from `tran_tsi`; insert into `tran_tsi` ({}) select {} from `tran` x left join "
      "`fisdoc` h on {} where ft_tip_tso(x.`fetr`) = 1;",
      columns_list(sw.tran_columns), vals, doc_of("h", "x"));
}

}  // namespace

// Fails when tran or fisdoc is not in the data model, when their fields can't be built for the
// profile, or when a needed column name is not plain. No partly filled switches are returned.
rt::Result<RoutineSwitches> routine_switches(const Profile& profile, bool islot) {
  RoutineSwitches sw;
  sw.pvar = profile.variant;
  sw.islot = islot;
  sw.surubdb = profile.surubdb;
  sw.datacreat = profile.datacreat;
  const TableDef* tran = nullptr;
  for (const TableDef& t : document_tables()) {
    if (rt::ascii_iequal(t.name, "tran")) tran = &t;
  }
  if (tran == nullptr) return rt::Error(rt::err::kAliasNotFound, "tran: not in the data model");
  auto fields = table_fields(*tran, profile);
  if (!fields) return fields.error();
  for (const auto& f : fields->fields()) {
    auto name = rt::ascii_lower(f.name);
    // The name is pasted into SQL text between backticks, so one that is not plain stops the whole
    // call.
    if (!is_plain_name(name)) {
      return rt::Error(rt::err::kSyntax, "tran: column name " + name + " is not a plain name");
    }
    sw.tran_columns.push_back(std::move(name));
  }
  const TableDef* fisdoc = nullptr;
  for (const TableDef& t : document_tables()) {
    if (rt::ascii_iequal(t.name, "fisdoc")) fisdoc = &t;
  }
  if (fisdoc == nullptr) {
    return rt::Error(rt::err::kAliasNotFound, "fisdoc: not in the data model");
  }
  auto header = table_fields(*fisdoc, profile);
  if (!header) return header.error();
  for (const auto& f : header->fields()) {
    // The server can fill these columns itself: null, a default, the next number, or for type L
    // the default b'0' that created tables give it.
    if (f.null || f.dvalue || f.autoinc || f.ftype == 'L') continue;
    auto name = rt::ascii_lower(f.name);
    if (!is_plain_name(name)) {
      return rt::Error(rt::err::kSyntax, "fisdoc: column name " + name + " is not a plain name");
    }
    // Numeric types fall through to 0. The zero dates below need an sql_mode that accepts them,
    // and a trigger runs under the mode stored when it was created.
    std::string blank = "0";
    if (f.ftype == 'C' || f.ftype == 'M' || f.ftype == 'V' || f.ftype == 'G' || f.ftype == 'W' ||
        f.ftype == 'Q') {
      blank = "''";
    } else if (f.ftype == 'D') {
      blank = "'0000-00-00'";
    } else if (f.ftype == 'T') {
      blank = "'0000-00-00 00:00:00'";
    }
    sw.header_blanks.emplace_back(std::move(name), std::move(blank));
  }
  return sw;
}

// Gives other code the stock key condition with st fixed as the alias of the stock table.
std::string stk_key(const RoutineSwitches& sw, std::string_view row) {
  return key_equal(sw, "st", row);
}

std::string pcode(std::string_view name, const RoutineSwitches& sw) {
  // Lookup ignores case. A body comes without its outer begin and end, starts with its
  // declarations because MySQL wants them first in a block, and uses parameter names such as ft, c
  // or mfetr, which the routine's header has to declare.
  const std::string f = rt::ascii_lower(name);
  if (f == "fttip") {
    // The sign of a line's effect on stock: a va line of 3 counts -3, a re line of 3 counts +3,
    // and a kind in neither list leaves the stock alone.
    return kind_case({{"1", "'re', 'ti', 'tsi', 'tri', 'tsb'"},
                      {"-1", "'va', 'to', 'co', 'tso', 'tsk', 'ts', 'tp'"}},
                     "0");
  }
  if (f == "fttip_in") return kind_case({{"1", "'re', 'ti', 'tsi', 'tri', 'tsb'"}}, "0");
  if (f == "ft_tip_tso") return kind_case({{"1", "'tso', 'tsk', 'ts', 'tro'"}}, "0");
  if (f == "ft_tip_tsi") return kind_case({{"1", "'tsi', 'tri', 'tsb'"}}, "0");
  if (f == "ft_tip_cc") return kind_case({{"1", "'cc', 'cf'"}}, "0");
  if (f == "ft_tip_fc") return kind_case({{"1", "'fc'"}}, "0");
  if (f == "ft_tsi") {
    // Turns a sending kind into its receiving one: tso to tsi, tsk to tsb, tro to tri, with ts
    // unchanged. ft_tso below is the inverse and has to be kept in line with it. Other kinds give
    // an empty string.
    return kind_case({{"'tsi'", "'tso'"}, {"'tsb'", "'tsk'"}, {"'ts'", "'ts'"}, {"'tri'", "'tro'"}},
                     "''");
  }
  if (f == "ft_tso") {
    return kind_case({{"'tso'", "'tsi'"}, {"'tro'", "'tri'"}, {"'tsk'", "'tsb'"}, {"'ts'", "'ts'"}},
                     "''");
  }
  // binary makes the comparison sensitive to case. A text without letters passes both this and
  // isup.
  if (f == "islo") return "return binary c = binary lower(c);";
  if (f == "isup") return "return binary c = binary upper(c);";
  if (f == "lpvalid") {
    return sw.surubdb ? "return l regexp '^[a,b][A-z][0-9]{3}';" : "return 1;";
  }
  if (f == "dflow_level") {
    return "return case when lower(ft) = 'cc' and fd = 'OF' then 1 "
           "when lower(ft) = 'cc' and fd = 'CD' then 2 "
           "when (lower(ft) = 'va' and fd = 'fa') or (lower(ft) = 'to' and fd = 'av') then 3 "
           "when (lower(ft) = 'va' and fd = 'FA') or (lower(ft) = 'to' and fd = 'AV') then 4 "
           "else 0 end;";
  }
  if (f == "enrdo") return enrdo_body();
  if (f == "addfsd2") {
    // Copies the document's own number into ft, fd and nd, where enrdo finds it under k_. The
    // binary comparison lets a change of case alone be written, while an identical copy causes no
    // update.
    return "if trim(ft1) <> '' and trim(fd1) <> '' and nd1 <> 0 then "
           "update `fisdoc` set `ft` = ft1, `fd` = fd1, `nd` = nd1 where `fetr` = ft1 and "
           "`fldo` = fd1 and `nrdo` = nd1 and not (binary `ft` = binary ft1 and "
           "binary `fd` = binary fd1 and `nd` = nd1); end if;";
  }
  if (f == "trkmpkt") return trkmpkt_body(sw);
  if (f == "chk_session") {
    // The insert changes nothing for a known session, provided that station, cont and ip form a
    // unique key. Reading the number back afterwards serves both a new and a known session.
    return "declare n int default 0; "
           "insert into `sessions` (`station`, `cont`, `ip`) values (mstation, mcont, mip) "
           "on duplicate key update `station` = `station`; "
           "select `no` into n from `sessions` where `station` = mstation and `cont` = mcont "
           "and `ip` = mip limit 1; return n;";
  }
  if (f == "anuldoc1") {
    // Lines are set to zero instead of deleted, so the document keeps its number and its header.
    // For tran the update trigger then restores the stock: a cancelled sale of 3 adds 3 for the
    // old line and 0 for the new one.
    return "if ft_tip_cc(mfetr) = 1 then update `ctran` set `cant` = 0 where `fetr` = mfetr "
           "and `fldo` = mfldo and `nrdo` = mnrdo; "
           "elseif ft_tip_fc(mfetr) = 1 then update `ftran` set `cant` = 0 where `fetr` = "
           "mfetr and `fldo` = mfldo and `nrdo` = mnrdo; "
           "else update `tran` set `cant` = 0 where `fetr` in " +
           kinds_of_header("mfetr") +
           " and `fldo` = mfldo and `nrdo` = mnrdo; end if; "
           "update `fisdoc` set `nota` = 'ANULAT', `codem` = 'ANL' where `fetr` = mfetr and "
           "`fldo` = mfldo and `nrdo` = mnrdo;";
  }
  if (f == "calstocx") return calstocx_body(sw);

  // Triggers.
  if (f == "tr_ins") {
    // A missing header is created; an existing one is stamped, and incoming goods take its date as
    // receipt date. The else branch holds the if statement even when the stamp is empty, so
    // else_part is not needed.
    return "if not exists (select 1 from `fisdoc` h where " + doc_of("h", "new") + ") then " +
           header_upsert(sw, "new", "left(new.`fetr`, 2)") + " else " +
           stamp(sw, doc_of("`fisdoc`", "new")) + " if fttip_in(new.`fetr`) = 1 then " +
           receipt_dates(
               sw, "new.`fetr`", "new.`fldo`", "new.`nrdo`",
               "(select h.`data` from `fisdoc` h where " + doc_of("h", "new") + " limit 1)") +
           " end if; end if;";
  }
  if (f == "trins") {
    // A tso line takes its quantity off the sending place here. The goods reach the destination
    // through the stock that triins adds for the mirror row.
    return "declare mtd char(2) default ''; declare mdest decimal(5,0) default 0; " +
           stock_add(sw, "new", "fttip(new.`fetr`) * new.`cant`") +
           " if ft_tip_tso(new.`fetr`) = 1 then " + mirror_insert(sw, "new") + " end if;";
  }
  // The old line is undone and the new one applied as two separate steps, which also covers a
  // changed article or place: a sale going from 3 to 5 adds 3 and takes 5. The document comparison
  // is binary, so FA and fa count as different documents. The else part stamps a header whose line
  // stayed in its document.
  if (f == "trupd") {
    // The header of a line moved to another document is made before the mirror reads its
    // destination; the mirror follows the line: the old half goes, the new half is made with
    // the destination of the line's header as it is now, or the old half's without a header.
    return "declare mtd char(2) default ''; declare mdest decimal(5,0) default 0; " +
           stock_add(sw, "old", "-(fttip(old.`fetr`) * old.`cant`)") + " " +
           stock_add(sw, "new", "fttip(new.`fetr`) * new.`cant`") +
           " if not (binary new.`fetr` = binary old.`fetr` and binary new.`fldo` = "
           "binary old.`fldo` and new.`nrdo` = old.`nrdo`) then " +
           header_upsert(sw, "new", "left(new.`fetr`, 2)") + " " +
           header_release(sw, "tran", "old", true) +
           else_part(stamp(sw, doc_of("`fisdoc`", "new"))) + " end if;" +
           " if ft_tip_tso(old.`fetr`) = 1 then " + mirror_destination("old") + " " +
           mirror_delete("old") + " end if; if ft_tip_tso(new.`fetr`) = 1 then " +
           mirror_insert(sw, "new") + " end if;";
  }
  if (f == "trdel") {
    // Undoing a line negates its effect: a deleted sale of 3 gives -(-1 * 3), so 3 goes back into
    // stock.
    return stock_add(sw, "old", "-(fttip(old.`fetr`) * old.`cant`)") + " " +
           header_release(sw, "tran", "old", true) + " if ft_tip_tso(old.`fetr`) = 1 then " +
           mirror_delete("old") + " end if;";
  }
  // A number other than 0 is kept, which mirror rows need because mirror_of finds them by the
  // sending line's number. For the first line of a document max is null and coalesce makes it 1.
  if (f == "tri_ins") {
    // A receiving half sent without its line number takes the next one of its document, as
    // MyISAM numbered it (InnoDB numbers no column within a key). A trigger may not lock rows
    // of its own table: two transactions numbering the same document at once meet on the
    // primary key, and the second is refused, never given the number twice.
    return "declare n int default 0; if new.`no` = 0 then "
           "select coalesce(max(x.`no`), 0) + 1 into n from `tran_tsi` x where "
           "x.`fetr` = new.`fetr` and x.`fldo` = new.`fldo` and x.`nrdo` = new.`nrdo`; "
           "set new.`no` = n; end if;";
  }
  // Receiving halves add their quantity as it stands, with no fttip sign.
  if (f == "triins") return stock_add(sw, "new", "new.`cant`");
  if (f == "triupd") {
    // When fdupd changes the destination of a mirror row, the first part takes the goods from the
    // old place and the second adds them to the new one.
    return stock_add(sw, "old", "-old.`cant`") + " " + stock_add(sw, "new", "new.`cant`");
  }
  if (f == "tridel") return stock_add(sw, "old", "-old.`cant`");
  if (f == "ctr_ins") {
    // Only kinds written in lower case get a header here; other lines pass without touching
    // fisdoc. The kind is used whole, not cut to two letters.
    return "if islo(new.`fetr`) then if not exists (select 1 from `fisdoc` h where "
           "h.`fetr` = new.`fetr` and h.`fldo` = new.`fldo` and h.`nrdo` = new.`nrdo`) then " +
           header_upsert(sw, "new", "new.`fetr`") +
           else_part(
               stamp(sw, "`fetr` = new.`fetr` and `fldo` = new.`fldo` and `nrdo` = new.`nrdo`")) +
           " end if; end if;";
  }
  if (f == "ctrupd") {
    // The old header is released just when the line has left its document. The stamp stands
    // outside the if, so it may be empty without harm to the syntax.
    return "if not (new.`fetr` = old.`fetr` and new.`fldo` = old.`fldo` and "
           "new.`nrdo` = old.`nrdo`) then " +
           header_release(sw, "ctran", "old", false) + " end if; " +
           stamp(sw, "`fetr` = new.`fetr` and `fldo` = new.`fldo` and `nrdo` = new.`nrdo`");
  }
  if (f == "ctrdel") return header_release(sw, "ctran", "old", false);
  if (f == "ftrdel") {
    // The fdfc rows of the document go together with its header, so they stay while a line is
    // left.
    return header_release(sw, "ftran", "old", false,
                          "delete from `fdfc` where `fetr` = old.`fetr` and `fldo` = "
                          "old.`fldo` and `nrdo` = old.`nrdo`;");
  }
  if (f == "xtdel") {
    // The costs are kept per import number: they go with the last line of that number.
    return header_release(sw, "tran_rx", "old", false,
                          "delete from `fisdrx` where `nrdo` = old.`nrdo` and not exists "
                          "(select 1 from `tran_rx` l where l.`nrdo` = old.`nrdo`);");
  }
  if (f == "fdupd") {
    // <=> also notices a change from or to null. A write that alters neither date nor destination,
    // such as a stamp, does nothing here. For a ts header the kinds become ts, tsi and tsb; for tr
    // the middle one gives tri and the others an empty string.
    return "if not (new.`data` <=> old.`data`) and fttip_in(new.`fetr`) = 1 then " +
           receipt_dates(sw, "new.`fetr`", "new.`fldo`", "new.`nrdo`", "new.`data`") +
           " end if; "
           "if not (new.`td` <=> old.`td` and new.`dest` <=> old.`dest`) then "
           "update `tran_tsi` set `tl` = new.`td`, `lp` = new.`dest` where `fetr` in "
           "(ft_tsi(new.`fetr`), ft_tsi(concat(new.`fetr`, 'o')), "
           "ft_tsi(concat(new.`fetr`, 'k'))) and `fldo` = new.`fldo` and "
           "`nrdo` = new.`nrdo`; end if;";
  }
  if (f == "st_ins") return "set new.`dtre` = curdate();";
  // Writing the same dealer again refreshes the name, cut to 25 characters, instead of failing on
  // the existing row.
  const std::string dealer =
      "insert into `lpk` (`tl`, `lp`, `lopa`) values ('c', new.`dcod`, left(new.`denu`, 25)) "
      "on duplicate key update `lopa` = values(`lopa`);";
  if (f == "cl_ins") return "if new.`deal` and new.`dcod` > 0 then " + dealer + " end if;";
  if (f == "clupd") {
    // The delete is reached when the new row no longer qualifies as a dealer but the old one did.
    // It uses old.dcod, because the new code may already be 0.
    return "if new.`deal` and new.`dcod` > 0 then " + dealer +
           " elseif old.`deal` and old.`dcod` > 0 then delete from `lpk` where `tl` = 'c' and "
           "`lp` = old.`dcod`; end if;";
  }
  if (f == "cldel") {
    return "if old.`deal` and old.`dcod` > 0 then delete from `lpk` where `tl` = 'c' and "
           "`lp` = old.`dcod`; end if;";
  }
  // An unknown name gives an empty string and no error, so the caller has to check for it.
  return {};
}

}  // namespace sql
