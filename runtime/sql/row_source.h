// rt::sql::RowSource: what the local SQL engine needs of a table or cursor to read it (and, as
// the target of INSERT, UPDATE or DELETE, to write it). Rows are record numbers 1..row_count().
// Adapters over work areas, tables by path and cursors implement it; MemorySource is one in
// memory for tests and benchmarks.
//
// Index lookups are optional: a source that has an index whose key is exactly a column (a
// CDX tag on the field) says so in indexed() and answers find_equal / find_range with the
// record numbers, in any order. The engine re-checks every condition on the rows it gets, so
// a lookup may return more rows than match (a tag on a trimmed or upper-cased key), never
// fewer. Values given to the lookups have the column's type.
//
// A source may also offer lookups on compound keys (compound_key.h): compound_keys() lists
// them, and find_key answers the rows whose key begins with the prefix that equality values
// for its leading components make, again possibly more rows than match, never fewer.
//
// A source is used from one thread at a time, and must stay unchanged while a statement
// reads it; writes come only after the statement's rows have all been computed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/error.h"
#include "runtime/sql/column_type.h"
#include "runtime/sql/compound_key.h"
#include "runtime/value/value.h"

namespace rt::sql {

class RowSource {
 public:
  virtual ~RowSource() = default;

  virtual const std::vector<Column>& columns() const = 0;
  virtual int64_t row_count() const = 0;
  virtual bool deleted(int64_t row) const = 0;
  // The value of a column, C fields at their full width.
  virtual Value value(int64_t row, int column) const = 0;
  // The text of a C column's value as the source holds it, when it can give it without
  // making a value (the bytes value() would give; false for a null or another column type).
  // The bytes stay valid until the source's next read.
  virtual bool text_at(int64_t /*row*/, int /*column*/, std::string_view& /*out*/) const {
    return false;
  }
  // The same for a number: its canonical text (value_codec.h) when the source holds it
  // written so, without making the number; false otherwise (value() then gives it).
  virtual bool number_text_at(int64_t /*row*/, int /*column*/, std::string_view& /*out*/) const {
    return false;
  }

  virtual bool indexed(int /*column*/) const { return false; }
  virtual std::vector<int64_t> find_equal(int /*column*/, const Value& /*key*/) const { return {}; }
  // Rows with low <= value <= high; a null pointer leaves that side open.
  virtual std::vector<int64_t> find_range(int /*column*/, const Value* /*low*/,
                                          const Value* /*high*/) const {
    return {};
  }

  // Rows whose text begins with prefix (the = rule); by default the range from prefix to the
  // next text after every text that begins with it.
  virtual std::vector<int64_t> find_prefix(int column, const std::string& prefix) const;

  virtual const std::vector<CompoundKey>& compound_keys() const;
  // Rows of compound key `key` (its place in compound_keys()) for values of its leading
  // components, in key order; nullopt when no lookup can be made (every row is then read).
  virtual std::optional<std::vector<int64_t>> find_key(
      size_t /*key*/, const std::vector<KeyMatch>& /*leading*/) const {
    return std::nullopt;
  }

  // The statement has read every row it reads (its writes, if any, follow): a source that
  // kept a lock over the reads lets it go.
  virtual void end_reads() const {}

  // Writes. The defaults refuse: the source is read-only (err::kFileIsReadOnly).
  virtual Status set_value(int64_t row, int column, const Value& v);
  // A new row with one value per column, in column order; gives its record number.
  virtual Result<int64_t> append(const std::vector<Value>& values);
  virtual Status set_deleted(int64_t row);
};

}  // namespace rt::sql
