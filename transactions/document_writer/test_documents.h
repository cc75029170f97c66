// For the engine's document tests: the tables of test_firm.h with the kind table (the data
// folder's copy, opened as alias fetr) and the header extensions fdfc and fisdrx, and a
// kind-table row maker.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "transactions/line_writer/test_firm.h"

namespace trans::test {

// The plain local firm whose headers record their creation date.
inline sql::Profile document_profile() {
  sql::Profile p = local_profile();
  p.datacreat = true;
  return p;
}

inline void make_document_tables(const std::string& folder,
                                 const sql::Profile& p = document_profile()) {
  make_tables(folder, p);
  rt::Session s;
  for (const char* t : {"FETR_", "fdfc", "fisdrx"}) {
    const rt::Status made =
        sql::create_local_table(s, sql::test::table(t), p, sql::test::macros_for(p), folder);
    ASSERT_TRUE(made) << t << ": " << made.error().message;
  }
  s.close_all();
}

inline void open_document_tables(rt::Session& s, const std::string& folder) {
  open_tables(s, folder);
  const std::pair<const char*, const char*> tables[] = {
      {"FETR_", "fetr"}, {"fdfc", "fdfc"}, {"fisdrx", "fisdrx"}};
  for (const auto& [name, alias] : tables) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = s.use(table_path(folder, name), o);
    ASSERT_TRUE(w) << name << ": " << w.error().message;
  }
}

// The kind table alone, made in `folder` and opened shared as alias fetr: a firm on the server
// keeps it local (firm folder).
inline void make_local_kinds(rt::Session& s, const std::string& folder) {
  const sql::Profile p = local_profile();
  const rt::Status made =
      sql::create_local_table(s, sql::test::table("FETR_"), p, sql::test::macros_for(p), folder);
  ASSERT_TRUE(made) << made.error().message;
  s.close_all();
  rt::UseOptions o;
  o.alias = "fetr";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  auto w = s.use(table_path(folder, "FETR_"), o);
  ASSERT_TRUE(w) << w.error().message;
}

// A row of the kind table: kind, form, range type and bounds, last number.
inline void kind_row(rt::Session& s, const char* cdetr, const char* cdotr, const char* tipd = " ",
                     int nr1 = 0, int nr2 = 0, int trmx = 0) {
  ASSERT_TRUE(s.insert_into("fetr", {{"cdetr", rt::Value::character(cdetr)},
                                     {"cdotr", rt::Value::character(cdotr)},
                                     {"tipd", rt::Value::character(tipd)},
                                     {"nr1", rt::Value::numeric(nr1)},
                                     {"nr2", rt::Value::numeric(nr2)},
                                     {"trmx", rt::Value::numeric(trmx)}}));
}

}  // namespace trans::test
