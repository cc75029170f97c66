#include "runtime/cdx/indexed_table.h"

namespace rt::cdx {

Result<IndexedTable> open_indexed(const std::string& path, dbf::OpenMode mode,
                                  const Settings& settings, Resolver* outer, bool structural) {
  auto table = dbf::Table::open(path, mode, settings);
  if (!table) return table.error();
  auto indexes = TableIndexes::open(**table, settings, outer, structural);
  if (!indexes) return indexes.error();
  return IndexedTable{std::move(*table), std::move(*indexes)};
}

}  // namespace rt::cdx
