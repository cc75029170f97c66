/*
 * Fills the stock settings from the firm's settings; a level that is not a number counts as 0.
 */
#include "transactions/line_writer/firm_negative_stock.h"

#include <string>

#include "data/conditions/condition.h"
#include "lib/values/text_helpers.h"

namespace trans {

void read_negative_stock(const shell::App& app, lib::Messages& messages, StockSettings& stock) {
  const rt::Value level = app.get("stnegw");
  stock.stnegw = level.is_number() ? level.as_int() : 0;
  // Cleared before the early returns, so an exception from an earlier read cannot survive a
  // setting now empty or unreadable.
  stock.stnegexc.reset();
  const rt::Value exc = app.get("stnegexc");
  const std::string text = exc.is_text() ? lib::trimmed(exc.text()) : std::string();
  if (text.empty()) return;
  auto condition = data::Condition::parse(text);
  if (!condition) {
    messages.warn(std::string(kStnegexcGresita) + text + "\n" + condition.error().message);
    return;
  }
  stock.stnegexc = std::move(*condition);
}

}  // namespace trans
