#include "runtime/sql/row_source.h"

namespace rt::sql {

std::vector<int64_t> RowSource::find_prefix(int column, const std::string& prefix) const {
  const Value low = Value::character(prefix);
  // The smallest text above every text that begins with prefix: trailing 0xFF bytes dropped,
  // the last byte left raised by one.
  std::string next = prefix;
  while (!next.empty() && static_cast<unsigned char>(next.back()) == 0xFF) next.pop_back();
  if (next.empty()) return find_range(column, &low, nullptr);
  next.back() = static_cast<char>(static_cast<unsigned char>(next.back()) + 1);
  const Value high = Value::character(next);
  return find_range(column, &low, &high);
}

const std::vector<CompoundKey>& RowSource::compound_keys() const {
  static const std::vector<CompoundKey> none;
  return none;
}

Status RowSource::set_value(int64_t, int, const Value&) {
  return Error(err::kFileIsReadOnly, "the SQL target is read-only");
}
Result<int64_t> RowSource::append(const std::vector<Value>&) {
  return Error(err::kFileIsReadOnly, "the SQL target is read-only");
}
Status RowSource::set_deleted(int64_t) {
  return Error(err::kFileIsReadOnly, "the SQL target is read-only");
}

}  // namespace rt::sql
