#include "runtime/sql/memory_source.h"

#include <fmt/format.h>

#include "runtime/sql/value_codec.h"

namespace rt::sql {

MemorySource::MemorySource(std::vector<Column> columns) : columns_(std::move(columns)) {}

bool MemorySource::Less::operator()(const Value& a, const Value& b) const {
  if (a.is_null() || b.is_null()) return a.is_null() && !b.is_null();
  if (a.is_text() && b.is_text()) return a.text() < b.text();
  if (a.is_number() && b.is_number()) return a.number() < b.number();
  switch (a.type()) {
    case Type::Date:
      return a.date() < b.date();
    case Type::DateTime:
      return a.datetime() < b.datetime();
    case Type::Logical:
      return a.logical() < b.logical();
    default:
      return false;
  }
}

void MemorySource::add_row(std::vector<Value> values) {
  values.resize(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) fit_in_place(values[c], columns_[c].type);
  rows_.push_back(std::move(values));
  deleted_.push_back(false);
  const int64_t row = row_count();
  for (auto& [column, index] : indexes_) index.emplace(rows_.back()[column], row);
}

bool MemorySource::lend_rows(std::vector<std::vector<Value>>& rows) {
  if (!rows_.empty() || !indexes_.empty()) return false;
  for (const auto& values : rows) {
    if (values.size() != columns_.size()) return false;
    for (size_t c = 0; c < columns_.size(); ++c)
      if (!fits(values[c], columns_[c].type)) return false;
  }
  rows_ = std::move(rows);
  rows.clear();
  deleted_.assign(rows_.size(), false);
  return true;
}

std::vector<std::vector<Value>> MemorySource::take_rows() {
  std::vector<std::vector<Value>> out = std::move(rows_);
  rows_.clear();
  deleted_.clear();
  for (auto& [column, index] : indexes_) index.clear();
  return out;
}

void MemorySource::add_index(int column) {
  indexes_[column];
  reindex(column);
}

void MemorySource::reindex(int column) {
  Index& index = indexes_[column];
  index.clear();
  for (size_t r = 0; r < rows_.size(); ++r)
    index.emplace(rows_[r][column], static_cast<int64_t>(r + 1));
}

bool MemorySource::indexed(int column) const { return indexes_.count(column) > 0; }

std::vector<int64_t> MemorySource::find_equal(int column, const Value& key) const {
  std::vector<int64_t> out;
  const Index& index = indexes_.at(column);
  auto [a, b] = index.equal_range(key);
  for (auto it = a; it != b; ++it) out.push_back(it->second);
  return out;
}

std::vector<int64_t> MemorySource::find_range(int column, const Value* low,
                                              const Value* high) const {
  std::vector<int64_t> out;
  const Index& index = indexes_.at(column);
  auto it = low ? index.lower_bound(*low) : index.begin();
  auto end = high ? index.upper_bound(*high) : index.end();
  for (; it != end && it != index.end(); ++it) {
    if (high && Less()(*high, it->first)) break;
    out.push_back(it->second);
  }
  return out;
}

Status MemorySource::set_value(int64_t row, int column, const Value& v) {
  if (row < 1 || row > row_count())
    return Error(err::kRecordOutOfRange, fmt::format("record {} is out of range", row));
  rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)] =
      fit_to(v, columns_[static_cast<size_t>(column)].type);
  if (indexed(column)) reindex(column);
  return Status::ok();
}

Result<int64_t> MemorySource::append(const std::vector<Value>& values) {
  add_row(values);
  return row_count();
}

Status MemorySource::set_deleted(int64_t row) {
  if (row < 1 || row > row_count())
    return Error(err::kRecordOutOfRange, fmt::format("record {} is out of range", row));
  deleted_[static_cast<size_t>(row - 1)] = true;
  return Status::ok();
}

}  // namespace rt::sql
