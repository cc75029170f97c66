// The firm's rule for an issue beyond stock, read from its settings into the stock settings of
// the engine: `stnegw` (1 allows, 2 warns, 3 refuses but for the lines the exception condition
// `stnegexc` names). An exception that cannot be read is said, and none applies.
#pragma once

#include <string_view>

#include "lib/messages/messages.h"
#include "shell/session/app.h"
#include "transactions/line_writer/stock.h"

namespace trans {

inline constexpr std::string_view kStnegexcGresita =
    "Conditia de exceptie la stocul negativ nu poate fi citita: ";

void read_negative_stock(const shell::App& app, lib::Messages& messages, StockSettings& stock);

}  // namespace trans
