// For the flows' tests on local tables: tables of the firm's data model made in a test
// folder and opened shared under the aliases the engine gives them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "data/sql/data_model/local_table.h"
#include "data/sql/data_model/test_profiles.h"
#include "runtime/session/session.h"
#include "testing/temp_dir.h"

namespace flows::test {

// Each (table, alias): the table made in `dir` with the standard profile's fields; then, the
// session's areas closed, each open shared as its alias. Stops at the first failure, told.
inline void open_local_tables(rt::Session& session, const tst::TempDir& dir,
                              std::initializer_list<std::pair<const char*, const char*>> tables) {
  sql::Profile p;
  for (const auto& [table, alias] : tables) {
    const rt::Status made = sql::create_local_table(session, sql::test::table(table), p,
                                                    sql::test::macros_for(p), dir.path().string());
    ASSERT_TRUE(made) << made.error().message;
  }
  session.close_all();
  for (const auto& [table, alias] : tables) {
    rt::UseOptions o;
    o.alias = alias;
    o.in = 0;
    o.mode = rt::dbf::OpenMode::Shared;
    auto w = session.use(dir.file(sql::local_file_name(sql::test::table(table))), o);
    ASSERT_TRUE(w) << w.error().message;
  }
}

}  // namespace flows::test
