/*
 * Decides whether a user's level is enough for a named operation, by looking the name up in a
 * levels table. policy_check() picks the table, takes the name from the call or else from the
 * calling procedure, and adds a row without a level when there is none. The table is opened under
 * its own alias in a free area, and messages are shown while it is still open; it is closed before
 * the caller's area is selected again.
 */
#include "shell/rights/operation_levels.h"

#include <fmt/format.h>

#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "shell/users/users_table.h"

namespace shell {

std::string operation_levels_path(const std::string& firm_folder,
                                  const std::string& companion_root) {
  if (!rt::trim_blanks(companion_root).empty()) {
    const std::string l = data::with_trailing_separator(companion_root) + "policyL.dbf";
    if (rt::os::file_exists(rt::os::map_path(l))) return l;
  }
  return data::with_trailing_separator(firm_folder) + "policy.dbf";
}

bool policy_check(rt::Session& session, lib::Messages& messages, const OperationCall& call,
                  const std::string& firm_folder, const std::string& companion_root,
                  LevelEditor* editor) {
  const int caller = session.selected();
  const bool given = !rt::trim_blanks(call.host).empty() && !rt::trim_blanks(call.prog).empty();
  // Caller names are put in small letters, given ones are taken as written, and the lookup is
  // exact: a given LISTA_VANZARI does not find lista_vanzari and gets a row of its own.
  const std::string prog(rt::trim_blanks(given ? call.prog : rt::ascii_lower(call.caller)));
  const std::string host(rt::trim_blanks(given ? call.host : rt::ascii_lower(call.caller_host)));
  const bool quiet = rt::ascii_lower(call.opt).find("/quiet") != std::string::npos;
  auto opened =
      session.use(operation_levels_path(firm_folder, companion_root),
                  rt::UseOptions::again_in_free_area("policy", rt::dbf::OpenMode::Shared));
  if (!opened) {
    if (!quiet) messages.ww(-1, opened.error().message);
    (void)session.select(caller);
    return false;
  }
  rt::WorkArea& t = **opened;
  int level = 0;
  bool found = false;
  (void)t.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    if (t.deleted()) return true;
    auto v = t.value("prog");
    if (!v || !v->is_text() || std::string(rt::trim_blanks(v->text())) != prog) return true;
    auto l = t.value("level");
    level = l && l->is_number() ? l->as_int() : 0;
    found = true;
    return false;
  });
  if (!found && !prog.empty()) {
    rt::Status st = t.append_blank();
    if (st)
      st = t.replace({{"prog", rt::Value::character(prog)}, {"host", rt::Value::character(host)}});
    if (st) st = t.flush();
    if (st && call.ulevel == 1 && editor != nullptr) {
      // The editor may move to another row as well as change the level, so the new row's number is
      // kept and its level read again afterwards.
      const int32_t row = t.recno();
      editor->edit_levels(t);
      if (t.go(row)) {
        auto l = t.value("level");
        level = l && l->is_number() ? l->as_int() : 0;
      }
    }
  }
  // The stored level is the highest user number let through: 4 passes users 1 to 4 and refuses 5.
  // Level 0, as in a newly added row, passes nobody.
  const bool allowed = call.ulevel >= 1 && call.ulevel <= 6 && level >= 1 && call.ulevel <= level;
  if (!allowed && !given && !quiet) {
    messages.ww(-1,
                fmt::format("Operatia necesita nivelul \"{}\"", rt::ascii_upper(utype(level, 0))));
  }
  session.close(t.number());
  (void)session.select(caller);
  return allowed;
}

}  // namespace shell
