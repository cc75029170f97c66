/*
 * Runs the balance queries against a scratch MariaDB database and checks the cursors they leave in
 * the session. SetUp creates the outside accounting tables and the firm's mirror tables side by
 * side, and two server objects reach them: sqs_ as the firm's own connection and outside_ as
 * server object 1. A test calls a query on source_ or on a BPX, then reads one column at a time
 * through rows(). The expected values follow from the few invoices and collections inserted in
 * SetUp, so a change to that data shifts several tests.
 */
#include <gtest/gtest.h>

#include "data/partners/balance_sources.h"
#include "data/sql/connection/sqs.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/value/blanks.h"
#include "testing/mariadb.h"

namespace data {
namespace {

// The outside accounting tables and the firm's mirror tables, on one test database that both
// connections reach.
class MariaDbBalanceSources : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.set_outer(&vars_);
    // Object 1 alone is answered; an outside query sent to another number gets a null server
    // object.
    env_.server_object = [this](int n) { return n == 1 ? &outside_ : nullptr; };
    // The rows cover the edge cases: invoice 4000000 lies below the number range, 5000009 belongs
    // to F9, which firme_prim lacks, 5000010 was paid in 2013, and 5000002 has one collection
    // dated 2099.
    for (const char* sql :
         {"create table facturic (nrintfact int, nrfact int, datafact date, total "
          "decimal(14,2), tva decimal(14,2), scadenta date null, codclient varchar(15))",
          "create table factincasat (nrintfact int, nrintincasare int, suma decimal(14,2))",
          "create table incasari (nrintincasare int, dataextras date, tipdocincasare "
          "varchar(30), nrdocincasare int)",
          "create table firme_prim (codfirma varchar(15))",
          "create table vexa_firme (codi int, codfirma varchar(15))",
          "create table vexa_facturi (codi int, nrfact int, codclient varchar(15))",
          "create table fisdoc (fetr char(2), fldo char(2), nrdo int, dest int)",
          "insert into facturic values (1, 5000001, '2026-01-10', 100, 19, '2026-02-10', 'F1'),"
          " (2, 5000002, '2026-01-05', 50, 9.5, null, 'F1'),"
          " (3, 5000003, '2026-03-01', 200, 38, '2026-04-01', 'F2'),"
          " (4, 4000000, '2026-01-01', 10, 1.9, null, 'F1'),"
          " (5, 5000009, '2026-02-01', 30, 5.7, '2026-03-01', 'F9'),"
          " (6, 5000010, '2013-01-01', 10, 0, null, 'F2')",
          "insert into factincasat values (1, 100, 119), (2, 101, 20), (2, 102, 10),"
          " (3, 103, 238), (6, 104, 10)",
          "insert into incasari values (100, '2026-02-01', 'Ordin de plata bancar', 7),"
          " (101, '2013-05-01', 'Chitanta', 8), (102, '2099-01-01', 'Chitanta', 9),"
          " (103, '2026-03-15', 'OP', 10), (104, '2013-02-01', 'Chitanta', 11)",
          "insert into firme_prim values ('F1'), ('F2')",
          "insert into vexa_firme values (11, 'F1'), (10, 'F1'), (12, 'F2'), (13, 'F3')",
          "insert into vexa_facturi values (10, 5000001, ' F1 '), (11, 5000002, 'F1'),"
          " (12, 5000003, 'F2'), (10, 4000000, 'F1')",
          "insert into fisdoc values ('va', 'FA', 5000001, 10), ('va', 'FA', 5000002, 11),"
          " ('va', 'AV', 5000003, 10)"})
      link_.exec(sql);
    // This text decides the kind of the source, mssql; the connection itself comes from db_, so
    // statements built for that kind must also run on MariaDB.
    source_.init("DSN=cont;Driver={SQL Server}", false, "sql server");
  }

