// Filling a big fixture table of the data model as fast as the files allow: its tags are
// taken off, the records appended to the bare table, and the same tags built again over all of
// them at the end, as the reindex does.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/cdx/table_indexes.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"

namespace bench {

// `fill(table)` appends to the table at `path`, opened alone; `s` has nothing open before or
// after.
template <class Fill>
void fill_without_tags(rt::Session& s, const std::string& path, Fill fill) {
  rt::UseOptions ex;
  ex.mode = rt::dbf::OpenMode::Exclusive;
  std::vector<rt::cdx::TagSpec> tags;
  {
    auto w = s.use(path, ex);
    if (!w) std::abort();
    for (const std::string& tag : (*w)->tags()) {
      if (!(*w)->set_order(tag)) std::abort();
      rt::cdx::TagSpec spec;
      spec.tag = tag;
      spec.expression = (*w)->current_order()->key_expression();
      tags.push_back(spec);
    }
    (void)(*w)->set_order("");
    for (const auto& t : tags) {
      if (!(*w)->delete_tag(t.tag)) std::abort();
    }
    s.close_all();
  }
  {
    auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::Exclusive);
    if (!t) std::abort();
    fill(**t);
  }
  auto w = s.use(path, ex);
  if (!w) std::abort();
  for (const auto& t : tags) {
    if (!(*w)->index_on(t)) std::abort();
  }
  s.close_all();
}

}  // namespace bench
