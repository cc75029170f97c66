/*
 * Finds the document headers that a lookup filter lets through and gives each the highest level
 * its chain reaches on the page. The local path scans the open header table, the server path asks
 * in one statement, and both fill the same PickRow, with level left unset for a header without a
 * link. write_flow_cursor stores such rows and flow_cursor_row turns the current record back into
 * one, so the field list, the insert and the reader must agree. Apart from this, server_notes
 * reads a header's two notes and apply_notes hands them to the caller by mode.
 */
#include "flows/flow_lookup_rows.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "data/sql/connection/server_query.h"
#include "flows/bound_params.h"
#include "flows/keep_place.h"
#include "flows/local_chain.h"
#include "lib/values/text_helpers.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/session/keep_selected.h"
#include "runtime/value/ascii.h"

namespace flows {
namespace {

// A header's field: kind and form trimmed, numbers whole, dates as they are.
struct HeaderRead {
  // Held by reference, so each read sees the area's current record, and the reader must not
  // outlive the area.
  rt::WorkArea& w;
  // A null reads as empty text, while a value of another type is an error that names table, record
  // and field.
  rt::Result<std::string> text(const char* f) {
    auto v = w.value(f);
    if (!v) return v.error();
    if (v->is_null()) return std::string();
    if (v->type() != rt::Type::Character)
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("{} record {}: {} is not a text", w.dbf(), w.recno(), f));
    return lib::trimmed(v->text());
  }
  // A null counts as 0, but a value that is no number, or that try_int64 refuses, is an error and
  // not a silent 0.
  rt::Result<int64_t> number(const char* f) {
    auto v = w.value(f);
    if (!v) return v.error();
    long long n = 0;
    if (v->is_null()) return int64_t{0};
    if (!v->is_number() || !v->number().try_int64(n))
      return rt::Error(rt::err::kDataTypeMismatch,
                       fmt::format("{} record {}: {} is not a number", w.dbf(), w.recno(), f));
    return static_cast<int64_t>(n);
  }
  // Unlike text and number, a value of another type gives a default date and no error.
  rt::Result<rt::Date> date(const char* f) {
    auto v = w.value(f);
    if (!v) return v.error();
    if (v->type() != rt::Type::Date) return rt::Date();
    return v->date();
  }
  // The row's document, partners and partner document.
  rt::Status row(PickRow& out) {
    // The first field that fails ends the read, so out may be partly filled and counts only when
    // the status is ok. Name and level are not read here; the callers add them.
    auto fetr = text("fetr"), fldo = text("fldo");
    if (!fetr) return fetr.error();
    if (!fldo) return fldo.error();
    out.fetr = *fetr;
    out.fldo = *fldo;
    for (auto [field, into] :
         {std::pair{"nrdo", &out.nrdo}, std::pair{"dest", &out.dest}, std::pair{"surs", &out.surs},
          std::pair{"acod", &out.acod}, std::pair{"nrdp", &out.nrdp}}) {
      auto n = number(field);
      if (!n) return n.error();
      *into = *n;
    }
    auto data = date("data"), dtdp = date("dtdp");
    if (!data) return data.error();
    if (!dtdp) return dtdp.error();
    out.data = *data;
    out.dtdp = *dtdp;
    return rt::Status::ok();
  }
};

// Whether a header's value meets a condition: texts exactly after trimming, numbers by value.
bool meets(const rt::Value& have, const rt::Value& want) {
  // The wanted value decides how to compare, and a header value of another type does not match. A
  // wanted value that is neither text nor number, such as a date, matches nothing.
  if (want.type() == rt::Type::Character)
    return have.type() == rt::Type::Character &&
           lib::trimmed(have.text()) == lib::trimmed(want.text());
  if (want.is_number()) return have.is_number() && have.number() == want.number();
  return false;
}

// The header field a condition names ("fd.ft" is the header's own ft).
std::string field_of(const std::string& f) { return f.rfind("fd.", 0) == 0 ? f.substr(3) : f; }

// The levels of the kinds and forms of pages 2 and 3, as the server's CASE reads them.
struct PageLevel {
  int page;
  const char *fetr, *fldo;
  int level;
};
// Case counts here: page 3 has fa in small letters with rp and FA in capitals with re, so the
// pairs must be compared exactly.
constexpr PageLevel kServerLevels[] = {
    {2, "fc", "OF", 1}, {2, "fc", "CD", 2}, {3, "rp", "fa", 1}, {3, "re", "FA", 2}};

// For page 2 the case has two branches, fc with OF giving 1 and fc with CD giving 2, and 0 for the
// rest. The text uses the alias x, so it fits only a query that names the chain's headers so. A
// page other than 1 needs an entry in kServerLevels, since a case without branches is not valid
// SQL.
std::string server_level(int page) {
  if (page == 1) return "dflow_level(x.fetr, x.fldo)";
  std::string out = "case";
  for (const PageLevel& l : kServerLevels)
    if (l.page == page)
      out += fmt::format(" when binary x.fetr = '{}' and binary x.fldo = '{}' then {}", l.fetr,
                         l.fldo, l.level);
  return out + " else 0 end";
}

}  // namespace

