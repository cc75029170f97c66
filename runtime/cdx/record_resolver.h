// RecordResolver: the names an index key or FOR expression reads, answered from one record
// image of a table: its fields (bare or under the table's alias), DELETED() and RECNO() of
// that record; a field name longer than ten bytes (as a container names fields) finds the
// field by its first ten. Anything else (variables, other work areas, user functions) goes to the
// `outer` resolver when there is one, else it is unknown.
//
// The record bytes are not copied: set_record() keeps a view, which must stay valid while
// expressions are evaluated. peek() decodes a field once per set_record() into a Value kept
// here and refilled in place for the next record, so a scan builds no value per field read.
// field_in_place() gives a character field's place in the record with the table's layout
// stamp, so that a bound filter reads it per row without a call until the table is rebuilt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/expr/resolver.h"

namespace rt::cdx {

class RecordResolver : public Resolver {
 public:
  RecordResolver(const dbf::Table& table, Resolver* outer);

  void set_record(std::string_view bytes, uint32_t recno) {
    bytes_ = bytes;
    recno_ = recno;
    ++row_;
  }

  Result<Slot> bind(const NameRef& ref) override;
  Result<Value> value(Slot slot) override;
  const Value* peek(Slot slot) override;
  bool text_in_place(Slot slot, std::string_view& out) override;
  bool field_in_place(Slot slot, FieldInPlace& out) override;
  bool is_array(std::string_view name) override;
  Result<Value> array_element(std::string_view name, int row, int col) override;
  Array* array(std::string_view name) override;
  std::optional<Result<Value>> call(const ExternalCall& call) override;

 private:
  const dbf::Table& table_;
  Resolver* outer_;
  std::string alias_;  // the table's file name without folder and extension, lower case
  std::vector<Slot> outer_slots_;
  std::string_view bytes_;
  uint32_t recno_ = 0;
  uint64_t row_ = 1;            // counts set_record() calls
  std::vector<Value> decoded_;  // per field, valid when decoded_row_ matches row_
  std::vector<uint64_t> decoded_row_;
};

}  // namespace rt::cdx