  // `field` of every row of `alias` (as the filter shows them), numbers with 2 decimals.
  std::vector<std::string> rows(const char* alias, const char* field) {
    std::vector<std::string> out;
    // The walk leaves the cursor at its end; starting from go_top lets the tests read one column
    // after another.
    rt::WorkArea* a = session_.area(alias);
    EXPECT_TRUE(a);
    // A failed EXPECT does not leave the function, so the null area needs its own return.
    if (!a) return out;
    EXPECT_TRUE(a->go_top());
    while (!a->eof()) {
      auto v = a->value(std::string_view(field));
      EXPECT_TRUE(v);
      // Integer columns come out with decimals too, as "10.00"; dates have no leading zeros, as
      // "2026/1/5", and an empty date is "-".
      if (v->is_number())
        out.push_back(v->number().to_string(2));
      else if (v->type() == rt::Type::Date)
        out.push_back(v->date().is_empty() ? "-"
                                           : std::to_string(v->date().year()) + "/" +
                                                 std::to_string(v->date().month()) + "/" +
                                                 std::to_string(v->date().day()));
      else
        out.push_back(std::string(rt::trim_blanks(v->text())));
      EXPECT_TRUE(a->skip());
    }
    return out;
  }

  // Members are built in this order and destroyed in reverse: the database must exist before the
  // link and the server objects that use its connection text, and env_ refers to session_,
  // messages_ and sqs_.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  sql::SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}};
  sql::SQS outside_{handles_, messages_, {db_.connection_string(), db_.name()}};
  rt::test::MapResolver vars_;
  rt::Session session_;
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
  BPI source_;
};

using V = std::vector<std::string>;

TEST_F(MariaDbBalanceSources, TheListsOfAClientComeFromTheMirrorTables) {
  ASSERT_TRUE(source_.rdnrlst(env_, 10));
  // 5000002 stands under codi 11 in vexa_facturi but is expected for client 10, since both share
  // the outside code F1. The blanks around F1 in the row of 5000001 must not hide it.
  EXPECT_EQ(source_.nrlst, "4000000,5000001,5000002");
  EXPECT_EQ(source_.anr.size(), 3u);
  ASSERT_TRUE(source_.rdcclst(env_, 10));
  EXPECT_EQ(source_.cclst, "'F1'");
  // Client 13 has the outside code F3 but no invoices, so the list left by client 10 must be
  // emptied.
  ASSERT_TRUE(source_.rdnrlst(env_, 13));
  EXPECT_EQ(source_.nrlst, "");
  ASSERT_TRUE(source_.rdnrlst(env_, 0));
  EXPECT_TRUE(source_.anr.empty());
}

TEST_F(MariaDbBalanceSources, ThePerInvoiceBalanceOfAClient) {
  ASSERT_TRUE(source_.clsd_d1(env_, 10));
  // 5000002, dated 5 January without a due date, comes before 5000001, due 10 February. 4000000 is
  // in the client's list but outside the range read.
  EXPECT_EQ(rows("clsd_d1", "nrdo"), (V{"5000002.00", "5000001.00"}));
  EXPECT_EQ(rows("clsd_d1", "codi"), (V{"10.00", "10.00"}));
  EXPECT_EQ(rows("clsd_d1", "total"), (V{"59.50", "119.00"}));
  EXPECT_EQ(rows("clsd_d1", "inca"), (V{"20.00", "119.00"})) << "a collection to come counts not";
  // 50 + 9.50 is 59.50, less the 20 collected in 2013 leaves 39.50; the 10 dated 2099 is not
  // deducted.
  EXPECT_EQ(rows("clsd_d1", "sold"), (V{"39.50", "0.00"}));
  EXPECT_EQ(rows("clsd_d1", "client"), (V{"F1", "F1"}));
}

TEST_F(MariaDbBalanceSources, AFirmWithoutInvoicesGivesNoRowsRatherThanAll) {
  ASSERT_TRUE(source_.clsd_d1(env_, 13));
  EXPECT_TRUE(rows("clsd_d1", "nrdo").empty());
  ASSERT_TRUE(source_.clsg_dd(env_, 13));
  EXPECT_TRUE(rows("clsg_dd", "nrdo").empty());
}

