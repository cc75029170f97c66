// Pending buffered changes of a cursor adapter's cursor, before a re-query or a release:
// counted, put to the user as one question, and saved or dropped as answered.
//
// - findchanges counts the rows of the table buffer: the modified ones (appended, changed and
//   deleted rows, walked in the buffer's order) and, among them, the deleted ones. The record
//   pointer and the selected work area are as before afterwards.
// - tbuffchanges in mode "do" saves on "Da" (or without asking when `quiet`): every pending
//   row is written, going on past rows that fail, over what other users changed meanwhile.
//   A failed save reverts every pending row and shows the last error. "Nu" reverts them. Any
//   other mode asks whether to drop them: "Da" reverts, "Nu" leaves them pending.
// Returns whether the cursor holds no pending change afterwards; an alias that is not open
// has none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/messages/messages.h"
#include "runtime/session/session.h"

namespace sql {

struct ChangeCount {
  int modified = 0;  // deleted rows included
  int deleted = 0;
};

// The status line shows what is being searched unless `quiet`.
ChangeCount findchanges(rt::Session& session, lib::Messages& messages, std::string_view alias,
                        bool quiet = false);

// The question of tbuffchanges: `fields` the changed fields of the current row under row
// buffering, else the counts of the table buffer. `save` words it for mode "do".
std::string changes_question(std::optional<int> fields, ChangeCount count, bool save);

// `host_top`: the host window's top, the question placed 133 pixels above it (not above 0);
// without a host it is centred.
bool tbuffchanges(rt::Session& session, lib::Messages& messages, std::string_view alias,
                  std::string_view mode, bool quiet, std::optional<int> host_top = std::nullopt);

}  // namespace sql
