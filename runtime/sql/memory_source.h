// rt::sql::MemorySource: a RowSource held in memory, with optional indexes on single columns,
// for tests, benchmarks and small work cursors. Values are fitted to the column types when
// added (texts padded to the width, numbers to the decimals). Writable.
#pragma once

#include <map>
#include <vector>

#include "runtime/sql/row_source.h"

namespace rt::sql {

class MemorySource : public RowSource {
 public:
  explicit MemorySource(std::vector<Column> columns);

  void add_row(std::vector<Value> values);
  // Takes `rows` over without a copy when the source is empty and unindexed and every row
  // holds a value per column that fits it as it is (fits()); else leaves them and is false.
  // take_rows() gives them back and leaves the source empty: rows lent so come back as they
  // were.
  bool lend_rows(std::vector<std::vector<Value>>& rows);
  std::vector<std::vector<Value>> take_rows();
  // Keeps an index on the column from now on (rows added later are indexed too).
  void add_index(int column);
  const std::vector<Value>& row(int64_t row) const { return rows_[static_cast<size_t>(row - 1)]; }

  const std::vector<Column>& columns() const override { return columns_; }
  int64_t row_count() const override { return static_cast<int64_t>(rows_.size()); }
  bool deleted(int64_t row) const override { return deleted_[static_cast<size_t>(row - 1)]; }
  Value value(int64_t row, int column) const override {
    return rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
  }
  bool text_at(int64_t row, int column, std::string_view& out) const override {
    const Value& v = rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
    if (v.is_null() || v.type() != Type::Character) return false;
    out = v.text();
    return true;
  }
  bool indexed(int column) const override;
  std::vector<int64_t> find_equal(int column, const Value& key) const override;
  std::vector<int64_t> find_range(int column, const Value* low, const Value* high) const override;

  Status set_value(int64_t row, int column, const Value& v) override;
  Result<int64_t> append(const std::vector<Value>& values) override;
  Status set_deleted(int64_t row) override;

 private:
  // Values of one column compared by value (texts by bytes); nulls first.
  struct Less {
    bool operator()(const Value& a, const Value& b) const;
  };
  using Index = std::multimap<Value, int64_t, Less>;
  void reindex(int column);

  std::vector<Column> columns_;
  std::vector<std::vector<Value>> rows_;
  std::vector<bool> deleted_;
  std::map<int, Index> indexes_;
};

}  // namespace rt::sql
