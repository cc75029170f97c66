// rt::RowBuffer: the pending changes of one work area under row or table buffering: for each
// touched row the record as it was read (to compare with the disk at commit) and the record
// as it is now; appended rows carry negative numbers -1, -2 ... until committed.
//
// The buffer holds bytes only; it knows nothing of locks or files. Rows are kept in the order
// GETNEXTMODIFIED walks them: existing rows by record number, then appended rows -1, -2 ...
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/dbf/table.h"

namespace rt {

// CURSORSETPROP("Buffering"): the platform's numbers.
enum class Buffering {
  None = 1,
  PessimisticRow = 2,
  OptimisticRow = 3,
  PessimisticTable = 4,
  OptimisticTable = 5,
};

inline bool is_row_buffering(Buffering b) {
  return b == Buffering::PessimisticRow || b == Buffering::OptimisticRow;
}
inline bool is_pessimistic(Buffering b) {
  return b == Buffering::PessimisticRow || b == Buffering::PessimisticTable;
}

struct BufferedRow {
  int32_t recno = 0;          // > 0 on disk, < 0 appended
  dbf::Record old;            // as read (for an appended row: the blank it started from)
  dbf::Record now;            // as edited
  bool locked_by_us = false;  // a pessimistic lock taken on the first change
  // Memo values set while buffered: the table writes memo text at once, so they wait here
  // until the row is committed.
  std::map<size_t, Value> memos;
  bool appended() const { return recno < 0; }
};

class RowBuffer {
 public:
  bool empty() const { return rows_.empty(); }
  size_t size() const { return rows_.size(); }

  BufferedRow* find(int32_t recno);
  const BufferedRow* find(int32_t recno) const;
  // The row for `recno`, created from `as_read` when it is not buffered yet.
  BufferedRow& touch(int32_t recno, const dbf::Record& as_read);
  // A new appended row holding `blank`; its number is the next negative one.
  BufferedRow& append(const dbf::Record& blank);
  void erase(int32_t recno);
  void clear();

  // Record numbers in GETNEXTMODIFIED order.
  std::vector<int32_t> order() const;
  // The next modified row after `recno` in that order (0 starts from the beginning); 0 at the
  // end.
  int32_t next_after(int32_t recno) const;
  // The number the next appended row gets (-1, -2 ...).
  int32_t appended_count() const { return appended_; }

 private:
  std::map<int32_t, BufferedRow> rows_;
  int32_t appended_ = 0;
};

// GETFLDSTATE of field `i` of `table` for a buffered row (nullptr: unchanged row):
// 1 unchanged, 2 changed, 3 appended unchanged, 4 appended changed.
int field_state(const dbf::Table& table, const BufferedRow* row, size_t i);
// GETFLDSTATE(0): 1 unchanged deletion mark, 2 changed (3 / 4 for an appended row).
int deletion_state(const BufferedRow* row);

}  // namespace rt
