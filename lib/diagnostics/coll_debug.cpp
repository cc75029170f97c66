/*
 * Walks a collection and those nested in it depth first, copying the entries into each one's items
 * array; both entry points share fill and start with a fresh done set.
 */
#include "lib/diagnostics/coll_debug.h"

#include <set>

namespace lib {
namespace {

void fill(Collection& c, bool with_keys, bool rebuild, std::set<const Collection*>& done) {
  // Marked before descending, so a ring meets its own mark and stops.
  if (!done.insert(&c).second || c.empty()) return;
  const auto& entries = c.entries();
  if (rebuild || !c.items) {
    rt::Array a(entries.size(), with_keys ? 2 : 0);
    for (size_t i = 0; i < entries.size(); ++i) {
      if (with_keys) {
        a.at(i + 1, 1) = entries[i].item;
        a.at(i + 1, 2) = rt::Value::character(entries[i].key);
      } else {
        a.at(i + 1) = entries[i].item;
      }
    }
    c.items = std::move(a);
  }
  // Runs even when this copy was kept, so nested collections still get theirs.
  for (const auto& e : entries) {
    if (e.item.type() != rt::Type::Object || e.item.is_null()) continue;
    if (auto* sub = dynamic_cast<Collection*>(e.item.object().get()))
      fill(*sub, with_keys, rebuild, done);
  }
}

}  // namespace

void colldebug(Collection& c) {
  std::set<const Collection*> done;
  fill(c, false, true, done);
}

void cdbg(Collection& c, bool all) {
  std::set<const Collection*> done;
  fill(c, true, all, done);
}

}  // namespace lib
