/*
 * Compares wanted field definitions with the columns a server reports and turns each accepted
 * difference into an add or change clause. server_columns reads the catalogue into the records
 * that alter_clauses takes as its server side. wanted_type gives a field's server type both for
 * the comparison and for the clause, so the two agree. The clauses are only returned as text;
 * nothing here runs them.
 */
#include "data/sql/commands/alter_columns.h"

#include <fmt/format.h>

#include "data/sql/statement_text/names.h"
#include "data/sql/statement_text/translate.h"
#include "runtime/odbc/pass_through.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "runtime/value/settings.h"

namespace sql {

namespace {

std::string trimmed(std::string_view s) { return std::string(rt::trim_blanks(s)); }

// Null and unknown both become an empty string, so a caller that must tell a missing value from an
// empty one tests the value first, as server_columns does for the default.
std::string text_of(const rt::Value& v) {
  if (v.is_null() || v.is_unknown()) return {};
  if (v.is_text()) return trimmed(v.text());
  return trimmed(v.display({}));
}

std::string without_double_quotes(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '"') out += c;
  return out;
}

}  // namespace

// The type letter decides about the width even when sftype is given: letter C, width 20 and sftype
// "varchar" give "varchar(20)". For such letters sftype must therefore come without a width of its
// own.
std::string wanted_type(const lib::DB_FIELD& f) {
  const char letter = rt::ascii_upper(f.ftype);
  std::string t = f.sftype.empty() ? TRANSLATE("mysql").tx(std::string(1, letter)) : f.sftype;
  if (std::string_view("DMLIT").find(letter) == std::string_view::npos) {
    t += "(" + std::to_string(f.fwidth);
    if (letter == 'N') t += "," + std::to_string(f.fdecim);
    t += ")";
  }
  return t;
}

rt::Result<std::vector<ServerColumn>> server_columns(rt::odbc::Connection& connection,
                                                     std::string_view db, std::string_view table) {
  const std::string db_name(db), table_name(table);
  // The if() writes an empty default as two single quotes, which then compares equal to a wanted
  // default of ''. The rows are read by position below, so the select list and those indices must
  // change together.
  auto r = rt::odbc::sqlexec(
      connection,
      "SELECT lower(column_name) AS name, column_type, is_nullable, "
      "if(column_default = '', \"''\", column_default) AS dflt, column_key, extra, data_type, "
      "numeric_precision, numeric_scale, character_maximum_length, ordinal_position "
      "FROM information_schema.columns WHERE table_schema = ?db AND table_name = ?tbl "
      "ORDER BY ordinal_position",
      [&](std::string_view name) -> std::optional<rt::Value> {
        if (name == "db") return rt::Value::character(db_name);
        if (name == "tbl") return rt::Value::character(table_name);
        return std::nullopt;
      });
  if (!r) return r.error();
  std::vector<ServerColumn> out;
  // An empty list is no error here; alter_clauses then takes each wanted field as missing and
  // offers to add it.
  if (r->result_sets.empty()) return out;
  for (const auto& row : r->result_sets.front().rows) {
    ServerColumn c;
    c.name = rt::ascii_lower(text_of(row[0]));
    c.column_type = text_of(row[1]);
    c.nullable = rt::ascii_iequal(text_of(row[2]), "YES");
    // The catalogue of some servers writes a missing default of a nullable column as NULL.
    if (!row[3].is_null() && !row[3].is_unknown() && text_of(row[3]) != "NULL")
      c.dflt = text_of(row[3]);
    c.data_type = rt::ascii_lower(text_of(row[6]));
    out.push_back(std::move(c));
  }
  return out;
}

