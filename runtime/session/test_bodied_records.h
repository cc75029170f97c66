// Records of about 2 KB for the tests of reads beside another process's writes: KEY C(8) and
// eight bodies of 250 bytes, each the key repeated, so that a copy of one spans pages and a
// read that overlapped a write shows a mix.
#pragma once

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "runtime/cdx/indexed_table.h"
#include "runtime/dbf/table.h"
#include "runtime/session/session.h"

namespace rt::test {

constexpr int kBodies = 8;
constexpr int kBodyWidth = 250;

// KEY C(8), BODY1..BODY8 C(250).
inline std::vector<dbf::FieldSpec> bodied_fields() {
  std::vector<dbf::FieldSpec> fields = {{"key", 'C', 8}};
  for (int i = 1; i <= kBodies; ++i)
    fields.push_back({"body" + std::to_string(i), 'C', kBodyWidth});
  return fields;
}

// A body: the key over and over.
inline std::string body_of(const std::string& key) {
  std::string b;
  while (b.size() < size_t(kBodyWidth)) b += key;
  b.resize(kBodyWidth);
  return b;
}

// The record's key and its bodies.
inline Status fill_bodied(dbf::Table& t, dbf::Record& rec, const std::string& key) {
  if (Status s = t.set(rec, 0, Value::character(key)); !s) return s;
  for (int i = 1; i <= kBodies; ++i)
    if (Status s = t.set(rec, size_t(i), Value::character(body_of(key))); !s) return s;
  return Status::ok();
}

// The key of the area's current record (trailing blanks dropped), and whether every body of
// the record is its key's.
inline bool whole_bodied(const WorkArea& a, std::string& key) {
  auto k = a.value("key");
  if (!k) return false;
  key = k->text();
  while (!key.empty() && key.back() == ' ') key.pop_back();
  for (int i = 1; i <= kBodies; ++i) {
    auto b = a.value("body" + std::to_string(i));
    if (!b || b->text() != body_of(key)) return false;
  }
  return true;
}

// A key out of ten million.
inline std::string bodied_key(std::mt19937& rng) {
  return fmt::format("K{:07}", rng() % 10'000'000);
}

// A table of `records` bodied records with keys from `rng` at `path`, its tag KEY on the key.
inline Status make_bodied_indexed(const std::string& path, int records, std::mt19937& rng) {
  if (auto made = dbf::Table::create(path, bodied_fields()); !made) return made.status();
  auto t = cdx::open_indexed(path, dbf::OpenMode::Exclusive);
  if (!t) return t.error();
  cdx::TagSpec spec;
  spec.expression = "key";
  spec.tag = "key";
  if (Status s = t->indexes->index_on(spec); !s) return s;
  for (int i = 0; i < records; ++i) {
    dbf::Record rec = t->table->blank();
    if (Status s = fill_bodied(*t->table, rec, bodied_key(rng)); !s) return s;
    if (Status s = t->table->append(rec); !s) return s;
  }
  return Status::ok();
}

// Forks a writer that rewrites `writes` records of the first `records` of the table at `path`
// in place with new keys (from `seed`), opened with its indexes or without its structural
// index; its pid. With `progress`, the writer writes a byte there after each write.
inline pid_t fork_rewriter(const std::string& path, int records, int writes, unsigned seed,
                           bool structural, int progress = -1) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  int code = 0;
  try {
    Settings s;
    s.lock_retry_ms = 30000;
    auto t = cdx::open_indexed(path, dbf::OpenMode::Shared, s, nullptr, structural);
    if (!t) {
      std::fprintf(stderr, "%s\n", t.error().message.c_str());
      ::_exit(1);
    }
    std::mt19937 rng(seed);
    for (int n = 0; n < writes && code == 0; ++n) {
      dbf::Record rec;
      Status st = t->table->read(1 + rng() % records, rec);
      if (st) st = fill_bodied(*t->table, rec, bodied_key(rng));
      if (st) st = t->table->write(rec);
      if (st && progress >= 0 && ::write(progress, "w", 1) != 1) code = 3;
      if (!st) {
        std::fprintf(stderr, "%s\n", st.error().message.c_str());
        code = 1;
      }
    }
  } catch (...) {
    code = 2;
  }
  ::_exit(code);
}

}  // namespace rt::test
