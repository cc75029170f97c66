/*
 * Runs chkdbc2 against a MariaDB test database and a container in a temporary folder, then opens
 * the stored views through FirmViews to see which rows they give. SetUp fills the tables that the
 * expected rows are worked out from, and the helper `open` sets the order key, opens one view and
 * returns its rows as text. The remaining tests read the container back after a second run and
 * after a run in which one query fails.
 */
#include "data/sql/views/order_views.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/sql/routines/test_server_firm.h"
#include "data/sql/views/firm_views.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/dbc/container.h"
#include "runtime/expr/test_resolver.h"
#include "testing/temp_dir.h"

namespace sql {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Articles 100..400; the order cc/CD/5 has lines of 200 (no 7 and 9) and 100 (no 3), the order
// cc/CD/6 one of 400. Locations: GOOD (1) and BAD (2) own, EXT (3, tl "ex"); BAD fails lpvalid.
class MariaDbOrderViews : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The views find ft01, fd01 and nd01 through the session, so the resolver has to be attached
    // before a view is opened.
    session_.set_outer(&vars_);
    // The fixture names only the columns it needs; the others take their type's blank.
    firm_.exec("set sql_mode = ''");
    firm_.exec(
        "insert into fismat (artnr, dema) values (100, 'a'), (200, 'b'), (300, 'c'), "
        "(400, 'd')");
    for (const char* l : {"('cc', 'CD', 5, 7, 200)", "('cc', 'CD', 5, 3, 100)",
                          "('cc', 'CD', 5, 9, 200)", "('cc', 'CD', 6, 4, 400)"}) {
      firm_.exec(std::string("insert into ctran (fetr, fldo, nrdo, no, artnr) values ") + l);
    }
    firm_.exec(
        "insert into lpk (lopa, lp, tl) values ('GOOD', 1, ''), ('BAD', 2, ''), "
        "('EXT', 3, 'ex')");
    firm_.exec("insert into lopa (lopa, lp) values ('Mag1', 1), ('Mag2', 2), ('Mag3', 3)");
    firm_.exec(
        "insert into stoc (artnr, lp, tl, stoc) values (100, 1, '', 1), (200, 2, '', 1), "
        "(200, 3, 'ex', 1), (400, 3, '', 1)");
    // The function is replaced by one that turns down a single location, so the expected rows
    // depend only on the name BAD.
    firm_.exec("drop function lpvalid");
    firm_.exec("create function lpvalid(l char(25)) returns tinyint return l <> 'BAD'");
    // This document is the one FMA01 finds in tran; the orders above stand in ctran only.
    firm_.line({.fetr = "in", .fldo = "01", .nrdo = 8, .no = 1, .artnr = 300, .lp = 9});
  }
  // The view opened for one order document, its `columns` of every row in the cursor's order.
  Rows open(const char* view, const char* ft, const char* fd, int nd,
            const std::vector<const char*>& columns) {
    // The parameters are read while the view opens, so they must be set first.
    vars_.vars["ft01"] = rt::Value::character(ft);
    vars_.vars["fd01"] = rt::Value::character(fd);
    vars_.vars["nd01"] = rt::Value::numeric(rt::Decimal(nd));
    auto c = views_.open(view, "v", {});
    EXPECT_TRUE(c) << view << ": " << c.error().message;
    Rows out;
    if (!c) return out;
    rt::WorkArea* a = session_.area("v");
    for (uint32_t r = 1; r <= a->reccount(); ++r) {
      EXPECT_TRUE(a->go(static_cast<int32_t>(r)));
      std::vector<std::string> row;
      for (const char* col : columns) {
        auto v = a->value(col);
        // Text loses its trailing blanks so that padded fields compare with short literals; for an
        // all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an empty
        // string. An error becomes text in angle brackets and shows up in the comparison.
        row.push_back(!v ? "<" + v.error().message + ">"
                      : v->is_text()
                          ? std::string(v->text().substr(0, v->text().find_last_not_of(' ') + 1))
                          : v->number().to_string());
      }
      out.push_back(std::move(row));
    }
    return out;
  }
  std::string dbc() const { return file("vz.dbc"); }

  // The order of these members matters: sqs_ is built from firm_, handles_ and messages_, and
  // views_ from session_ and sqs_. Destruction runs the other way, so views_ goes before the
  // objects it refers to.
  test::ServerFirm firm_;
  Handles handles_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  SQS sqs_{handles_, messages_, {firm_.db().connection_string(), firm_.db().name()}, true};
  FirmViews views_{session_, sqs_, dbc()};
};