TEST_F(MariaDbBalanceSources, EveryClientsBalanceGroupedPerOutsideClient) {
  // balpatx stays 0, so the first source is balpath, here an outside connection text.
  BalanceSettings s;
  s.balpath = "DSN=cont;Driver={SQL Server}";
  BPX bpx;
  bpx.init(s);
  ASSERT_TRUE(bpx.clsd_d(env_));
  EXPECT_EQ(rows("clsd_d", "nrdo"), (V{"5000010.00", "5000002.00", "5000001.00", "5000003.00"}));
  EXPECT_EQ(rows("clsd_d", "codclient"), (V{"F2", "F1", "F1", "F2"}));
  EXPECT_EQ(rows("clsd_d", "sold"), (V{"0.00", "39.50", "0.00", "0.00"}));
  // The grouping is made from clsd_d, so that query runs first.
  ASSERT_TRUE(bpx.clsd_dg(env_));
  EXPECT_EQ(rows("clsd_dg", "codclient"), (V{"F1", "F2"}));
  EXPECT_EQ(rows("clsd_dg", "t_doc"), (V{"178.50", "248.00"}));
  EXPECT_EQ(rows("clsd_dg", "t_inca"), (V{"139.00", "248.00"}));
  EXPECT_EQ(rows("clsd_dg", "t_sold"), (V{"39.50", "0.00"}));
  // The earliest due date counts open invoices: F1 owes on 5000002, which has no due date and
  // gives its invoice date. F2 has everything paid and gets the far date 9999/12/31.
  EXPECT_EQ(rows("clsd_dg", "uscadent"), (V{"2026/1/5", "9999/12/31"}));
  // Both 11 and 10 map to F1 in vexa_firme; the lower code is expected although it was inserted
  // second.
  EXPECT_EQ(rows("clsd_dg", "codi"), (V{"10.00", "12.00"}));
  EXPECT_EQ(session_.area("clsd_dg")->order(), "CODCLIENT");
  EXPECT_EQ(session_.area("clsd_dg")->tags(), (std::vector<std::string>{"CODCLIENT"}));
}

TEST_F(MariaDbBalanceSources, TheDetailOfAllClientsShowsRecentOrOpenRows) {
  DetailWindow w;
  source_.frm = &w;
  ASSERT_TRUE(source_.clsg_dd(env_, 0));
  EXPECT_TRUE(source_.toti);
  // The paid 2013 invoice is filtered out; the rest, one row per collection.
  EXPECT_EQ(rows("clsg_dd", "nrdo"),
            (V{"5000002.00", "5000002.00", "5000001.00", "5000009.00", "5000003.00"}));
  EXPECT_EQ(rows("clsg_dd", "inca"), (V{"20.00", "10.00", "119.00", "0.00", "238.00"}));
  // Both rows of 5000002 carry the invoice's total of 20: the collection of 10 dated 2099 is
  // listed but not summed.
  EXPECT_EQ(rows("clsg_dd", "t_inca"), (V{"20.00", "20.00", "119.00", "0.00", "238.00"}));
  EXPECT_EQ(rows("clsg_dd", "sold"), (V{"39.50", "39.50", "0.00", "35.70", "0.00"}));
  // F9 has no row in vexa_firme, so its invoice is kept with client code 0.
  EXPECT_EQ(rows("clsg_dd", "codi"), (V{"10.00", "10.00", "10.00", "0.00", "12.00"}));
  EXPECT_EQ(rows("clsg_dd", "fldo"), (V{"Chita", "Chita", "Ordin", "", "OP"}));
  // The window still holds the code of the first row, F1, after rows() has walked on to F2.
  EXPECT_EQ(w.outside_client, "F1");
}

}  // namespace
}  // namespace data
