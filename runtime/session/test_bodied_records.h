// Records of about 2 KB for the tests of reads beside another process's writes: KEY C(8) and
// eight bodies of 250 bytes, each the key repeated, so that a copy of one spans pages and a
// read that overlapped a write shows a mix.
#pragma once

#include <string>
#include <vector>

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

}  // namespace rt::test
