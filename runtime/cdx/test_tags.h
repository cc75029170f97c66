// For tests: whether every tag of a table holds exactly the keys its records give, one per
// record (deleted ones too, as the tags keep them), and nothing else.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/cdx/indexed_table.h"

namespace rt::cdx::test {

using Entries = std::vector<std::pair<std::string, uint32_t>>;

inline Result<Entries> tree_entries(TableIndexes& ix, const std::string& tag) {
  Entries out;
  TableIndexes::Section section(ix, false);
  if (!section.status()) return section.status().error();
  auto a = ix.access(tag);
  if (!a) return a.error();
  for (auto p = a->tree->first();; p = a->tree->next(*p)) {
    if (!p) return p.error();
    if (p->at_end()) break;
    auto e = a->tree->at(*p);
    if (!e) return e.error();
    out.emplace_back(e->key, e->record);
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline Result<Entries> record_entries(IndexedTable& t, const std::string& tag) {
  Entries out;
  auto n = t.table->refresh_count();
  if (!n) return n.error();
  for (uint32_t r = 1; r <= *n; ++r) {
    dbf::Record rec;
    if (Status s = t.table->read(r, rec); !s) return s.error();
    auto k = t.indexes->key_of(tag, rec.bytes, r);
    if (!k) return k.error();
    if (*k) out.emplace_back(std::move(**k), r);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// One line per tag that differs from its records ("TAG: 859 keys for 860 records"), or per
// error; empty when every tag is right. UNIQUE tags are left out (they keep one record a key).
inline std::vector<std::string> tag_mismatches(IndexedTable& t) {
  std::vector<std::string> out;
  auto tags = t.indexes->tags();
  if (!tags) return {tags.error().message};
  for (const TagDescription& d : *tags) {
    if (d.unique) continue;
    auto have = tree_entries(*t.indexes, d.name);
    auto want = record_entries(t, d.name);
    if (!have || !want) {
      out.push_back(d.name + ": " + (have ? want.error().message : have.error().message));
      continue;
    }
    if (*have != *want)
      out.push_back(fmt::format("{} of {}: {} keys for {} records", d.name, t.table->path(),
                                have->size(), want->size()));
  }
  return out;
}

}  // namespace rt::cdx::test
