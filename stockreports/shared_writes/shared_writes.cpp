/*
 * Opens a table in at most two tries: the first result stands unless its error is the missing
 * structural index.
 */
#include "stockreports/shared_writes/shared_writes.h"

namespace stock {

rt::Result<rt::cdx::IndexedTable> open_for_shared_write(const std::string& path,
                                                        const rt::Settings& settings) {
  auto t = rt::cdx::open_indexed(path, rt::dbf::OpenMode::Shared, settings);
  // Any other error goes to the caller unchanged.
  if (!t && t.error().number == rt::err::kStructuralCdxMissing)
    t = rt::cdx::open_indexed(path, rt::dbf::OpenMode::Shared, settings, nullptr, false);
  return t;
}

}  // namespace stock
