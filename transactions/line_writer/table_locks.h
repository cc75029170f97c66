// Scope guards of the engine's table writes: the area's order put back, the table's file
// lock (which holds its append lock) and one record's lock, each let go on every path out
// when it was taken here; a lock the caller held already is left held.
#pragma once

#include <fmt/format.h>

#include <string>

#include "runtime/base/error.h"
#include "runtime/session/work_area.h"

namespace trans {

// Puts the area's order back on every path out.
class KeepOrder {
 public:
  explicit KeepOrder(rt::WorkArea& w) : w_(w), order_(w.order()) {}
  ~KeepOrder() { (void)w_.set_order(order_); }
  KeepOrder(const KeepOrder&) = delete;
  KeepOrder& operator=(const KeepOrder&) = delete;

 private:
  rt::WorkArea& w_;
  std::string order_;
};

// The table's file lock (which holds its append lock) for the span of a scope, when the
// caller did not hold it already.
class AppendLock {
 public:
  explicit AppendLock(rt::WorkArea& w) : w_(w), had_(w.table().holds_file_lock()) {}
  ~AppendLock() {
    if (taken_) w_.table().unlock_file();
  }
  AppendLock(const AppendLock&) = delete;
  AppendLock& operator=(const AppendLock&) = delete;

  rt::Status take() {
    if (had_) return rt::Status::ok();
    for (int tries = 0;; ++tries) {
      auto got = w_.flock();
      if (!got) return got.error();
      if (*got) break;
      if (tries >= 4) {
        return rt::Error(rt::err::kLockFailed,
                         fmt::format("{}: the table is locked by another station", w_.dbf()));
      }
    }
    taken_ = true;
    return rt::Status::ok();
  }

 private:
  rt::WorkArea& w_;
  bool had_;
  bool taken_ = false;
};

class RecordLock {
 public:
  RecordLock(rt::WorkArea& w, int32_t recno) : w_(w), recno_(recno) {}
  ~RecordLock() {
    if (taken_) w_.unlock_record(recno_);
  }
  RecordLock(const RecordLock&) = delete;
  RecordLock& operator=(const RecordLock&) = delete;

  rt::Status take() {
    if (w_.table().holds_file_lock() || w_.table().holds_record_lock(static_cast<uint32_t>(recno_)))
      return rt::Status::ok();
    auto got = w_.rlock(recno_);
    if (!got) return got.error();
    if (!*got) {
      return rt::Error(rt::err::kRecordInUse,
                       fmt::format("{}: record {} is locked by another station", w_.dbf(), recno_));
    }
    taken_ = true;
    return rt::Status::ok();
  }

 private:
  rt::WorkArea& w_;
  int32_t recno_;
  bool taken_ = false;
};

}  // namespace trans
