/*
 * Runs the price offer from option file to listing and answers the layout's function calls while
 * it prints. run() fills options_, ofptxt_ and currencies_ first, and function() relies on them,
 * so it has to be called after run() has got that far.
 */
#include "ui/stockreports/stock_list/offer_print.h"

#include "lib/values/text_helpers.h"
#include "runtime/value/ascii.h"
#include "stockreports/stock_list/offer_selection.h"
#include "ui/stockreports/stock_list/offer_table_window.h"

namespace stockui {

void OfferPrint::read_currencies() {
  currencies_.clear();
  auto rows = source->select("SELECT vta, curs, roun FROM valuta", {});
  if (!rows) return;  // no currency table: every price stays in its currency
  for (size_t i = 0; i < rows->rows.size(); ++i) {
    const rt::Value& code = rows->at(i, "vta");
    if (!code.is_text()) continue;
    const rt::Value& curs = rows->at(i, "curs");
    const rt::Value& roun = rows->at(i, "roun");
    // Codes are stored trimmed and in upper case, and function() looks them up the same way, so
    // "eur " finds EUR. A rate or step that is not a number becomes zero.
    currencies_[rt::ascii_upper(lib::trimmed(code.text()))] = {
        curs.is_number() ? curs.number() : rt::Decimal(),
        roun.is_number() ? roun.number() : rt::Decimal()};
  }
}

void OfferPrint::run(stock::FltLs& o) {
  if (!stock::offer_options_exist(ppath)) {
    messages->ww(-1, stock::offer_text::kNoOptions);
    return;
  }
  auto loaded = stock::load_offer_options(ppath);
  if (!loaded) {
    messages->warn(loaded.error().message);
    return;
  }
  options_ = *loaded;
  // Applies the same list type rule as the dialog, in case the file was saved with a combination
  // it does not allow.
  stock::apply_list_type(options_);
  if (auto text = stock::read_offer_text(dpath, server); text)
    ofptxt_ = *text;
  else
    ofptxt_.clear();
  read_currencies();
  messages->ww(1, kOfferWait);
  auto n = stock::ofpsel(*session, *source, o, options_.tip, options_.svar);
  messages->ww(0);
  if (!n) {
    messages->warn(n.error().message);
    return;
  }
  if (*n == 0) return;
  if (options_.brw) {
    const bool go_on = table ? table() : [this] {
      OfferTableWindow w(*session, parent);
      return w.exec() == QDialog::Accepted;
    }();
    if (!go_on) return;
  }
  // The selection or the table window may leave the cursor on another row, so it goes back to the
  // first.
  if (rt::WorkArea* a = session->area(stock::kOfferCursor)) (void)a->go_top();
  if (listing) listing(std::string(kOfferRange));
}

std::optional<rt::Result<rt::Value>> OfferPrint::function(const rt::ExternalCall& call) const {
  const std::string name = rt::ascii_lower(call.name);
  if (name != "oppft" && name != "oppct" && name != "opvta" && name != "optxt") return std::nullopt;
  if (name == "optxt") return rt::Value::character(stock::optxt(options_, ofptxt_));
  rt::WorkArea* a = session->area(stock::kOfferCursor);
  // Without the cursor, or past its last row, the functions work on an empty row.
  const stock::OfferRow row = a && !a->eof() ? stock::offer_row(*a) : stock::OfferRow{};
  if (name == "opvta") return rt::Value::character(stock::opvta(options_, row));
  const stock::CurrencyLookup currency =
      [this](std::string_view code) -> std::optional<stock::OfferCurrency> {
    auto it = currencies_.find(rt::ascii_upper(lib::trimmed(code)));
    if (it == currencies_.end()) return std::nullopt;
    return it->second;
  };
  if (name == "oppft") return rt::Value::numeric(stock::oppft(options_, row, currency));
  return rt::Value::numeric(stock::oppct(options_, row, currency));
}

}  // namespace stockui
