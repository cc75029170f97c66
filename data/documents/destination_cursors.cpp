/*
 * Builds the partner-name tables from one constant definition, either as session cursors filled
 * row by row or as the text of a server query. Both ways split the structure string with
 * columns_of and pair its columns with the fields of each source, so a change in kTables reaches
 * both back ends. The local way walks the open nomenclatures and inserts into the cursor; the
 * server way only writes SQL and touches no table.
 */
#include "data/documents/destination_cursors.h"

#include <functional>
#include <string>
#include <vector>

#include "data/records/field_reads.h"
#include "runtime/session/keep_selected.h"

namespace data {

namespace {

using rt::Value;

// The fields of a source stand in the order of the structure's columns with td left out, so both
// must be changed together. In xdest, dcod fills dest and denu fills la. Where a table has only
// two such columns the third field stays empty and is not read.
constexpr std::array<PartnerNameTable, 4> kTables = {{
    {"xdest",
     "dest N(5), td C(2), la C(50)",
     {{{"cli", "c ", "deal", {"dcod", "denu"}}, {"lopa", "  ", "", {"lp", "lopa"}}}}},
    {"xsurs",
     "surs N(5), td C(2), dela C(50)",
     {{{"fur", "f ", "", {"codi", "denu"}}, {"lopae", "  ", "", {"lp", "lopa"}}}}},
    {"pdest",
     "dest N(5), td C(2), la C(50)",
     {{{"cli", "c ", "", {"codi", "denu"}}, {"lopae", "  ", "", {"lp", "lopa"}}}}},
    {"xcli",
     "dest N(5), td C(2), denu C(50), trase C(20)",
     {{{"cli", "  ", "", {"codi", "denu", "trase"}},
       {"cli", "c ", "", {"codi", "denu", "trase"}}}}},
}};

struct Column {
  std::string name;
  bool number = false;
};

// The columns of a structure "name T(n), ...", `td` among them.
std::vector<Column> columns_of(std::string_view structure) {
  std::vector<Column> out;
  size_t at = 0;
  while (at < structure.size()) {
    // Each comma ends a column, so a type in a structure must not contain one: N(8,2) would be
    // split in two.
    size_t end = structure.find(',', at);
    if (end == std::string_view::npos) end = structure.size();
    std::string_view item = structure.substr(at, end - at);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const size_t blank = item.find(' ');
    Column c;
    c.name = std::string(item.substr(0, blank));
    // Only the first letter of the type is looked at: N makes a number, and any other type is read
    // and written as text.
    c.number = blank != std::string_view::npos && item.substr(blank + 1).starts_with('N');
    out.push_back(std::move(c));
    at = end + 1;
  }
  return out;
}

// The rows of `alias` in record order, those marked for deletion passed over.
rt::Status each_live(rt::Session& s, std::string_view alias,
                     const std::function<rt::Status(rt::WorkArea&)>& row) {
  rt::WorkArea* a = s.area(alias);
  // Success here lets make_cursor go on to the next source.
  if (!a) return {};
  return each_row(
      *a,
      [&]() -> rt::Result<bool> {
        // True tells the walk to go on with the next record; an error from the row function ends
        // it and is passed up.
        if (a->deleted()) return true;
        if (rt::Status st = row(*a); !st) return st.error();
        return true;
      },
      true);
}

// Replaces the cursor and then appends the sources in their order. An error returns at once and
// leaves the cursor open with the rows inserted so far.
rt::Status make_cursor(rt::Session& s, const PartnerNameTable& t) {
  const std::string alias(t.alias);
  if (rt::WorkArea* old = s.area(alias)) (void)s.close(old->number());
  auto cursor = s.create_cursor(alias, std::string(t.structure));
  if (!cursor) return cursor.error();
  const std::vector<Column> columns = columns_of(t.structure);
  for (const PartnerNameSource& source : t.sources) {
    if (rt::Status st = each_live(s, source.table,
                                  [&](rt::WorkArea& a) -> rt::Status {
                                    if (!source.flag.empty()) {
                                      auto on = logical_of(a, source.flag);
                                      if (!on) return on.error();
                                      // A row whose flag is off is passed over without an error,
                                      // and the walk goes on.
                                      if (!*on) return {};
                                    }
                                    rt::NameValues row;
                                    // Counts the source's fields apart from the columns, because
                                    // td takes none. For dest, td, la the reads are fields[0], the
                                    // constant, then fields[1].
                                    size_t field = 0;
                                    for (const Column& c : columns) {
                                      if (c.name == "td") {
                                        row.emplace_back(c.name,
                                                         Value::character(std::string(source.td)));
                                        continue;
                                      }
                                      const std::string_view name = source.fields[field++];
                                      if (c.number) {
                                        auto v = number_of(a, name);
                                        if (!v) return v.error();
                                        row.emplace_back(c.name, Value::numeric(*v));
                                      } else {
                                        auto v = text_of(a, name);
                                        if (!v) return v.error();
                                        row.emplace_back(c.name, Value::character(*v));
                                      }
                                    }
                                    return s.insert_into(alias, row);
                                  });
        !st)
      return st;
  }
  return {};
}

}  // namespace

std::span<const PartnerNameTable> partner_name_tables() { return kTables; }

// For xdest the text is (select cli.dcod as dest,'c ' as td,cli.denu as la from cli where
// cli.deal<>0 union all select lopa.lp as dest,'  ' as td,lopa.lopa as la from lopa). The column
// names come from the structure, so they equal those of the local cursor.
std::string partner_names_select(const PartnerNameTable& t) {
  const std::vector<Column> columns = columns_of(t.structure);
  std::string out = "(";
  for (const PartnerNameSource& source : t.sources) {
    // More than the opening parenthesis means that a select is already written.
    if (out.size() > 1) out += " union all ";
    out += "select ";
    size_t field = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) out += ',';
      // The type is a constant of the definition above, never a value typed by a user.
      if (columns[i].name == "td")
        out += "'" + std::string(source.td) + "'";
      else
        out += std::string(source.table) + "." + std::string(source.fields[field++]);
      out += " as " + columns[i].name;
    }
    out += " from " + std::string(source.table);
    if (!source.flag.empty())
      out += " where " + std::string(source.table) + "." + std::string(source.flag) + "<>0";
  }
  return out + ")";
}

rt::Status make_destination_cursors(rt::Session& session) {
  // Creating a cursor changes the selected area; this puts the caller's back on every return, the
  // early one on an error included.
  rt::KeepSelected keep(session);
  for (const PartnerNameTable& t : kTables)
    if (rt::Status st = make_cursor(session, t); !st) return st;
  return {};
}

}  // namespace data
