// Where tables are open across the data sessions: usedx finds the first session in which a
// table file is open; wdbf and wdbf1 list the aliases of one session into a text file for
// the developer. Sessions are numbered as the platform numbers them (1 the default one); the
// caller says which exist through a lookup that gives null for a number not in use.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "runtime/session/session.h"

namespace lib {

using SessionLookup = std::function<rt::Session*(int number)>;

// usedx: the number of the first data session, 1 to 500, in which the file `file` of
// `folder` (".dbf" when it has no extension) is open under some alias; 0 when none.
int usedx(const SessionLookup& sessions, std::string_view folder, std::string_view file);

// Where the listing files go: `folder`, then `edit` opens the file without waiting (empty:
// the file is only written).
struct OpenTablesOutput {
  std::filesystem::path folder;
  std::function<void(const std::filesystem::path&)> edit = {};
};

// wdbf: "wdbf<n>.txt", one line per alias open in session `number`: the alias, a tab and
// its file (empty for a cursor); lines end with a line feed. A session number not in use is
// err::kFunctionArgument.
rt::Status wdbf(const SessionLookup& sessions, const OpenTablesOutput& out, int number = 1);
// wdbf1: "wdbf1<n>.txt", the same with a third column, after a tab, the alias's record count.
rt::Status wdbf1(const SessionLookup& sessions, const OpenTablesOutput& out, int number = 1);

}  // namespace lib
