#include "runtime/sql/row_source.h"

namespace rt::sql {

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
