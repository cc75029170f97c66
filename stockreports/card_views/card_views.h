// stock::CardViews: the seven server views of the stock card in the firm's database container,
// over connection cn1, and the parameters they read.
//
// - TRAN02 the lines of the current article (?artnr) from tran and, by union, the receiving
//   halves of transfers from tran_tsi; the kind first ("ts" of tran given as "tso", every
//   tran_tsi row as "tsi"), then the line's fields, the header's date `fdata` and the place
//   name `lopa`; with ?ntlp only the places matching ?lopa; ordered by fdata.
// - FISDOC02 the headers of the documents with a line of the article, ordered by date.
// - FISMAT02, STOC02, KSTOC02 the articles, their stock rows and initial stock rows, only once
//   ?booted, filtered by name (?ntdema, ?dema), group name (?ntg, ?grupa) and place name
//   (?ntlp, ?lopa); FISMAT02 lists only articles with a stock row unless ?fullnm, STOC02
//   leaves out stock 0 with ?nstz; ordered by article.
// - CLI02 the clients a sale or a hand-over to a client of the article went to, and the
//   dealers a transfer to a client went to; FUR02 the suppliers of its receipts and of its
//   internal receipts from a supplier; ordered by code.
//
// A pattern is the typed text as a bound value: trimmed, each blank a wildcard, a wildcard
// before and after, so it means "contains these words in this order"; "%" and "_" typed by
// the user stand for themselves.
//
// Every statement is driven by the article's lines through their artnr index, or by the
// articles and their stock rows, so a firm of a million lines sends only the article's rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sql/catalogue/vztru.h"
#include "runtime/base/error.h"
#include "runtime/odbc/connection.h"
#include "runtime/odbc/parameters.h"
#include "runtime/value/value.h"

namespace stock {

// The view parameters, kept by the card window and read by name when a view is re-queried.
struct CardViewParameters {
  bool ntdema = false;        // name filter on
  bool ntg = false;           // group filter on
  bool ntlp = false;          // storage-place filter on
  bool booted = false;        // the window has started: the articles side may fetch rows
  bool nstz = false;          // leave out stock rows of stock 0
  bool fullnm = false;        // the whole nomenclature, also articles without a stock row
  std::string dema = {};      // name pattern
  std::string grupa = "---";  // group-name pattern
  std::string lopa = "---";   // place-name pattern
  int artnr = 0;              // the current article

  // The value of a parameter by name (any case, "m." allowed); nullopt for another name.
  std::optional<rt::Value> value(std::string_view name) const;
  rt::odbc::ParameterLookup lookup() const;
};

// The names of the seven views, in the order the card opens them.
const std::vector<std::string>& card_view_names();
// The catalogue table whose logical fields a view declares logical (TRAN02 tran, ...).
std::string card_view_table(std::string_view view);
// The statement of a view; err::kNotFound for another name. The line fields are those of tran
// in `catalogue`.
rt::Result<std::string> card_view_sql(std::string_view view, const sql::Vztru& catalogue);

// The like condition of `column` against the pattern of parameter `param` (?m.<param>); "!"
// escapes the user's own wildcard characters. Case is ignored whatever the server's collation:
// the boxes give upper case, the names are stored as they were written.
std::string card_pattern(std::string_view column, std::string_view param);
// The conditions of the articles side over article m, group g and place l: the window has
// started, and the name, group and place patterns of the filters that are on.
std::string card_article_conditions();

// chkdbc: makes sure the view is in the container at `dbc_path`, creating it over
// `connection` from its statement with its table's logical fields. True when it was created,
// false when it was there (kept unchanged) or the name is not one of the seven.
rt::Result<bool> chkdbc(rt::odbc::Connection& connection, const std::string& dbc_path,
                        const sql::Vztru& catalogue, std::string_view view);

}  // namespace stock
