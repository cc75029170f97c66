// flows::WrittenRecords: the records a copy inserted, deleted again when the scope ends unless
// the copy is kept, so that a write that fails part way leaves nothing behind.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/session/session.h"

namespace flows {

class WrittenRecords {
 public:
  explicit WrittenRecords(rt::Session& session) : session_(session) {}
  ~WrittenRecords() {
    if (kept_) return;
    for (const auto& [alias, recno] : records_) {
      rt::WorkArea* w = session_.area(alias);
      if (w && w->go(recno).is_ok()) (void)w->delete_records();
    }
  }
  WrittenRecords(const WrittenRecords&) = delete;
  WrittenRecords& operator=(const WrittenRecords&) = delete;
  rt::Status insert(const std::string& alias, const rt::NameValues& rec) {
    if (rt::Status st = session_.insert_into(alias, rec); !st.is_ok()) return st;
    records_.emplace_back(alias, session_.area(alias)->recno());
    return rt::Status::ok();
  }
  void keep() { kept_ = true; }

 private:
  rt::Session& session_;
  std::vector<std::pair<std::string, int32_t>> records_;
  bool kept_ = false;
};

}  // namespace flows
