/*
 * Takes one damaged table through a chain of opens and returns the first broken promise as text.
 * Findings come only from the read-only phase: read_all() passes its errors to unnamed() there,
 * and changed_file() then compares the files. The later phases drop their statuses, so they can
 * fail only by crashing or hanging. All phases work on the same t.dbf, each on what the one before
 * left.
 */
#include "fuzz/table_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "runtime/dbf/table.h"
#include "runtime/value/settings.h"

namespace fuzz {

using rt::dbf::OpenMode;
using rt::dbf::Record;
using rt::dbf::Table;

namespace {

// Bounds the time per input, since a damaged header may claim a huge record count.
constexpr uint32_t kMaxRecords = 2000;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Reads and decodes what the table holds; with `check`, every error must name a file.
std::optional<std::string> read_all(const Table& t, const Input& in, bool check) {
  const rt::Settings settings;
  const uint32_t n = std::min(t.record_count(), kMaxRecords);
  Record rec;
  rt::Value v;
  int errors = 0;
  // Errors are counted across records but the limit is tested between them, so a record with 30
  // bad fields is still decoded to its end.
  for (uint32_t r = 1; r <= n && errors < 20; ++r) {
    if (rt::Status s = t.read(r, rec); !s) {
      ++errors;
      if (check)
        if (auto b = unnamed(s.error(), in, fmt::format("reading record {}", r))) return b;
      continue;
    }
    for (size_t i = 0; i < t.field_count(); ++i) {
      if (rt::Status s = t.value_into(rec.bytes, i, v); !s) {
        ++errors;
        if (check)
          if (auto b = unnamed(s.error(), in,
                               fmt::format("decoding field {} of record {}", t.field(i).name, r)))
            return b;
        continue;
      }
      (void)v.display(settings);
    }
  }
  std::string block;
  if (auto r = t.read_block(1, std::min<uint32_t>(n, 64), block); !r && check) {
    if (auto b = unnamed(r.error(), in, "reading a block of records")) return b;
  }
  return std::nullopt;
}

// The first record is copied value by value through value() and set(), so decoding and encoding
// both run; an empty table gets just a blank record.
void write_some(Table& t) {
  Record first;
  const bool have_first = t.record_count() > 0 && t.read(1, first).is_ok();
  Record rec = t.blank();
  if (have_first) {
    for (size_t i = 0; i < t.field_count(); ++i) {
      auto v = t.value(first, i);
      if (v) (void)t.set(rec, i, *v);
    }
  }
  (void)t.append(rec);
  if (have_first) {
    (void)t.write(first);
    (void)t.set_deleted(1, true);
    (void)t.set_deleted(1, false);
  }
}

}  // namespace

// One matching name is enough, and the detail is searched as well as the message.
std::optional<std::string> unnamed(const rt::Error& e, const Input& in, std::string_view what) {
  const std::string message = lower(e.message + " " + e.detail);
  for (const File& f : in.files)
    if (message.find(lower(f.name)) != std::string::npos) return std::nullopt;
  return fmt::format("the error {} {} names no file: {}", e.number, what, e.message);
}

std::optional<std::string> exercise_table(const Input& in, const std::filesystem::path& dir) {
  const std::string path = (dir / "t.dbf").string();
  {
    // The block closes this table before the files are compared.
    auto t = Table::open(path, OpenMode::ReadOnly);
    if (!t) {
      if (auto b = unnamed(t.error(), in, "opening the table read-only")) return b;
    } else if (auto b = read_all(**t, in, true)) {
      return b;
    }
  }
  if (auto f = changed_file(in, dir)) return *f + " changed by a read-only open and read";
  if (auto t = Table::open(path, OpenMode::Shared)) {
    (void)read_all(**t, in, false);
    write_some(**t);
  }
  if (auto t = Table::open(path, OpenMode::Exclusive)) {
    (void)(*t)->pack();
    (void)(*t)->pack_memo();
  }
  if (auto t = Table::open(path, OpenMode::ReadOnly)) (void)read_all(**t, in, false);
  return std::nullopt;
}

}  // namespace fuzz
