/*
 * Seals the clear connection strings in the first record of a firm's vzini.dbf. It works in three
 * stages: seal in memory, widen the columns, then write, so a failure in the first two leaves the
 * stored strings as they were. The table is opened shared in a free area, and once it is open
 * every return closes it and selects the caller's area again.
 */
#include "shell/session/firm_secrets.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/ascii.h"
#include "runtime/value/blanks.h"
#include "shell/users/users_table.h"

namespace shell {
namespace {

constexpr const char* kTable = "vzini";
constexpr const char* kColumns[] = {"cs", "mpath"};
constexpr int kWidest = 254;

// Gives 0 for a missing or non-character field, so the width checks below count such a field as
// too narrow.
int width_of(const rt::WorkArea& a, std::string_view field) {
  for (const rt::FieldInfo& f : a.afields())
    if (rt::ascii_iequal(f.name, field) && f.type == 'C') return f.width;
  return 0;
}

std::string text_of(const rt::WorkArea& a, std::string_view field) {
  auto v = a.value(field);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_blanks(v->text()));
}

}  // namespace

rt::Status seal_firm_connections(rt::Session& session, lib::Messages& messages,
                                 const std::string& folder_in, const lib::SecretStore& secrets) {
  if (secrets.key() == nullptr) return {};
  const std::string folder = data::with_trailing_separator(folder_in);
  const std::string path = folder + kTable + ".dbf";
  if (!rt::os::file_exists(rt::os::map_path(path))) return {};
  const int caller = session.selected();
  rt::UseOptions o;
  o.alias = kTable;
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  auto opened = session.use(path, o);
  if (!opened)
    return rt::Error(opened.error().number, fmt::format("{}: {}", path, opened.error().message));
  const auto close = [&] {
    if (rt::WorkArea* a = session.area(kTable)) session.close(a->number());
    (void)session.select(caller);
  };
  rt::WorkArea* a = *opened;
  if (!a->go_top() || a->eof()) {
    close();
    return {};
  }
  rt::NameValues sealed;
  size_t longest = 0;
  for (const char* column : kColumns) {
    if (!a->field_index(column)) continue;
    const std::string stored = text_of(*a, column);
    auto s = secrets.seal_connection(stored);
    if (!s) {
      close();
      return s.error();
    }
    // A value that sealing leaves unchanged is not written, which is why a repeated start does not
    // touch the file.
    if (*s == stored) continue;
    if (s->size() > static_cast<size_t>(kWidest)) {
      close();
      return rt::Error(rt::err::kNumericOverflow,
                       fmt::format("{}.{}: sirul de conectare nu incape criptat in {} caractere; "
                                   "ramane necriptat. Scurtati-l (parola) si porniti din nou.",
                                   path, column, kWidest));
    }
    longest = std::max(longest, s->size());
    sealed.emplace_back(column, rt::Value::character(*s));
  }
  if (sealed.empty()) {
    close();
    return {};
  }
  // The longest sealed string sets the need for both columns, even one with nothing to seal: with
  // a longest of 120, a C(60) column goes to C(254) and a C(150) one stays.
  for (const char* column : kColumns) {
    if (!a->field_index(column) || width_of(*a, column) >= static_cast<int>(longest)) continue;
    (void)chkfield(session, messages, folder, kTable, {column, 'C', kWidest}, true);
    // The result of chkfield is dropped because the width read here decides. The area is looked up
    // again by alias, as the pointer from before the widening may be stale.
    a = session.area(kTable);
    if (a == nullptr || width_of(*a, column) < static_cast<int>(longest)) {
      close();
      return rt::Error(rt::err::kFileAccessDenied,
                       fmt::format("{}.{}: coloana nu s-a putut largi pentru sirul de conectare "
                                   "criptat; ramane necriptat pana la o pornire cand nicio alta "
                                   "statie nu lucreaza in firma.",
                                   path, column));
    }
  }
  // The sealed values came from the first record, so the record pointer must be back there before
  // the replace.
  rt::Status st = a->go_top();
  if (st) st = a->replace(sealed);
  if (st) st = a->flush();
  close();
  if (!st) return rt::Error(st.error().number, fmt::format("{}: {}", path, st.error().message));
  return {};
}

}  // namespace shell
