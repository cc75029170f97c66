// The line-table map of a firm session: made only while the firm's switch istrx is on, from
// the kind rows (kind code, form code, line table), with the current document's kind and form
// taken from the context. With the switch off no map exists and the openers open tran itself.
#pragma once

#include <memory>

#include "data/table_opening/table_openers.h"
#include "data/table_opening/trx.h"
#include "lib/messages/messages.h"
#include "runtime/session/session.h"
#include "runtime/value/array.h"
#include "shell/session/app.h"

namespace shell {

// The session's map, attached to `openers`; null (and no map on `openers`) when istrx is off.
// The caller keeps the map for as long as `openers` is used.
std::unique_ptr<data::TRX> make_line_table_map(App& app, rt::Session& session,
                                               lib::Messages& messages, data::TableOpeners& openers,
                                               const rt::Array& kind_rows);

}  // namespace shell
