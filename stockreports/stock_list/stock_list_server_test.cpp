#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/sql/connection/sqs.h"
#include "lib/messages/scripted_messages.h"
#include "stockreports/stock_list/last_supplier.h"
#include "stockreports/stock_list/stock_at_date.h"
#include "stockreports/stock_list/stock_list_filter.h"
#include "stockreports/stock_list/stock_list_fixture.h"
#include "testing/temp_dir.h"

namespace stock {
namespace {

// The firm on the test server with its routines; its triggers are dropped so that the rows
// are written as they stand, as on local tables.
class MariaDbStockList : public tst::TempDirTest {
 protected:
  void SetUp() override {
    for (const auto& row : db_.rows("select trigger_name from information_schema.triggers "
                                    "where trigger_schema = database()"))
      db_.exec("drop trigger `" + row[0] + "`");
    test::write_server(firm_, db_);
    db_.exec("insert into lpk (tl, lp, lopa) values ('', 1, 'DEPOZIT'), ('', 2, 'MAGAZIN')");
  }
  rt::Result<lists::ListRows> query(FltLs& o) {
    auto values = o.condition();
    if (!values) return values.error();
    lists::ServerListSource src(db_.connection());
    return src.select(o.scmd(), *values);
  }
  std::vector<std::string> rows(FltLs& o) {
    auto r = query(o);
    EXPECT_TRUE(r) << (r ? "" : r.error().message) << "\n" << o.scmd();
    return r ? test::row_texts(*r) : std::vector<std::string>{};
  }

  // Without the tp document: the server's routine counts a tp line as an exit, the local rule
  // as neither.
  static test::BalanceFirm firm() {
    test::BalanceFirm f = test::list_firm();
    std::erase_if(f.headers, [](const test::FxHeader& h) { return h.fetr == "tp"; });
    std::erase_if(f.lines, [](const test::FxLine& l) { return l.fetr == "tp"; });
    return f;
  }
  test::BalanceFirm firm_ = firm();
  sql::test::ServerFirm db_{sql::test::server_profile(), false, true};
};

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(MariaDbStockList, AtADateTheSameNonZeroRowsAsLocalTables) {
  // Local: stocx of the same firm, then the list's statement over it.
  rt::Session s;
  test::write_local(firm_, dir().string(), s);
  test::write_local_places(dir().string(), s);
  ASSERT_TRUE(s.close("stoc"));
  const std::string sp = dir().string() + "/slot/";
  std::filesystem::create_directories(sp);
  for (const char* day : {"2026-01-04", "2026-01-09", "2026-01-11", "2026-01-14", "2026-01-20"}) {
    SCOPED_TRACE(day);
    const rt::Date datx = test::d(day).date();
    if (s.used("stoc")) {
      ASSERT_TRUE(s.close("stoc"));
    }
    ASSERT_TRUE(recalc_stocx(s, {dir().string() + "/", sp, "alp", datx}));
    rt::UseOptions u;
    u.alias = "stoc";
    u.in = 0;
    ASSERT_TRUE(s.use(stocx_path(sp), u));
    FltLs local(sql::ServerKind::Native, true, false);
    local.booted = true;
    local.set_stz(0);
    auto values = local.condition();
    ASSERT_TRUE(values);
    lists::LocalListSource src(s);
    auto lr = src.select(local.scmd(), *values);
    ASSERT_TRUE(lr) << lr.error().message;

    ASSERT_TRUE(calstocx_on(db_.connection(), datx));
    FltLs server(sql::ServerKind::Mysql, true, false);
    server.booted = true;
    // The zero rows are absent on the server whatever "si cu stoc zero" says.
    const std::vector<std::string> on_server = rows(server);
    EXPECT_EQ(sorted(on_server), sorted(test::row_texts(*lr)));
    for (const std::string& r : on_server) EXPECT_FALSE(r.ends_with(" 0")) << r;
  }
}

TEST_F(MariaDbStockList, QuickFiltersAsHavingAndTheMinimumOverStocz) {
  ASSERT_TRUE(calstocx_on(db_.connection(), test::d("2026-01-11").date()));
  FltLs o(sql::ServerKind::Mysql, true, false);
  o.booted = true;
  o.set_quick_filters({{"lopa", "=", rt::Value::character("MAGAZIN")}});
  EXPECT_NE(o.scmd().find(" HAVING lopa = ?ls_q1"), std::string::npos) << o.scmd();
  EXPECT_TRUE(rows(o).empty()) << "100/2 holds 0 on the 11th";
  o.set_quick_filters({{"lopa", "=", rt::Value::character("DEPOZIT")}});
  db_.exec("update fismat set cmin = 16 where artnr = 100");
  o.set_cmn(1);
  // DIBLU before SURUB; the rows of one article in any order.
  const std::vector<std::string> got = rows(o);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(sorted({got[0], got[1]}), (std::vector<std::string>{"104 1 2.0 1", "104 1 4.0 -1"}));
  EXPECT_EQ(sorted({got[2], got[3]}), (std::vector<std::string>{"100 1 2.5 11", "100 1 3.0 5"}));
}

TEST_F(MariaDbStockList, LastSupplierInOneStatement) {
  db_.exec(
      "insert into fisdoc (fetr, fldo, nrdo, data, surs, dest, td, tipd) values "
      "('re', 'FA', 5, '2026-01-06', 7, 1, '', ''), ('re', 'FA', 6, '2026-01-08', 8, 1, '', ''),"
      " ('re', 'FA', 7, '2026-01-08', 9, 1, '', ''), ('re', 'FA', 3, '2026-01-08', 4, 1, '', '')");
  db_.exec(
      "insert into tran (fetr, fldo, nrdo, no, artnr, tl, lp, cant, prun, prva, tva) values "
      "('re', 'FA', 5, 101, 100, '', 1, 1, 2.5, 0, 19), ('re', 'FA', 6, 102, 100, '', 1, 1, "
      "2.5, 0, 19), ('re', 'FA', 7, 103, 101, '', 1, 1, 3, 0, 19), ('re', 'FA', 3, 104, 101, "
      "'', 1, 1, 3, 0, 19)");
  db_.exec("update stoc set ultf = 55 where artnr = 102");
  lib::ScriptedMessages m;
  sql::Handles handles;
  sql::SQS sqs(handles, m, {db_.db().connection_string(), db_.db().name()}, true);
  rt::Session s;
  sql::SqcmdEnv env{s, m, &sqs};
  EXPECT_EQ(last_supplier_server(env, false, false), 2);
  EXPECT_EQ(db_.one("select ultf from stoc where artnr = 100 and lp = 1 and prun = 2.5"), "8");
  EXPECT_EQ(db_.one("select ultf from stoc where artnr = 101"), "9");
  EXPECT_EQ(db_.one("select ultf from stoc where artnr = 102"), "55");
  EXPECT_EQ(db_.one("select ultf from stoc where artnr = 100 and lp = 2"), "0");
}

}  // namespace
}  // namespace stock
