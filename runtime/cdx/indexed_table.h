// USE of a table with its indexes: the table and its structural compound index opened
// together, the indexes attached to the table so that every write keeps them right. This is
// what the session layer holds per open table.
#pragma once

#include <memory>
#include <string>

#include "runtime/base/error.h"
#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"

namespace rt::cdx {

struct IndexedTable {
  std::unique_ptr<dbf::Table> table;
  std::shared_ptr<TableIndexes> indexes;
};

// Opens `path` and, when `structural`, its structural index. A table whose header names a
// structural index that is missing fails with err::kStructuralCdxMissing (the caller may
// open again without it); a damaged index fails with err::kTableDamaged naming the table.
Result<IndexedTable> open_indexed(const std::string& path, dbf::OpenMode mode,
                                  const Settings& settings = {}, Resolver* outer = nullptr,
                                  bool structural = true);

}  // namespace rt::cdx
