/*
 * Fills a cursor from a collection, joins column values into one text and closes cursors, working
 * through a data session. The procedures that create or scan a cursor take an EnvGuard before
 * touching it, so every later return, early error returns included, runs its destructor. Session
 * errors are passed to the caller, and a partly joined text is dropped with them; closeif alone
 * reports nothing.
 */
#include "lib/collections/session_procs.h"

#include <fmt/format.h>

#include "lib/values/text_form.h"
#include "lib/values/text_helpers.h"
#include "runtime/session/env_guard.h"
#include "runtime/sql/session_source.h"
#include "runtime/value/codepage.h"

namespace lib {
namespace {

// Null values and empty object pointers are turned away before class_name is called. rfind from
// position 0 can match only at the start, so "rcoll" is not a list here.
bool is_list(const rt::Value& v) {
  if (v.type() != rt::Type::Object || v.is_null() || !v.object()) return false;
  return rt::cp::lower(v.object()->class_name(), rt::CodePage::Cp1250).rfind("coll", 0) == 0;
}

}  // namespace

rt::Status coll2ali(const Collection& c, rt::Session& session, std::string_view cursor,
                    std::string_view option,
                    const std::function<void(std::string_view alias)>& browse) {
  rt::EnvGuard env(session);
  // Closing a cursor left by an earlier call keeps its rows out of the new result.
  if (session.used(cursor)) (void)session.close(cursor);
  auto area = session.create_cursor(cursor, "item C(40), key C(40), descr M");
  if (!area) return area.error();
  for (const Collection::Entry& e : c.entries()) {
    std::string item;
    std::string descr;
    if (is_list(e.item)) {
      auto sub = std::dynamic_pointer_cast<Collection>(e.item.object());
      if (sub) {
        item = sub->name;
        for (const Collection::Entry& s : sub->entries()) {
          descr += s.key + "\t=\t" + text_form(s.item) + "\r\n";
        }
      } else {
        // The class name matched but the object is no Collection, so only its name property can be
        // shown and descr stays empty.
        auto n = e.item.object()->get_property("name");
        if (n) item = text_form(*n);
      }
    } else {
      item = text_form(e.item);
    }
    auto st = session.insert_into(cursor, {{"item", rt::Value::character(item)},
                                           {"key", rt::Value::character(e.key)},
                                           {"descr", rt::Value::memo(descr)}});
    if (!st) return st;
  }
  // The guard is still alive here, so the work area is put back only after browse returns.
  if (option == "/brow" && browse) browse(cursor);
  return {};
}

rt::Result<std::string> grconcat(rt::Session& session, std::string_view alias,
                                 std::string_view field, std::string_view delimiter,
                                 std::string_view quote) {
  rt::EnvGuard env(session, {alias});
  auto area = session.find(alias);
  if (!area) return area.error();
  rt::WorkArea* a = *area;
  auto index = a->field_index(field);
  if (!index) {
    return rt::Error(rt::err::kFieldNotFound,
                     fmt::format("grconcat: field '{}' is not found in '{}'", field, alias));
  }
  std::string out;
  // A flag rather than out.empty(), because a blank first value with empty quotes leaves out empty
  // yet still needs a delimiter after it.
  bool first = true;
  auto st = a->scan(rt::Scope::all(), [&]() -> rt::Result<bool> {
    auto v = a->value(*index);
    if (!v) return v.error();
    if (!first) out += delimiter;
    first = false;
    out += std::string(quote) + trimmed(text_form(*v, session.settings())) + std::string(quote);
    return true;
  });
  if (!st) return st.error();
  return out;
}

rt::Result<std::string> ing(rt::Session& session, std::string_view select) {
  auto r = rt::sql::execute(session, select);
  if (!r) return r.error();
  std::string out;
  for (size_t i = 0; i < r->rows.size(); ++i) {
    if (i) out += ',';
    if (!r->rows[i].empty()) out += text_form(r->rows[i][0], session.settings());
  }
  return out;
}

void closeif(rt::Session& session, std::string_view aliases) {
  size_t start = 0;
  // With "a,b" start goes 0, 2, 4 and the loop ends; an empty list makes one pass that finds no
  // alias.
  while (start <= aliases.size()) {
    size_t comma = aliases.find(',', start);
    if (comma == std::string_view::npos) comma = aliases.size();
    std::string alias = trimmed(aliases.substr(start, comma - start));
    if (!alias.empty() && session.used(alias)) (void)session.close(alias);
    start = comma + 1;
  }
}

}  // namespace lib
