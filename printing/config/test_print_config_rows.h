// For the print dialog and configuration tests: a print configuration `confdrs` made in a folder
// and opened under its alias, with rows put in by form, type, report and port.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "printing/config/print_config_row.h"
#include "runtime/session/session.h"
#include "transactions/line_writer/test_firm.h"

namespace printing::dialog_test {

inline void open_config(rt::Session& session, const std::string& folder) {
  const auto p = trans::test::local_profile();
  const rt::Status made = sql::create_local_table(session, sql::test::table("confdrs"), p,
                                                  sql::test::macros_for(p), folder);
  ASSERT_TRUE(made) << made.error().message;
  session.close_all();
  rt::UseOptions o;
  o.alias = "confdrs";
  o.in = 0;
  auto used = session.use(trans::test::table_path(folder, "confdrs"), o);
  ASSERT_TRUE(used) << used.error().message;
}

inline PrintConfigRow config_row(std::string fldo, std::string tipd, std::string rfile,
                                 std::string port, int nrex = 1) {
  PrintConfigRow r;
  r.fldo = std::move(fldo);
  r.tipd = std::move(tipd);
  r.rfile = std::move(rfile);
  r.port = std::move(port);
  r.nrex = nrex;
  return r;
}

inline void add_config_row(rt::Session& session, const PrintConfigRow& row) {
  const rt::Status st = write_print_config_row(session, "confdrs", row);
  ASSERT_TRUE(st) << st.error().message;
}

}  // namespace printing::dialog_test