// Walks the wanted fields only, so a server column that no field names is left alone and no drop
// clause arises.
rt::Result<std::string> alter_clauses(const std::vector<lib::DB_FIELD>& wanted,
                                      const std::vector<ServerColumn>& server,
                                      std::string_view table, lib::Messages& messages,
                                      std::string& log) {
  const std::string upper_table = rt::ascii_upper(table);
  std::string clauses;
  bool declined = false;
  bool accept_all = false;
  for (const lib::DB_FIELD& f : wanted) {
    // The name is checked before any comparison. A refused name ends the whole call with the
    // error, and clauses accepted for earlier fields are not returned, though their log lines
    // remain.
    auto quoted = backquoted(f.name);
    if (!quoted) return quoted.error();
    const std::string lname = rt::ascii_lower(f.name);
    const ServerColumn* col = nullptr;
    for (const ServerColumn& c : server)
      if (c.name == lname) col = &c;

    std::string want = wanted_type(f);
    std::string have;
    bool differs = col == nullptr;
    if (col) {
      const std::string& dt = col->data_type;
      // For these four types the width is left out, as in "tinyint" for a column type of
      // "tinyint(1)", because the wanted text for them normally carries none.
      have = dt == "date" || dt == "tinyint" || dt == "int" || dt == "text" ? dt : col->column_type;
      std::optional<std::string> sdef = col->dflt;
      if (sdef) {
        *sdef = trimmed(*sdef);
        const std::string ct = rt::ascii_lower(col->column_type);
        const bool upper_first = !sdef->empty() && (*sdef)[0] >= 'A' && (*sdef)[0] <= 'Z';
        // A text default may arrive bare while the wanted one is an SQL literal, so abc on a
        // char(3) column becomes 'abc'. On time types an upper-case first letter, as in
        // CURRENT_TIMESTAMP, keeps the default unquoted.
        if (!sdef->starts_with('\'') && (ct.find("char") != std::string::npos ||
                                         (ct.find("time") != std::string::npos && !upper_first)))
          *sdef = "'" + *sdef + "'";
      }
      // Defaults agree when both are absent or their texts are equal once double quotes are
      // removed from the wanted one. A logical field without a default also matches a server
      // default of 0.
      const bool default_same = (!sdef && !f.dvalue) ||
                                (rt::ascii_upper(f.ftype) == 'L' && sdef && *sdef == "0") ||
                                (sdef && f.dvalue && *sdef == without_double_quotes(*f.dvalue));
      differs = !default_same || col->nullable != f.null;
      // Default and nullability join both texts only when one of them differs. A pure width change
      // thus reads "char(5)" against "char(8)", and equal types with equal attributes fall out at
      // the comparison below.
      if (differs) {
        if (sdef) have += " default " + *sdef;
        have += col->nullable ? " null" : " not null";
      }
    }
    if (differs) {
      if (f.dvalue) want += " default " + *f.dvalue;
      want += f.null ? " null" : " not null";
    }
    if (rt::ascii_lower(trimmed(have)) == rt::ascii_lower(trimmed(want))) continue;

    const char* action = col ? " change " : " add ";
    // A change redefines the whole column: without its default and nullability a change of
    // type alone would drop the default and make the column nullable.
    std::string full = wanted_type(f);
    if (f.dvalue)
      full += " default " + *f.dvalue;
    else if (rt::ascii_upper(f.ftype) == 'L')
      full += " default b'0'";  // as the table was created
    full += f.null ? " null" : " not null";
    const std::string clause = col ? fmt::format(" change {} {} {}", *quoted, *quoted, full)
                                   : fmt::format(" add {} {}", *quoted, full);
    const std::string line =
        fmt::format("{}: {} => {}", f.name, col ? have : std::string("not_exists"), want);
    // Once accept_all is set, the short circuit skips nuda, so the remaining differences are taken
    // and logged without a question.
    const bool yes =
        accept_all ||
        messages.nuda(fmt::format("{} => {} ?", have, want),
                      fmt::format("{} {} {}", upper_table, action, f.name), 10) == lib::kNuda_Da;
    if (yes) {
      log += line + "\r\n";
      if (!clauses.empty()) clauses += ",";
      clauses += clause;
      // This is put again after each accepted clause until it is answered with yes.
      if (!accept_all) accept_all = messages.nuda("schimba tot ?", table) == lib::kNuda_Da;
    } else {
      log += line + " canceled\r\n";
      declined = true;
      // Leaving the loop keeps the clauses accepted so far; the later fields are neither compared
      // nor logged.
      if (messages.nuda("renunta tot ?", table) == lib::kNuda_Da) break;
    }
  }
  if (clauses.empty() && declined) return std::string(" ");
  return clauses;
}

}  // namespace sql
