// INDEX ON from keys the caller already has: a table just written by a program that knows
// every record's key (it made the records) gets its tags without evaluating the expressions
// again record by record. The keys are put in tree order in memory and the tree written in
// one pass, as index_on does; the tag keeps its expression, so the writes that follow (here
// or at another station) keep it as any other.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "runtime/cdx/table_indexes.h"

namespace rt::cdx {

namespace {

std::string table_name(const dbf::Table& t) {
  return std::filesystem::path(t.path()).filename().string();
}

// How many records the given keys are checked against their expression for: the first, the
// last and about this many between.
constexpr uint32_t kChecked = 64;

}  // namespace

Status TableIndexes::index_on_keys(const TagSpec& spec, std::vector<KeyRecord> keys) {
  if (Status s = check_spec(spec); !s) return s;
  if (!spec.condition.empty())
    return Error(err::kFunctionArgument,
                 fmt::format("tag {} of table {}: keys cannot be given for a tag with a FOR "
                             "condition",
                             spec.tag, table_name(table_)));
  auto key = Expression::compile(spec.expression, settings_);
  if (!key) return key.status();
  Section section(*this, true);
  if (!section.status()) return section.status();
  auto t = prepare_tag(spec, *key, std::nullopt);
  if (!t) return t.status();
  if (t->format.kind != KeyKind::Text)
    return Error(err::kFunctionArgument,
                 fmt::format("tag {} of table {}: keys can be given only for a text key", t->name,
                             table_name(table_)));
  auto count = table_.refresh_count();
  if (!count) return count.status();
  auto mismatch = [&](const std::string& why) {
    return Error(err::kIndexDoesNotMatch,
                 fmt::format("tag {} of table {}: {}", t->name, table_name(table_), why));
  };
  if (keys.size() != *count)
    return mismatch(fmt::format("{} keys given for {} records", keys.size(), *count));
  // Each record once; each key as the tag stores it (text cut or padded with blanks).
  std::vector<const KeyRecord*> of_record(size_t(*count) + 1, nullptr);
  for (KeyRecord& kr : keys) {
    if (kr.record == 0 || kr.record > *count || of_record[kr.record] != nullptr)
      return mismatch(
          fmt::format("record {} is not a record of the table, or given twice", kr.record));
    kr.key.resize(t->format.length, ' ');
    of_record[kr.record] = &kr;
  }
  // A sample of the records checked against the expression itself.
  const uint32_t stride = std::max<uint32_t>(1, *count / kChecked);
  std::string buf;
  const size_t size = table_.structure().record_size;
  auto check = [&](uint32_t r) -> Status {
    auto n = table_.read_block(r, 1, buf);
    if (!n) return n.status();
    if (*n != 1) return mismatch(fmt::format("record {} cannot be read", r));
    auto want = evaluate(*t, std::string_view(buf.data(), size), r);
    if (!want) return want.status();
    if (!*want || **want != of_record[r]->key)
      return mismatch(
          fmt::format("the key given for record {} (\"{}\") is not the one its "
                      "expression gives (\"{}\")",
                      r, of_record[r]->key, want->value_or("")));
    return Status::ok();
  };
  for (uint32_t r = 1; r <= *count; r += stride)
    if (Status s = check(r); !s) return s;
  if (*count > 0 && (*count - 1) % stride != 0)
    if (Status s = check(*count); !s) return s;
  if (Status s = order_keys(*t, keys); !s) return s;
  auto target = target_file(spec);
  if (!target) return target.status();
  return store_tag(**target, spec, *t, keys);
}

}  // namespace rt::cdx
