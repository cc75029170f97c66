// The grid form's generated statement: the field list, the FROM list, the join rules and the
// WHERE start built from the form's column array, and the statement put together from the
// form's parts. Written in the application's short SQL dialect, which the local engine reads
// and the server rewrite (data/sql/statement_text/dialect.h) turns into the server's SQL.
//
// - shal: the short alias of a table (the first rule whose name the lower-case argument
//   begins with; an argument of no rule is its own short alias).
// - mksqlflds: "select " and one item per column row, "," between, a blank after the last.
// - mksqlfrom: one FROM entry per table, in the order of first use.
// - addjoin / mksqljoin: the joins, by the join rules in their order, of type "left"; every
//   table that no join reaches (with two tables or more) is told through the messages
//   ("<alias>.<alias> not joined!", waiting for a key) and given back.
// - wher2join: the FROM part written as explicit joins.
// - mksqls: all of it; a table no join reaches is told and left out of the statement (its
//   FROM entry and its fields), never joined to every row of the others.
// - statement: cflds, cfrom, cjoin, cwhere, cgrby, chaving, cordeby without separators.
//
// Values typed by users never enter the text: bind() keeps them in `params` and gives the
// ?name that stands for them in cwhere (or another part); the runners bind them by name.
//
// The query file, the runners and the run bookkeeping of a form: grid_query.h.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/value/value.h"

namespace grid {

// One row of the column array `a` (or its display-order copy `b`).
struct SqlColumn {
  std::string alias;    // declared alias: "", "<>", "<[...", "<table.field>", a table
  std::string source;   // control source (field or expression)
  std::string caption;  // column caption (the `as` name for "<>" rows)
};

// One table of the FROM list: its entry text ("tran tr," / "fisdoc fd "), its alias (the
// declared alias in lower case) and whether some join reaches it.
struct FromEntry {
  std::string text, alias;
  bool joined = false;
};

// One join: condition, first and second alias, join number, join type.
struct Join {
  std::string condition, first, second;
  int number = 0;
  std::string type = "left";
};

// The form's statement properties.
struct SqlParts {
  std::string cflds, cfrom, cjoin, cwhere, cgrby, chaving, cordeby;
  bool wher_join = false;
  std::vector<FromEntry> afrom;
  std::vector<Join> ajoin;
  // Values bound to the ?name parameters of the parts, by lower-case name.
  std::map<std::string, rt::Value> params;
  // The FROM aliases that no join reached, left out of the statement by the last mksqls.
  std::vector<std::string> left_out;
  // The table a FROM alias names where it is not the alias itself, by lower-case alias: the
  // server's order lines (ctran) read under the lines' alias tran, whose joins they take, or a
  // derived table "(select ...)" standing for a cursor that only the local tables have.
  std::map<std::string, std::string> tables;
};

// The short alias of a table.
std::string shal(std::string_view table);

// "left(m.fetr,2)+m.fldo+str(m.nrdo,7)" and the stock key expression `mk` of the key macros,
// with every "m." replaced by the short alias and a point.
std::string document_key(std::string_view short_alias);
std::string stock_key(std::string_view short_alias, std::string_view mk);

// The field list of the rows (of `a`, or of `b` in display order); `grsource` stands in for
// an empty alias.
std::string mksqlflds(const std::vector<SqlColumn>& columns, std::string_view grsource);
// The same without the rows whose table is in `left_out` (the last mksqls's tables that no
// join reached), as the display-order field list is rebuilt.
std::string mksqlflds(const std::vector<SqlColumn>& columns, std::string_view grsource,
                      const std::vector<std::string>& left_out);

// The FROM alias of a row: the declared alias in lower case (`grsource` when empty, the table
// of "<table.field>"); empty for a calculated row.
std::string from_alias(const SqlColumn& column, std::string_view grsource);

// The FROM list of `a`: calculated rows ("<>", "<[...") left out; a declared alias with an
// upper-case first letter is read through the data-folder path "(m.dpath+'<table>')".
std::vector<FromEntry> mksqlfrom(const std::vector<SqlColumn>& a, std::string_view grsource);

// Appends a join numbered `counter` (which then grows by one) and marks the FROM entries at
// `first_index` and `second_index` joined (an index outside afrom marks nothing).
void addjoin(SqlParts& parts, int& counter, std::string condition, std::string first,
             std::string second, int first_index, int second_index, std::string type = "left");

// Fills `ajoin` by the join rules; with two FROM entries or more every entry no join marked
// (and whose alias is not empty) is told through `messages`. Gives the aliases told.
// `mk` is the stock key expression of the key macros (with "m." before every field).
std::vector<std::string> mksqljoin(SqlParts& parts, lib::Messages& messages, std::string_view mk);

// `cfrom` in the explicit-join form: "from <first> left join <second> on <condition> ...".
// Each join adds the one of its two tables not yet in the statement; a join whose tables are
// both in already adds its condition to the ON of the later one. Empty when there is no join.
std::string wher2join(const SqlParts& parts);

// Builds cflds, afrom, cfrom, ajoin and cjoin from the column array `a`. Every table no join
// reaches is told (mksqljoin) and left out of cfrom and cflds, except that when no join
// reaches any table the first one stays, alone. Gives the aliases left out (also kept in
// parts.left_out).
std::vector<std::string> mksqls(SqlParts& parts, const std::vector<SqlColumn>& a,
                                std::string_view grsource, lib::Messages& messages,
                                std::string_view mk);

// The statement: the parts in order, without separators.
std::string statement(const SqlParts& parts);

// Keeps `value` as a parameter of the parts under a name made from `hint` ("qp_" and its
// letters, digits and "_" in lower case; a number added when the name is taken) and gives
// "?<name>".
std::string bind(SqlParts& parts, std::string_view hint, rt::Value value);

}  // namespace grid
