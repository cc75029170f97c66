/*
 * Fills a lookup's cursor from one server statement and reads rows back out of it. page6_cursor
 * picks the statement by the lookup's kind, converts each result cell to the type of its cursor
 * field and inserts the rows. page6_cursor_row and page6_kbri_row then work on that cursor alone,
 * without the server, so it has to be filled first. They share the cursor's name, made by
 * cursor_of, and its record position: page6_kbri_row moves it and page6_cursor_row reads where it
 * stands.
 */
#include "flows/page6_rows.h"

#include <fmt/format.h>

#include "data/sql/connection/server_query.h"
#include "flows/bound_params.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"
#include "transactions/lookups/flow_lookups.h"

namespace flows {
namespace {

// Result columns reach these fields by name, so a field renamed here needs the same alias in the
// statement below.
constexpr const char* kOrderFields =
    "data D, nrdo N(7), cn N(4), cd N(4), level N(1) NULL, ook L, onrdo C(40), fetr C(2), "
    "fldo C(2), surs N(5)";
constexpr const char* kReceiptFields =
    "data D, nrdo N(7), furnizor C(40), docuser C(10), ftva N(10,2), trpoz N(3), mgpoz N(3), "
    "maguser C(100), level N(1) NULL, estop C(19), listat L, vali L, surs N(5), fetr C(2), "
    "fldo C(2)";

// Lower-casing makes FRMGKDF6NR2 and frmgkdf6nr2 share the cursor _frmgkdf6nr2.
std::string cursor_of(std::string_view lookup) { return "_" + rt::ascii_lower(lookup); }

// A cell as the cursor's field of type `type` takes it.
rt::Value cell(const rt::Value& v, char type) {
  switch (type) {
    case 'D':
      if (v.type() == rt::Type::Date) return v;
      if (v.type() == rt::Type::DateTime) return rt::Value::date(v.datetime().date());
      return rt::Value::date(rt::Date());
    case 'L':
      if (v.type() == rt::Type::Logical) return v;
      if (v.is_number()) return rt::Value::logical(!v.number().is_zero());
      if (v.type() == rt::Type::Integer) return rt::Value::logical(v.as_int() != 0);
      return rt::Value::logical(false);
    case 'N':
      // Null is caught before the text branch, which could end in 0 and make a missing value look
      // like a real one.
      if (v.is_null()) return v;
      if (v.is_number()) return v;
      if (v.type() == rt::Type::Integer) return rt::Value::numeric(v.as_int());
      // A number that arrives as text is parsed, so "12.50 " becomes 12.50; text that is no number
      // becomes 0.
      if (auto d = rt::Decimal::parse(lib::trimmed(sql::cell_text(v))))
        return rt::Value::numeric(*d);
      return rt::Value::numeric(0);
    default:
      return rt::Value::character(sql::cell_text(v));
  }
}

}  // namespace

rt::Status page6_cursor(rt::Session& session, rt::odbc::Connection& connection,
                        std::string_view lookup, int64_t surs, bool extended) {
  const trans::Page6Lookup* l = trans::page6_lookup(lookup);
  if (l == nullptr)
    return rt::Error(rt::err::kFieldNotFound, "Lista necunoscuta: " + std::string(lookup));
  BoundParams p;
  const std::string ft = p.text(l->fetr), fd = p.text(l->fldo);
  const bool orders = l->fetr == "fc";
  std::string sql;
  if (orders) {
    // The left join gives one row per taking receipt line and one for each free line. An order of
    // four lines, one of them taken twice, gives five rows: cn counts 4 distinct lines,
    // count(x.`No`) is 2, cd is 5 - 2 = 3, and level is 1. Hence cn needs the distinct, while cd
    // must not have it.
    sql = fmt::format(
        "select h.data, h.nrdo, count(distinct t.`No`) as cn, count(*) - count(x.`No`) as cd, "
        "case when count(x.`No`) = 0 then 0 when count(*) - count(x.`No`) > 0 then 1 else 4 "
        "end as level, count(*) - count(x.`No`) = 0 as ook, "
        "group_concat(distinct x.nrdo order by x.nrdo separator ',') as onrdo, "
        "min(h.fetr) as fetr, min(h.fldo) as fldo, min(h.surs) as surs "
        "from fisdoc h join ftran t on t.fetr = h.fetr and t.fldo = h.fldo and t.nrdo = h.nrdo "
        "left join tran_rx x on x.trno = t.`No` "
        "where h.fetr = {0} and binary h.fetr = binary {0} and h.fldo = {1} and "
        "binary h.fldo = binary {1} and h.surs = {2} "
        "group by h.nrdo, h.data {3} order by h.nrdo",
        ft, fd, p.number(surs), extended ? "" : "having level < 4");
  } else {
    // Lines, checks and storekeepers are counted in subqueries of their own, since joining them
    // would multiply the rows and inflate the sums. The filter on level is a HAVING because WHERE
    // cannot see a select alias. The plain comparisons follow the column's collation; the binary
    // ones beside them make the match exact.
    sql = fmt::format(
        "select h.data, h.nrdo, (select f.denu from fur f where f.codi = h.surs limit 1) as "
        "furnizor, h.docuser, (select round(sum(x.pret * x.cant), 2) from tran_rx x where "
        "x.fetr = h.fetr and x.fldo = h.fldo and x.nrdo = h.nrdo) as ftva, (select count(*) "
        "from tran_rx x where x.fetr = h.fetr and x.fldo = h.fldo and x.nrdo = h.nrdo) as "
        "trpoz, (select count(*) from mg4tr mt where mt.nrdo = h.nrdo) as mgpoz, (select "
        "group_concat(distinct md.maguser separator ',') from mg4fd md where md.nrdo = h.nrdo) "
        "as maguser, if(exists(select 1 from mg4fd md where md.nrdo = h.nrdo and md.faok), 4, "
        "1) as level, (select cast(max(md.estop) as char) from mg4fd md where md.nrdo = "
        "h.nrdo) as estop, h.listat, h.vali, h.surs, h.fetr, h.fldo "
        "from fisdoc h where h.fetr = {0} and binary h.fetr = binary {0} and h.fldo = {1} and "
        "binary h.fldo = binary {1} and exists(select 1 from mg4fd md where md.nrdo = h.nrdo "
        "and md.magok) {2} order by h.nrdo",
        ft, fd, extended ? "" : "having level < 4");
  }
  // The query runs before the old cursor is touched, so a failed query leaves the earlier rows in
  // place.
  auto result = sql::server_query(connection, sql, p.lookup());
  if (!result) return result.error();
  // Creating the cursor can change the selected area; this guard puts the caller's back on every
  // return below.
  rt::KeepSelected keep(session);
  const std::string alias = cursor_of(lookup);
  if (session.used(alias)) (void)session.close(alias);
  auto c = session.create_cursor(alias, orders ? kOrderFields : kReceiptFields);
  if (!c) return c.error();
  rt::WorkArea& w = **c;
  const std::vector<rt::FieldInfo> fields = w.afields();
  for (const auto& r : result->rows) {
    rt::NameValues values;
    for (size_t i = 0; i < result->columns.size() && i < r.size(); ++i) {
      const std::string name = rt::ascii_lower(result->columns[i].name);
      const auto at = w.field_index(name);
      // A result column without a field of that name is skipped.
      if (!at) continue;
      values.push_back({name, cell(r[i], fields[*at].type)});
    }
    if (rt::Status st = session.insert_into(alias, values); !st.is_ok()) return st;
  }
  (void)w.go_top();
  return rt::Status::ok();
}

rt::Result<std::optional<Page6Row>> page6_cursor_row(rt::Session& session,
                                                     std::string_view lookup) {
  auto w = session.find(cursor_of(lookup));
  if (!w) return w.error();
  rt::WorkArea& a = **w;
  // An empty cursor or one standing past either end is a normal answer, nullopt; an error is kept
  // for a cursor that cannot be found.
  if (a.eof() || a.bof() || a.reccount() == 0) return std::optional<Page6Row>();
  Page6Row row;
  auto text = [&](const char* f) {
    auto v = a.value(f);
    return v && v->type() == rt::Type::Character ? lib::trimmed(v->text()) : std::string();
  };
  // Gives nullopt for a missing field, a null, a value that is no number or one that does not
  // convert to int64.
  auto number = [&](const char* f) -> std::optional<int64_t> {
    auto v = a.value(f);
    long long n = 0;
    if (!v || v->is_null() || !v->is_number() || !v->number().try_int64(n)) return std::nullopt;
    return n;
  };
  row.fetr = text("fetr");
  row.fldo = text("fldo");
  row.nrdo = number("nrdo").value_or(0);
  row.surs = number("surs").value_or(0);
  // level stays unset when the cursor holds none, so callers can tell that from level 0.
  if (auto l = number("level")) row.level = static_cast<int>(*l);
  if (auto d = a.value("data"); d && d->type() == rt::Type::Date) row.data = d->date();
  return std::optional<Page6Row>(std::move(row));
}

std::optional<int32_t> page6_kbri_row(rt::Session& session, std::string_view lookup, int64_t nrdo,
                                      int target) {
  auto w = session.find(cursor_of(lookup));
  if (!w) return std::nullopt;
  rt::WorkArea& a = **w;
  // The lookups are told apart by their last character: the one ending in 3 lists receipts, which
  // are found by number only.
  const bool orders = lookup.size() && lookup.back() != '3';
  const auto count = static_cast<int32_t>(a.reccount());
  // page6_cursor_row reads the current record, so the search moves the cursor itself. On a match
  // it stays on the row returned, ready for the caller to read; without one it stays where the
  // search ended.
  for (int32_t r = 1; r <= count; ++r) {
    if (!a.go(r).is_ok()) continue;
    auto row = page6_cursor_row(session, lookup);
    if (!row || !*row) continue;
    if (nrdo != 0 && (*row)->nrdo == nrdo) return r;
    // With target 3, an order of level 0 or 1 matches and one of level 4 does not; a row without a
    // level is passed over.
    if (nrdo == 0 && orders && (*row)->level && *(*row)->level < target) return r;
  }
  return std::nullopt;
}

}  // namespace flows
