// Seeking a document's live header: seek_live(a, key) puts `a` (its document-key order
// current) on the first header with key `key` that is not marked deleted and answers true;
// false when the seek misses, when only deleted headers carry the key, or when a field of a
// header passed over cannot be read.
#pragma once

#include <string>

#include "data/keys.h"
#include "runtime/base/error.h"
#include "runtime/session/work_area.h"

namespace trans {

inline rt::Result<bool> seek_live(rt::WorkArea& a, const std::string& key) {
  auto hit = a.seek(rt::Value::character(key));
  if (!hit) return hit.error();
  if (!*hit) return false;
  while (!a.eof() && a.deleted()) {
    if (auto st = a.skip(1); !st) return st.error();
    if (a.eof()) return false;
    auto k = a.value("fetr");
    auto f = a.value("fldo");
    auto n = a.value("nrdo");
    if (!k || !f || !n) return false;
    auto here = data::doc_key(k->text(), f->text(), n->number());
    if (!here || *here != key) return false;
  }
  return !a.eof();
}

}  // namespace trans
