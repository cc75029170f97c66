// The line loaded from the article just chosen, and its prices.
//
// setmemv: the current row of the article table (alias fmdc) into the line: article, name,
// unit, bar code, VAT rate and sale price `prva`; the line discount `redu` the client's
// discount rows give for the article's group (pred); State::tran_esimplu from the row. When the
// line is taken from a stock row (`fst`), the current row of the stock table (alias stoc) of the
// same article gives the place type and number, the cost, the lot and the stock key's sale
// price; otherwise the place number, cost, lot and stock price are blank (the place type stays
// what the document set), and for incoming kinds (re, rp, rer, ti) a line of the firm's own
// places (place type blank) takes the article's probable storage place `fmlp`. A missing current
// row (end of table, or a stock row of another article) is an error naming the table, and the line
// is left as it was.
//
// p2s(host): the line's prices without and with VAT: with host "setmemv" (an article was just
// chosen) from the stored sale price `prva`, otherwise from the price without VAT the line
// holds (a price typed); the price with VAT by pctva(-1), then the margin recomputed (adaos).
#pragma once

#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"
#include "transactions/document/document_state.h"
#include "transactions/lines/prices.h"

namespace trans {

struct ArticleLineSettings {
  std::string article_alias = "fmdc";
  std::string stock_alias = "stoc";
  DiscountRows* discounts = nullptr;  // the discount rows of pred (none: no line discount)
  DiscountContext client;             // the document's client and its discount type
};

rt::Status setmemv(rt::Session& session, State& state, const ArticleLineSettings& settings);
void p2s(Line& line, std::string_view host, lib::Messages* messages = nullptr);

}  // namespace trans