rt::Result<std::vector<PickRow>> local_flow_rows(rt::Session& session, int page,
                                                 const FlowFilter& filter,
                                                 const std::string& alias) {
  std::string prefix;  // the document tag's prefix: the kind, then the form when given
  for (const char* f : {"fetr", "fldo"}) {
    // Only a condition named plainly fetr or fldo helps to build the key; one written fd.fetr is
    // still tested on each record below.
    auto c = std::find_if(filter.conditions.begin(), filter.conditions.end(),
                          [&](const FlowCondition& x) { return x.field == f; });
    // The form comes second in the key, so without a kind it cannot narrow the scan and the prefix
    // stays empty.
    if (c == filter.conditions.end()) break;
    std::string v = lib::trimmed(c->value.text());
    // Each part takes exactly two characters, so that the form starts at the third: fc and OF give
    // fcOF.
    v.resize(2, ' ');
    prefix += v;
  }
  std::vector<PickRow> rows;
  // Runs parallel to rows: links[i] is the link of rows[i], so both must be filled together.
  std::vector<Link> links;
  {
    // The guards stand before the order, key and record change, and the block ends before the
    // chains are read from the same table. They are undone in reverse: first the table's place,
    // then the selected area.
    rt::KeepSelected keep(session);
    auto found = session.find(alias);
    if (!found) return found.error();
    rt::WorkArea& w = **found;
    KeepPlace place(w);
    if (auto st = w.set_order("ffn"); !st.is_ok()) return st.error();
    if (!prefix.empty()) {
      if (auto st = w.set_key(rt::Value::character(prefix)); !st.is_ok()) return st.error();
    }
    if (auto st = w.go_top(); !st.is_ok()) return st.error();
    HeaderRead r{w};
    for (; !w.eof(); (void)w.skip()) {
      if (w.deleted()) continue;
      bool ok = true;
      // Kind and form are tested here too, so the key is only a shortcut and does not replace the
      // test.
      for (const FlowCondition& c : filter.conditions) {
        auto v = w.value(field_of(c.field));
        if (!v) return v.error();
        if (!meets(*v, c.value)) {
          ok = false;
          break;
        }
      }
      if (!ok) continue;
      PickRow row;
      if (rt::Status st = r.row(row); !st.is_ok()) return st.error();
      // A compacted header (upper-case kind) is no document of a chain.
      if (!row.fetr.empty() && rt::ascii_lower(row.fetr) != row.fetr) continue;
      auto ft = r.text("ft"), fd = r.text("fd");
      auto nd = r.number("nd");
      if (!ft) return ft.error();
      if (!fd) return fd.error();
      if (!nd) return nd.error();
      rows.push_back(row);
      links.push_back({*ft, *fd, *nd});
    }
  }
  // The partners' names, each code once through the partner table's code tag (none when the
  // table is not open).
  const std::string partners = page == 1 ? "cli" : "fur";
  if (session.used(partners)) {
    rt::KeepSelected keep(session);
    rt::WorkArea& p = **session.find(partners);
    KeepPlace place(p);
    std::map<int64_t, std::string> names;
    if (p.set_order("codi").is_ok()) {
      for (PickRow& r : rows) {
        const int64_t code = page == 1 ? r.dest : r.surs;
        // A code that is not found is remembered too, with an empty name, so ten rows with the
        // same unknown code cost one seek.
        auto known = names.find(code);
        if (known == names.end()) {
          std::string name;
          auto hit = p.seek(rt::Value::numeric(code));
          if (hit && *hit) {
            if (auto v = p.value("denu"); v && v->type() == rt::Type::Character)
              name = lib::trimmed(v->text());
          }
          known = names.emplace(code, name).first;
        }
        r.name = known->second;
      }
    }
  }
  // Each link's chain once, through the link tag.
  LocalChain chain(session, alias);
  Dflow levels(page, chain);
  // Headers with the same link share its chain, so the top level is worked out once for each link
  // key.
  std::map<std::string, int> of_link;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Link& link = links[i];
    // Level stays unset here, which differs from 0: a chain with no header ranked on this page
    // gives 0.
    if (link.blank()) continue;
    auto known = of_link.find(link.key());
    if (known == of_link.end()) {
      auto docs = chain.chain(link);
      if (!docs) return docs.error();
      int top = 0;
      for (const ChainDoc& d : *docs) top = std::max(top, levels.level(d.fetr, d.fldo));
      known = of_link.emplace(link.key(), top).first;
    }
    rows[i].level = known->second;
  }
  return rows;
}

