// a2sqls: the column list and the join set of a line grid's query, built from the grid's
// column declarations through the structure catalogue.
//
// A declaration row is (alias, field expression). An empty alias is the join set's main
// table; the alias `tran` is the line table of the document kind (ctran, ftran, tran_rx or
// tran by the page's flags). An alias `<x.name>` declares a computed column `name`: an
// `iif(cond, a.f, b.g)` expression becomes the server conditional `if(...)` with table names
// turned into server aliases and the tables of both branches joined; any other expression
// is `table.field`. Every other row is the field of the table under the table's server
// alias (the main table's under the join set's alias), and the table is joined. Logical
// fields met are collected. After the rows, the join set resolves its joins (autofill).
//
// Names are checked as names; a computed expression must be an expression of names,
// literals and operators only (no statement separator, comment or quoted name), else the
// row is refused with an error naming it.
#pragma once

#include <string>
#include <vector>

#include "data/sql/catalogue/c_join.h"

namespace sql {

class Vztru;

struct ColumnDecl {
  std::string alias = {};  // table, `<x.name>` for a computed column, or empty
  std::string expr = {};   // field or expression
};

// The part of a transaction page that a2sqls reads and fills.
struct GridQuery {
  std::vector<ColumnDecl> a = {};
  CJoin cjoin = {};
  bool ectran = false;
  bool eftran = false;
  bool etranrx = false;
  std::string cflds = {};  // receives the column list
};

// Fills page.cflds and page.cjoin; appends the logical fields met to `logicals` (once each);
// gives the warning of autofill (empty when every table is joined).
rt::Result<std::string> a2sqls(const Vztru& catalogue, GridQuery& page,
                               std::vector<std::string>& logicals,
                               lib::Messages* messages = nullptr);

}  // namespace sql
