// The table `usersft` of the users folder: for every user and every document kind and form of
// the firm's kind table `fetr`, whether the user may work with it. One row per user, kind code
// `cdetr` and form code `cdotr`, with the level the kind asks (`ulevel`: the highest level of
// the kind table's rows of that kind and form), the user's level and `ok` (first: the user's
// level number not above the kind's, then as root edits it). Tags `ncc` (name + cdetr + cdotr)
// and `ccn` (cdetr + cdotr + name). Only kinds whose code begins with a lower-case letter
// take part.
//
// usersft_sync() keeps the table in step with the users and the kinds: it makes the table
// when missing, adds the rows of new pairs, marks for deletion the rows of users or kinds that
// are gone, and leaves the values of the other rows as they are.
#pragma once

#include <string>

#include "lib/messages/messages.h"
#include "runtime/base/error.h"
#include "runtime/session/session.h"

namespace shell {

struct SyncCounts {
  bool created = false;
  int added = 0;
  int marked = 0;
};

// `fetr_path`: the firm's kind table. The counts are shown ("<n> pozitii adaugate",
// "<n> pozitii marcate la stergere", each waiting for a key) when not zero.
rt::Result<SyncCounts> usersft_sync(rt::Session& session, lib::Messages& messages,
                                    const std::string& users_folder, const std::string& fetr_path);

// After the window: rows marked for deletion are packed after "Stergeti <n> pozitii marcate? ";
// a table another station holds keeps its marks ("Stergera efectiva nu s-a efectuat. Probabil
// fisierul este folosit.").
void pack_marked(rt::Session& session, lib::Messages& messages, const std::string& table_path,
                 bool ask = true);

// The kinds window's level rule, on the current row of the kind table open in `fetr`: on the
// first row of its description (`detr`, record order) the level goes to every row of the same
// kind code, on any other row to that row only. Only root (`editor_level` 1) changes levels:
// any other level is refused (kFileAccessDenied) and writes nothing.
bool first_of_description(rt::WorkArea& fetr);
rt::Status set_kind_level(rt::WorkArea& fetr, int level, int editor_level);

}  // namespace shell
