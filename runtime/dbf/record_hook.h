// rt::dbf::RecordHook: what a table tells the indexes (or anyone else who must stay in step
// with its records) about each change of a record.
//
// Contract, for every append, record write and delete / recall mark:
//   1. the table takes the lock that guards the write (the record lock, or the header lock
//      for an append) and the memo values of the new record are already stored;
//   2. check() is called on every attached hook, in the order they were attached; the first
//      that fails stops the write: nothing is written to the table, its error is returned to
//      the caller (a candidate key duplicate refuses the record this way);
//   3. the record bytes are written (and, for an append, the record count);
//   4. apply() is called on every hook, still under the same lock. A failing apply() does not
//      undo the written record; its error is returned to the caller (the index is then out of
//      step and must be rebuilt).
// After a pack, zap or structure change (all done with the table open exclusively) the
// record numbers and contents change wholesale: rebuilt() is called once, and the hook
// rebuilds from the table.
//
// old_record is the record as it is on disk before the write (nullopt for an append);
// new_record is the full record as it will be written, deleted mark included. Field values
// are decoded from these bytes with Table::value(bytes, field). Hooks are called from the
// thread that writes; a hook needs no locking of its own for the table's sake.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/base/error.h"

namespace rt::dbf {

class Table;

class RecordHook {
 public:
  virtual ~RecordHook() = default;

  virtual Status check(const Table& table, uint32_t recno,
                       std::optional<std::string_view> old_record, std::string_view new_record) = 0;
  virtual Status apply(const Table& table, uint32_t recno,
                       std::optional<std::string_view> old_record, std::string_view new_record) = 0;
  virtual Status rebuilt(const Table& table) = 0;
  // True while the hook has nothing to check or keep for any write (the table's appends may
  // then go out together, see Table::append_all).
  virtual bool idle() const { return false; }
};

}  // namespace rt::dbf
