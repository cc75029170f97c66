#include "shell/back_end/line_table_map.h"

namespace shell {

std::unique_ptr<data::TRX> make_line_table_map(App& app, rt::Session& session,
                                               lib::Messages& messages, data::TableOpeners& openers,
                                               const rt::Array& kind_rows) {
  const rt::Value on = app.get("istrx");
  if (on.type() != rt::Type::Logical || on.is_null() || !on.logical()) {
    openers.set_line_table_map({});
    return nullptr;
  }
  auto trx = std::make_unique<data::TRX>(session, messages);
  trx->init(kind_rows, &app);
  trx->attach(openers);
  return trx;
}

}  // namespace shell
