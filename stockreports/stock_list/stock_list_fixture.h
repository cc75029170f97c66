// For the tests of the stock list: the stock balance's firm with its place names in lpk, a
// zero row (105), a supplier on a stock row, and an article (100) with three stock rows.
#pragma once

#include <string>

#include "data/sql/routines/test_server_firm.h"
#include "lists/lc/list_query.h"
#include "stockreports/stock_balance/balance_fixture.h"

namespace stock::test {

inline BalanceFirm list_firm() {
  BalanceFirm f;
  f.stock.push_back({105, 1, "1", "0", "0"});
  f.stock.push_back({100, 1, "3", "0", "5"});
  f.articles.push_back({105, "AMBALAJ", "", "BUC", 2});
  return f;
}

// The place names of both places in lpk (own places, blank type).
inline void write_local_places(const std::string& folder, rt::Session& s) {
  const sql::Profile p = local_profile();
  const rt::Status made =
      sql::create_local_table(s, sql::test::table("LPK"), p, sql::test::macros_for(p), folder);
  ASSERT_TRUE(made) << made.error().message;
  rt::UseOptions o;
  o.alias = "lpk";
  o.in = 0;
  o.mode = rt::dbf::OpenMode::Shared;
  ASSERT_TRUE(s.use(folder + "/lpk.dbf", o));
  ASSERT_TRUE(s.insert_into("lpk", {{"tl", c("")}, {"lp", n("1")}, {"lopa", c("DEPOZIT")}}));
  ASSERT_TRUE(s.insert_into("lpk", {{"tl", c("")}, {"lp", n("2")}, {"lopa", c("MAGAZIN")}}));
}

// The list firm on the test server with both places, its triggers dropped so that the rows
// are written as they stand, as on local tables.
inline void write_server_list_firm(sql::test::ServerFirm& db) {
  for (const auto& row : db.rows("select trigger_name from information_schema.triggers "
                                 "where trigger_schema = database()"))
    db.exec("drop trigger `" + row[0] + "`");
  write_server(list_firm(), db);
  db.exec("insert into lpk (tl, lp, lopa) values ('', 1, 'DEPOZIT'), ('', 2, 'MAGAZIN')");
}

// The rows of a result as "artnr lp prun stoc" texts, in order.
inline std::vector<std::string> row_texts(const lists::ListRows& r) {
  std::vector<std::string> out;
  for (size_t i = 0; i < r.rows.size(); ++i)
    out.push_back(
        r.at(i, "artnr").number().to_string(0) + " " + r.at(i, "lp").number().to_string(0) + " " +
        r.at(i, "prun").number().to_string(1) + " " + r.at(i, "stoc").number().to_string(0));
  return out;
}

}  // namespace stock::test