TEST_F(MariaDbOrderViews, EachViewLimitsItsRowsToTheOrderGiven) {
  std::string log;
  ASSERT_TRUE(chkdbc2(firm_.connection(), dbc(), log)) << log;
  EXPECT_EQ(log, "  CHKDBC2: ->\r\n   FMA, FMA01, STOC01, LOPA01, LPK01\r\n  CHKDBC2: -<\r\n");

  EXPECT_EQ(open("FMA", "cc", "CD", 5, {"artnr", "dema", "no"}),
            (Rows{{"100", "a", "3"}, {"200", "b", "7"}}));
  EXPECT_EQ(open("FMA", "cc", "CD", 6, {"artnr"}), (Rows{{"400"}}));
  EXPECT_EQ(open("FMA01", "in", "01", 8, {"artnr", "no"}), (Rows{{"300", "1"}}));
  // Article 200 has stock in locations 2 and 3; location 2 is BAD and drops out, which leaves
  // location 3 with the article's first line, 7.
  EXPECT_EQ(open("STOC01", "cc", "CD", 5, {"artnr", "lp", "no"}),
            (Rows{{"100", "1", "3"}, {"200", "3", "7"}}));
  // Mag3 is left out because the stock of article 200 at 3 has tl "ex", and the blank-tl stock
  // there belongs to article 400 of the other order. The query has no order by, hence the sort.
  Rows places = open("LOPA01", "cc", "CD", 5, {"lopa"});
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (Rows{{"Mag1"}, {"Mag2"}}));
  // BAD appears here because this view does not apply lpvalid.
  Rows locations = open("LPK01", "cc", "CD", 5, {"lopa"});
  std::sort(locations.begin(), locations.end());
  EXPECT_EQ(locations, (Rows{{"BAD"}, {"EXT"}, {"GOOD"}}));
  EXPECT_TRUE(open("FMA", "cc", "CD", 99, {"artnr"}).empty());
}

TEST_F(MariaDbOrderViews, ASecondRunReplacesTheViewsAndKeepsTheOtherObjects) {
  std::string log;
  ASSERT_TRUE(chkdbc2(firm_.connection(), dbc(), log));
  rt::dbc::ViewEntry other;
  other.name = "altul";
  other.sql = "select 1";
  ASSERT_TRUE(rt::dbc::put_view(dbc(), other));
  rt::dbc::ViewEntry stale;
  // The lower-case name takes the place of the FMA view just made, so the next run has to replace
  // it across a difference in case.
  stale.name = "fma";
  stale.sql = "select 2";
  ASSERT_TRUE(rt::dbc::put_view(dbc(), stale));
  ASSERT_TRUE(chkdbc2(firm_.connection(), dbc(), log));
  auto cat = rt::dbc::read(dbc());
  ASSERT_TRUE(cat) << cat.error().message;
  // Five order views and altul: a seventh would mean that fma and FMA were kept side by side.
  EXPECT_EQ(cat->views.size(), 6u);
  ASSERT_NE(cat->view("FMA"), nullptr);
  EXPECT_EQ(cat->view("FMA")->sql, order_views()[0].sql);
  EXPECT_EQ(cat->view("FMA")->connection, "cn1");
  EXPECT_NE(cat->view("altul"), nullptr);
}

TEST_F(MariaDbOrderViews, AViewThatCannotBeMadeIsLoggedWithItsErrorAndTheOthersAreMade) {
  firm_.exec("drop table lopa");
  std::string log;
  EXPECT_FALSE(chkdbc2(firm_.connection(), dbc(), log));
  EXPECT_NE(log.find("STOC01, LOPA01 -> "), std::string::npos) << log;
  // The separator is written before each view after the first, whether the previous one was made
  // or not, so it follows the error's closing mark.
  EXPECT_NE(log.find(" -<, LPK01\r\n"), std::string::npos) << log;
  auto cat = rt::dbc::read(dbc());
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->views.size(), 4u);
  EXPECT_EQ(cat->view("LOPA01"), nullptr);
}

}  // namespace
}  // namespace sql
