/*
 * Reads and writes one sealed password per name in a small table, opened in an area of its own for
 * the length of a call. Reading a value without the seal prefix goes on through the store
 * function, which seals it in place; find serves both directions and skips deleted rows.
 */
#include "shell/rights/share_password.h"

#include "data/table_opening/folder_roles.h"
#include "runtime/os/file_ops.h"
#include "runtime/os/path_map.h"
#include "runtime/value/blanks.h"

namespace shell {
namespace {

using rt::Value;

constexpr int kWidth = 200;

std::string path_of(const std::string& folder) {
  return data::with_trailing_separator(folder) + "protshare.dbf";
}

std::string text_of(const rt::WorkArea& a, std::string_view name) {
  auto v = a.value(name);
  if (!v || !v->is_text()) return {};
  return std::string(rt::trim_blanks(v->text()));
}

// The live row of `name`, the area on it; 0 when there is none.
int32_t find(rt::WorkArea& a, std::string_view name) {
  int32_t at = 0;
  (void)a.scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    // Returning true moves on to the next row, false stops there. Both names are trimmed because
    // the field is padded with blanks to its width.
    if (a.deleted() || text_of(a, "name") != rt::trim_blanks(name)) return true;
    at = a.recno();
    return false;
  });
  return at;
}

}  // namespace

rt::Result<std::string> share_password(rt::Session& session, const std::string& users_folder,
                                       const lib::SettingsKey& key, std::string_view name) {
  const std::string path = path_of(users_folder);
  if (!rt::os::file_exists(rt::os::map_path(path))) return std::string();
  const int caller = session.selected();
  auto a = session.use(
      path, rt::UseOptions::again_in_free_area("protshare", rt::dbf::OpenMode::ReadOnly));
  if (!a) {
    (void)session.select(caller);
    return a.error();
  }
  std::string stored;
  if (find(**a, name) > 0) stored = text_of(**a, "pw");
  // The value was copied out, so the area can go before the rewrite below opens the table again
  // for writing.
  session.close((*a)->number());
  (void)session.select(caller);
  if (!stored.empty() && stored.substr(0, lib::kSealPrefix.size()) != lib::kSealPrefix) {
    // An older table kept it in the clear: it is read this once and kept sealed from now on.
    (void)store_share_password(session, users_folder, key, name, stored);
    return stored;
  }
  return key.decrypt(stored);
}

rt::Status store_share_password(rt::Session& session, const std::string& users_folder,
                                const lib::SettingsKey& key, std::string_view name,
                                std::string_view password) {
  const std::string path = path_of(users_folder);
  const int caller = session.selected();
  rt::WorkArea* a = nullptr;
  if (!rt::os::file_exists(rt::os::map_path(path))) {
    auto c = session.create_table(path, {{"name", 'C', 10}, {"pw", 'C', kWidth}}, "protshare");
    if (!c) return c.error();
    a = *c;
  } else {
    auto u = session.use(
        path, rt::UseOptions::again_in_free_area("protshare", rt::dbf::OpenMode::Shared));
    if (!u) return u.error();
    a = *u;
  }
  // An empty password is stored as an empty field, not sealed; the row itself stays.
  const std::string form = password.empty() ? std::string() : key.encrypt(password);
  rt::Status st;
  // The limit applies to the sealed form, which must fit the pw column. Checking before the row is
  // sought means a refused password leaves no blank row behind.
  if (form.size() > static_cast<size_t>(kWidth)) {
    st = rt::Error(rt::err::kNumericOverflow, path + ": the share password is too long");
  } else {
    const int32_t at = find(*a, name);
    // Reuses the live row when there is one, so changing a password does not add rows.
    st = at > 0 ? a->go(at) : a->append_blank();
    if (st) {
      st = a->replace({{"name", Value::character(std::string(rt::trim_blanks(name)))},
                       {"pw", Value::character(form)}});
    }
    if (st) st = a->flush();
  }
  session.close(a->number());
  (void)session.select(caller);
  return st;
}

}  // namespace shell
