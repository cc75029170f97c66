// Seeking a document's live header: seek_live(a, key) puts `a` (its document-key order
// current) on the first header with key `key` that is not marked deleted and answers true;
// false when the seek misses, when only deleted headers carry the key, or when a field of a
// header passed over cannot be read.
//
// LiveHeader does the whole lookup the header writers share: the header table by its alias,
// its document-key order, the document's key, seek_live; the session's selected area and the
// table's order come back when the LiveHeader ends.
#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

#include "data/documents/keys.h"
#include "runtime/base/error.h"
#include "runtime/session/keep_selected.h"
#include "runtime/session/session.h"
#include "runtime/session/work_area.h"
#include "transactions/line_writer/table_locks.h"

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

class LiveHeader {
 public:
  explicit LiveHeader(rt::Session& session) : session_(session), keep_(session) {}
  LiveHeader(const LiveHeader&) = delete;
  LiveHeader& operator=(const LiveHeader&) = delete;

  // Seeks the document's live header in the header table `alias` (order `tag`): true when
  // there is one, area() then standing on it. An error when the table is not open.
  rt::Result<bool> seek(std::string_view alias, std::string_view tag, std::string_view fetr,
                        std::string_view fldo, const rt::Decimal& nrdo) {
    area_ = session_.area(alias);
    if (!area_)
      return rt::Error(rt::err::kNoTableInUse, fmt::format("The headers {} are not open", alias));
    if (!order_) order_.emplace(*area_);
    if (auto st = area_->set_order(tag); !st) return st.error();
    auto key = data::doc_key(fetr, fldo, nrdo);
    if (!key) return key.error();
    return seek_live(*area_, *key);
  }
  // The header table of the last seek that gave no error.
  rt::WorkArea& area() const { return *area_; }

 private:
  rt::Session& session_;
  rt::KeepSelected keep_;
  std::optional<KeepOrder> order_;
  rt::WorkArea* area_ = nullptr;
};

}  // namespace trans
