// The page-frame grid's generated statement (`pgfg` of a query kind): the field list from the
// declaration rows, the table list from their aliases and the join conditions from the fixed
// table of relations between the system's tables. The clause texts, the FROM and join lists,
// the explicit-join form and the bound parameters are the grid form's (grid_sql.h); what
// differs here is the page-frame grid's own: its short names, its relations, its field items
// (", " between them, an upper-case field named after its caption) and its join types.
//
// - pgfg_shal: the short name of a table (rules in order, "tran_rx" before "tran", "stoc"
//   before "kstoc"; "grdic" only on the server back end).
// - pgfg_mksqls: the whole build. Every table no relation joins (with two tables or more) is
//   told ("<alias>.<alias> not joined!", waiting for a key) and left out of the statement, its
//   FROM entry and its fields, never joined to every row of the others; when no relation joins
//   any table the statement stands on the first one alone.
// - Keys: the document key writes the document number in max(7, the widest `nrdo` of the two
//   tables) positions, so numbers of seven digits and more keep their digits; a STR(m.f,n)
//   of the stock key narrower than the field it writes is refused (the statement is not built)
//   with a message naming the key and the field, never left to overflow into asterisks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "ui/grid/query/grid_sql.h"

namespace grid {

// One declaration row as the builder reads it (alias, control source, caption).
using PgfgRow = SqlColumn;

// The short name of a table; `server`: the program runs on the server back end.
std::string pgfg_shal(std::string_view table, bool server = false);

// The width of a numeric field of a table (0 when unknown): the builder sizes its keys by it.
using FieldWidth = std::function<int(std::string_view table, std::string_view field)>;

struct PgfgBuild {
  std::string_view grsource;  // stands for an empty alias
  std::string_view mk;        // the stock key of the key macros ("m." before every field)
  bool server = false;        // the server back end (the short name of "grdic")
  FieldWidth field_width;     // may be empty: every width unknown
};

// "select " and one item per row, ", " between the items and a blank after the last; "<>."
// removed. Rows of the tables in `left_out` are skipped.
std::string pgfg_mksqlflds(const std::vector<PgfgRow>& rows, const PgfgBuild& b,
                           const std::vector<std::string>& left_out = {});
// The FROM list: one entry per table in the order of first use, computed rows left out; an
// alias with an upper-case first letter is opened from the data folder ("(m.dpath+'x') sn").
std::vector<FromEntry> pgfg_mksqlfrom(const std::vector<PgfgRow>& rows, const PgfgBuild& b);
// The joins of the relation table whose two tables are both in afrom, in the table's order,
// of type "left"; the tables no join touched (with two or more tables) are told through
// `messages` and given back. Fails on a stock key too narrow for its field.
rt::Result<std::vector<std::string>> pgfg_mksqljoin(SqlParts& parts, const PgfgBuild& b,
                                                    lib::Messages& messages);
// Builds cflds, afrom, cfrom, ajoin and cjoin ("where <conditions> " or empty; "wher .t. "
// with wher_join and two tables or more, the joins then in cfrom). Gives the tables left out
// (kept in parts.left_out too).
rt::Result<std::vector<std::string>> pgfg_mksqls(SqlParts& parts, const std::vector<PgfgRow>& rows,
                                                 const PgfgBuild& b, lib::Messages& messages);
// setjoin: the join whose second table is `alias` (case-insensitive, exact) takes the type;
// false, and nothing changed, when no join has that second table.
bool pgfg_setjoin(SqlParts& parts, std::string_view alias, std::string_view type);
// wher2join after the host changed join types: cfrom in the explicit-join form, cjoin
// "wher .t. " (nothing changes without joins).
void pgfg_wher2join(SqlParts& parts);

}  // namespace grid
