// For the grid form's tests: a large article table made by the test in its temporary folder
// (rows numbered 1..n, names in another order than the numbers), open in a data session.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "runtime/dbf/table.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace grid::test {

using rt::Value;

// art.dbf: ID N(7), DENU C(20), CANT N(10,2), BLOCAT L, PRETGEST N(10,2). Row i has the name
// "art" + the digits of i reversed and padded (so the name order is not the record order),
// the quantity i % 100, BLOCAT for every seventh row and the price i / 10.
inline void make_articles(const std::string& path, int n) {
  auto t = rt::dbf::Table::create(path, {{"id", 'N', 7, 0},
                                         {"denu", 'C', 20, 0},
                                         {"cant", 'N', 10, 2},
                                         {"blocat", 'L', 1, 0},
                                         {"pretgest", 'N', 10, 2}});
  ASSERT_TRUE(t) << t.error().message;
  for (int i = 1; i <= n; ++i) {
    rt::dbf::Record rec = (*t)->blank();
    std::string digits = fmt::format("{:06d}", i);
    std::string name = "art" + std::string(digits.rbegin(), digits.rend());
    ASSERT_TRUE((*t)->set(rec, 0, Value::numeric(i)));
    ASSERT_TRUE((*t)->set(rec, 1, Value::character(name)));
    ASSERT_TRUE((*t)->set(rec, 2, Value::numeric(i % 100)));
    ASSERT_TRUE((*t)->set(rec, 3, Value::logical(i % 7 == 0)));
    ASSERT_TRUE((*t)->set(
        rec, 4, Value::numeric(*rt::Decimal::parse(fmt::format("{}.{}", i / 10, i % 10)))));
    ASSERT_TRUE((*t)->append(rec));
  }
}

inline std::string article_name(int i) {
  std::string digits = fmt::format("{:06d}", i);
  return "art" + std::string(digits.rbegin(), digits.rend());
}

// What the disk holds of field `field` of record `recno`, as text without trailing blanks.
inline std::string disk_text(const std::string& path, uint32_t recno, size_t field) {
  auto t = rt::dbf::Table::open(path, rt::dbf::OpenMode::ReadOnly);
  if (!t) return "<" + t.error().message + ">";
  rt::dbf::Record rec;
  if (!(*t)->read(recno, rec)) return "<read>";
  auto v = (*t)->value(rec, field);
  if (!v) return "<value>";
  std::string s = v->is_text()                     ? v->text()
                  : v->type() == rt::Type::Logical ? (v->logical() ? ".T." : ".F.")
                                                   : v->number().to_string();
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace grid::test