namespace {

// Takes a number as an integer, a decimal or text, so the text " 12 " gives 12. A null gives 0, so
// a caller that must tell null from 0 has to test for it first.
rt::Result<int64_t> cell_number(const rt::Value& v) {
  if (v.is_null()) return int64_t{0};
  if (v.type() == rt::Type::Integer) return static_cast<int64_t>(v.as_int());
  long long n = 0;
  if (v.is_number() && v.number().try_int64(n)) return static_cast<int64_t>(n);
  if (v.type() == rt::Type::Character) {
    auto d = rt::Decimal::parse(lib::trimmed(v.text()));
    if (d && d->try_int64(n)) return static_cast<int64_t>(n);
  }
  return rt::Error(rt::err::kDataTypeMismatch, "fisdoc: a number column holds no number");
}

// A date with a time loses the time, and a value of another type gives a default date.
rt::Date cell_date(const rt::Value& v) {
  if (v.type() == rt::Type::Date) return v.date();
  if (v.type() == rt::Type::DateTime) return v.datetime().date();
  return {};
}

}  // namespace

rt::Result<std::vector<PickRow>> server_flow_rows(rt::odbc::Connection& connection, int page,
                                                  const FlowFilter& filter, int64_t ccod) {
  BoundParams p;
  // Leaves out compacted headers, as the local scan does. Without binary, a collation that ignores
  // case would let them through.
  std::string where = "binary fd.fetr = binary lower(fd.fetr)";
  for (const FlowCondition& c : filter.conditions) {
    const std::string f = field_of(c.field);
    // The text is added once and its placeholder used twice. The plain equality can use an index,
    // while the binary one settles the case, so FA does not match fa.
    if (c.value.type() == rt::Type::Character) {
      where += fmt::format(" and fd.`{0}` = {1} and binary fd.`{0}` = binary {1}", f,
                           p.text(lib::trimmed(c.value.text())));
    } else {
      where += fmt::format(" and fd.`{}` = {}", f, p.add(c.value));
    }
  }
  // Here x runs over the headers that carry the same three link fields as fd. Compacted headers
  // are left out again, so that they cannot raise the level.
  std::string chain =
      "x.ft = fd.ft and x.fd = fd.fd and x.nd = fd.nd and binary x.ft = binary fd.ft and "
      "binary x.fd = binary fd.fd and binary x.fetr = binary lower(x.fetr)";
  if (page == 1) chain += " and x.dest = " + p.number(ccod);
  // The cells are read by position below, so the order of the columns is fixed: level is at index
  // 9 and denumire at 10. The limit keeps a partner code that occurs twice from failing the
  // subquery with more than one row.
  const std::string sql = fmt::format(
      "select fd.fetr, fd.fldo, fd.nrdo, fd.data, fd.dest, fd.surs, fd.acod, fd.nrdp, fd.dtdp, "
      "if(trim(fd.ft) = '', null, (select max({}) from fisdoc x where {})) as level, "
      "(select p.denu from `{}` p where p.codi = fd.`{}` limit 1) as denumire "
      "from fisdoc fd where {} order by fd.nrdo",
      server_level(page), chain, page == 1 ? "cli" : "fur", page == 1 ? "dest" : "surs", where);
  auto result = sql::server_query(connection, sql, p.lookup());
  if (!result) return result.error();
  std::vector<PickRow> rows;
  for (const auto& r : result->rows) {
    if (r.size() < 11) return rt::Error(rt::err::kFieldNotFound, "fisdoc: columns missing");
    PickRow row;
    row.fetr = sql::cell_text(r[0]);
    row.fldo = sql::cell_text(r[1]);
    // The two arrays pair by position: cell 2 goes to nrdo, 4 to dest, 5 to surs, 6 to acod and 7
    // to nrdp. Cells 3 and 8 are the dates, read apart.
    int64_t* numbers[] = {&row.nrdo, &row.dest, &row.surs, &row.acod, &row.nrdp};
    const size_t at[] = {2, 4, 5, 6, 7};
    for (size_t i = 0; i < 5; ++i) {
      auto n = cell_number(r[at[i]]);
      if (!n) return n.error();
      *numbers[i] = *n;
    }
    row.data = cell_date(r[3]);
    row.dtdp = cell_date(r[8]);
    row.name = sql::cell_text(r[10]);
    // Tested before cell_number, which would turn the null of a header without a link into level
    // 0.
    if (!r[9].is_null()) {
      auto l = cell_number(r[9]);
      if (!l) return l.error();
      row.level = static_cast<int>(*l);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

rt::Result<std::optional<DocumentNotes>> server_notes(rt::odbc::Connection& connection,
                                                      const Link& doc) {
  BoundParams p;
  // The link's ft, fd and nd are matched with a header's own fetr, fldo and nrdo, so this reads
  // the document the link names, not the headers that carry the link.
  const std::string ft = p.text(doc.ft), fd = p.text(doc.fd), nd = p.number(doc.nd);
  const std::string sql = fmt::format(
      "select notam, txt2 from fisdoc where fetr = {0} and fldo = {1} and nrdo = {2} and "
      "binary fetr = binary {0} and binary fldo = binary {1} limit 1",
      ft, fd, nd);
  auto rows = sql::server_query(connection, sql, p.lookup());
  if (!rows) return rows.error();
  if (rows->rows.empty() || rows->rows.front().size() < 2) return std::optional<DocumentNotes>();
  const auto& r = rows->rows.front();
  return std::optional<DocumentNotes>(DocumentNotes{sql::cell_text(r[0]), sql::cell_text(r[1])});
}

// Mode 1 leaves txt2 as the caller had it, mode 2 leaves notam, and an unknown mode changes
// nothing. Mode -1 does not look at found.
void apply_notes(int mode, const DocumentNotes& found, std::string& notam, std::string& txt2) {
  switch (mode) {
    case 0:
      notam = found.notam;
      txt2 = found.txt2;
      break;
    case -1:
      notam.clear();
      txt2.clear();
      break;
    case 1:
      notam = found.notam;
      break;
    case 2:
      txt2 = found.txt2;
      break;
    default:
      break;
  }
}

namespace {
// A row without a link is stored as level 0 with nochain true, since level alone could not tell it
// from a chain of level 0. Level has a single digit, so it must stay within 0 to 9.
constexpr std::string_view kCursorFields =
    "fetr C(2), fldo C(2), nrdo N(7), data D, level N(1), nochain L, dest N(8), acod N(5), "
    "surs N(8), nrdp N(10), dtdp D, denumire C(40)";
}  // namespace

// An open cursor of this name is closed first, so its rows are gone even if a later step fails. A
// failed insert returns at once and leaves the rows written so far. An empty list still makes the
// cursor, without records.
rt::Status write_flow_cursor(rt::Session& session, const std::string& alias,
                             const std::vector<PickRow>& rows) {
  rt::KeepSelected keep(session);
  if (session.used(alias)) (void)session.close(alias);
  auto c = session.create_cursor(alias, kCursorFields);
  if (!c) return c.error();
  for (const PickRow& r : rows) {
    rt::Status st =
        session.insert_into(alias, {{"fetr", rt::Value::character(r.fetr)},
                                    {"fldo", rt::Value::character(r.fldo)},
                                    {"nrdo", rt::Value::numeric(r.nrdo)},
                                    {"data", rt::Value::date(r.data)},
                                    {"level", rt::Value::numeric(r.level.value_or(0))},
                                    {"nochain", rt::Value::logical(!r.level.has_value())},
                                    {"dest", rt::Value::numeric(r.dest)},
                                    {"acod", rt::Value::numeric(r.acod)},
                                    {"surs", rt::Value::numeric(r.surs)},
                                    {"nrdp", rt::Value::numeric(r.nrdp)},
                                    {"dtdp", rt::Value::date(r.dtdp)},
                                    {"denumire", rt::Value::character(r.name)}});
    if (!st.is_ok()) return st;
  }
  if (auto w = session.find(alias)) (void)(*w)->go_top();
  return rt::Status::ok();
}

// Reads the current record without moving, so stepping through the cursor is left to the caller.
rt::Result<std::optional<PickRow>> flow_cursor_row(rt::Session& session, const std::string& alias) {
  auto found = session.find(alias);
  if (!found) return found.error();
  rt::WorkArea& w = **found;
  if (w.eof() || w.bof()) return std::optional<PickRow>();
  HeaderRead r{w};
  PickRow row;
  if (rt::Status st = r.row(row); !st.is_ok()) return st.error();
  if (auto name = r.text("denumire")) row.name = *name;
  auto level = r.number("level");
  if (!level) return level.error();
  auto nochain = w.value("nochain");
  if (!nochain) return nochain.error();
  // Reverses the value_or(0) of write_flow_cursor: level 0 with nochain true comes back unset,
  // level 0 with nochain false comes back as 0.
  if (!(nochain->type() == rt::Type::Logical && nochain->logical()))
    row.level = static_cast<int>(*level);
  return std::optional<PickRow>(row);
}

}  // namespace flows
