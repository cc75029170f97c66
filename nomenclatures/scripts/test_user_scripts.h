// Test fixtures of the user scripts: the table retusuri of a program root (with its tag ord),
// a configuration table and the partner tables cli and fur of a data folder.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/cdx/table_indexes.h"
#include "runtime/session/session.h"

namespace nom::test {

struct ScriptFixtureRow {
  int ord = 0;
  std::string name;
  std::string scx = "wretuscf";
  std::string prg;
  std::string code;
  std::string cfgdbf;
  std::string cfgcode;
  std::string logcode;
  std::string descr;
  std::string cfgtxt;
};

// A row of ord, name and prg; `more` sets other fields by name (scx, code, cfgdbf, cfgcode,
// logcode, descr, cfgtxt).
inline ScriptFixtureRow row(
    int ord, std::string name, std::string prg,
    std::initializer_list<std::pair<std::string_view, std::string>> more = {}) {
  ScriptFixtureRow r;
  r.ord = ord;
  r.name = std::move(name);
  r.prg = std::move(prg);
  for (const auto& [field, value] : more) {
    std::string* f = field == "scx"       ? &r.scx
                     : field == "code"    ? &r.code
                     : field == "cfgdbf"  ? &r.cfgdbf
                     : field == "cfgcode" ? &r.cfgcode
                     : field == "logcode" ? &r.logcode
                     : field == "descr"   ? &r.descr
                     : field == "cfgtxt"  ? &r.cfgtxt
                                          : nullptr;
    if (f)
      *f = value;
    else
      ADD_FAILURE() << "no fixture field " << field;
  }
  return r;
}

inline rt::Value text(const std::string& s) { return rt::Value::character(s); }

// retusuri.dbf in `root` with the rows in the order given (record order).
inline void make_retusuri(const std::string& root, const std::vector<ScriptFixtureRow>& rows) {
  rt::Session s;
  auto a = s.create_table(root + "retusuri.dbf", {{"name", 'C', 40},
                                                  {"descr", 'M'},
                                                  {"cfgtxt", 'M'},
                                                  {"scx", 'C', 10},
                                                  {"prg", 'C', 40},
                                                  {"code", 'M'},
                                                  {"cfgdbf", 'C', 40},
                                                  {"cfgcode", 'M'},
                                                  {"logcode", 'M'},
                                                  {"ord", 'N', 3}});
  ASSERT_TRUE(a) << a.error().message;
  for (const ScriptFixtureRow& r : rows) {
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"name", text(r.name)},
                               {"descr", text(r.descr)},
                               {"cfgtxt", text(r.cfgtxt)},
                               {"scx", text(r.scx)},
                               {"prg", text(r.prg)},
                               {"code", text(r.code)},
                               {"cfgdbf", text(r.cfgdbf)},
                               {"cfgcode", text(r.cfgcode)},
                               {"logcode", text(r.logcode)},
                               {"ord", rt::Value::numeric(rt::Decimal(r.ord))}}));
  }
  rt::cdx::TagSpec tag;
  tag.expression = "ord";
  tag.tag = "ord";
  ASSERT_TRUE((*a)->index_on(tag));
}

// A configuration table `name` in `root`: cod C(5), val N(6,2), one row per pair.
inline void make_config(const std::string& root, const std::string& name,
                        const std::vector<std::pair<std::string, int>>& rows) {
  rt::Session s;
  auto a = s.create_table(root + name + ".dbf", {{"cod", 'C', 5}, {"val", 'N', 6, 2}});
  ASSERT_TRUE(a) << a.error().message;
  for (const auto& [cod, val] : rows) {
    ASSERT_TRUE((*a)->append_blank());
    ASSERT_TRUE((*a)->replace({{"cod", text(cod)}, {"val", rt::Value::numeric(rt::Decimal(val))}}));
  }
}

// cli.dbf and fur.dbf in `dpath`, three partners each.
inline void make_partners(const std::string& dpath) {
  for (const char* t : {"cli", "fur"}) {
    rt::Session s;
    auto a = s.create_table(dpath + t + ".dbf", {{"codi", 'N', 5}, {"denu", 'C', 40}});
    ASSERT_TRUE(a) << a.error().message;
    for (int i = 1; i <= 3; ++i) {
      ASSERT_TRUE((*a)->append_blank());
      ASSERT_TRUE((*a)->replace({{"codi", rt::Value::numeric(rt::Decimal(i))},
                                 {"denu", text(std::string(t) + " " + std::to_string(i))}}));
    }
  }
}

}  // namespace nom::test
