// chkdbc2: the five order views of the firm's database container, remote views on cn1 with
// the parameters ?ft01, ?fd01 and ?nd01 (kind, form and number of an order document), which
// the line pages use to limit articles, stock and locations to those of one order:
// - FMA: the articles (fismat) of the order's lines in ctran, each with the order's kind, form
//   and number and the article's first line number `no`, ordered by that number;
// - FMA01: the same over the document's lines in tran;
// - STOC01: the stock rows (stoc) of the order's articles whose location in lpk passes
//   lpvalid, with the order key and first line number, ordered by it;
// - LOPA01: the storage places of lopa holding stock of the order's articles in own locations
//   (stock tl blank), each once;
// - LPK01: the locations of lpk holding stock of the order's articles, each once.
// Each view is written in place of one of that name (any case), typed by the columns the
// server gives its query; every other object of the container stays as it was, and a missing
// container is created. The parameters reach the server bound, never as text.
//
// The log block: "  CHKDBC2: ->", then three blanks and the names of the views made,
// separated by ", ", then "  CHKDBC2: -<", each line ending CR LF; a view that could not be
// made is named with " ->", its error and " -<" in place of its name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"

namespace sql {

struct OrderView {
  std::string_view name;
  std::string sql;
};

// The five views in the order they are made.
const std::vector<OrderView>& order_views();

// True when every view was made.
bool chkdbc2(rt::odbc::Connection& connection, const std::string& dbc_path, std::string& log);

}  // namespace sql
