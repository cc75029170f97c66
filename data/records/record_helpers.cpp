/*
 * Evaluates a key expression on another alias's current row, reads record numbers and moves a
 * pointer off the end of file. Both key functions share one helper that selects the alias,
 * evaluates, and selects the caller's area again. The other two reach the area through the session
 * lookup and leave the selection alone.
 */
#include "data/records/record_helpers.h"

#include <fmt/format.h>

#include "runtime/expr/expression.h"

namespace data {
namespace {

rt::Result<std::string> key_on(rt::Session& s, std::string_view f, std::string_view macro) {
  const int selected = s.selected();
  if (auto st = s.select(f); !st.is_ok()) return st.error();
  // The outcome is checked only after the caller's area is selected again, so a failing expression
  // leaves the selection as it was too.
  auto v = rt::evaluate(macro, s, s.settings());
  (void)s.select(selected);
  if (!v) return v.error();
  if (!v->is_text()) {
    return rt::Error(rt::err::kDataTypeMismatch,
                     fmt::format("The key '{}' on {} is not a text", macro, f));
  }
  return v->text();
}

}  // namespace

rt::Result<std::string> rtk(rt::Session& s, std::string_view f, std::string_view macro) {
  return key_on(s, f, macro);
}

rt::Result<std::string> rk(rt::Session& s, std::string_view f, std::string_view macro) {
  return key_on(s, f, macro);
}

rt::Result<int32_t> pz(rt::Session& s, std::string_view f) {
  rt::WorkArea* w = nullptr;
  if (f.empty()) {
    w = s.current();
    if (!w) return rt::Error(rt::err::kNoTableInUse, "pz: no table is in use");
  } else {
    auto found = s.find(f);
    if (!found) return found.error();
    w = *found;
  }
  return w->eof() || w->bof() ? 0 : w->recno();
}

rt::Result<bool> ceof(rt::Session& s, std::string_view f) {
  auto found = s.find(f);
  if (!found) return found.error();
  rt::WorkArea* w = *found;
  if (!w->eof()) return true;
  // An empty table stays at end of file after go_top, so false does not promise a current row.
  if (auto st = w->go_top(); !st.is_ok()) return st.error();
  return false;
}

}  // namespace data
