// The scanned bar code of a picked article on the SQL back end: the codbars row and the
// article's main code go in one bound command list; a list stopped by the server stores
// neither and the line stays unmatched.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "data/sql/connection/handles.h"
#include "data/sql/connection/sqs.h"
#include "data/sql/routines/test_server_firm.h"
#include "flows/autoissue/of2_scan_cell.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"

namespace flows {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Both tests write and read a codbars table on the server, so the firm is made from a profile with
// codbarsdb switched on.
sql::Profile with_codbars() {
  sql::Profile p = sql::test::server_profile();
  p.codbarsdb = true;
  return p;
}

class MariaDbOf2ScanCell : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(firm.installed().ok()) << firm.installed().log;
    // With an empty sql_mode MariaDB fills columns an insert leaves out with implicit defaults
    // instead of refusing the row; the insert below names only six.
    firm.exec("set sql_mode = ''");
    // The article starts with main code 777, so the question must say MULTIPLU and a refused run
    // can show that 777 survived.
    firm.exec(
        "insert into fismat (artnr, dema, cath, prva, tva, codbar) values "
        "(20, 'APA', 'A1', 2.5, 9, '777')");
    auto t = session.create_table(
        temp.path().string() + "/traut.dbf",
        {{"no", 'N', 4, 0}, {"denumire", 'C', 100, 0}, {"artnr", 'N', 8, 0}, {"new", 'L', 1, 0}},
        "traut");
    ASSERT_TRUE(t);
    ASSERT_TRUE(session.insert_into("traut", {{"no", rt::Value::numeric(1)},
                                              {"denumire", rt::Value::character("<5941234> x")},
                                              {"new", rt::Value::logical(true)}}));
  }
  Of2ScanArticle apa() const {
    return {rt::Decimal(20), *rt::Decimal::parse("2.5"), rt::Decimal(9), "APA", "A1", "777"};
  }
  // Setting `server` is what sends the store to the SQL back end. The answer is queued before the
  // pick because the question is asked inside it; 2 accepts, and both callbacks stay empty.
  bool pick() {
    Of2ScanCellServices s{session, messages};
    s.server = &env;
    Of2ScanCell cell(s);
    messages.answer(2);
    return cell.pick(1, [this] { return std::optional<Of2ScanArticle>(apa()); });
  }
  // go(1) goes by record number, which is enough because traut has one row; an artnr never filled
  // reads as "0".
  std::string artnr_of_line() {
    rt::WorkArea& w = *session.area("traut");
    EXPECT_TRUE(w.go(1));
    return w.value("artnr")->number().to_string();
  }

  // Declaration order matters: firm is built from profile, sqs from handles, messages and firm,
  // and env from session, messages and sqs.
  sql::Profile profile = with_codbars();
  sql::test::ServerFirm firm{profile};
  tst::TempDir temp;
  sql::Handles handles;
  lib::ScriptedMessages messages;
  rt::Session session;
  sql::SQS sqs{handles, messages, {firm.db().connection_string(), firm.db().name()}, true};
  sql::SqcmdEnv env{session, messages, &sqs};
};

TEST_F(MariaDbOf2ScanCell, TheCodeGoesIntoCodbarsAndBecomesTheArticlesMainCode) {
  EXPECT_TRUE(pick());
  EXPECT_EQ(
      messages.texts("nuda"),
      (std::vector<std::string>{"Adaugati codul de bare MULTIPLU <5941234> x pt. [APA A1] ?"}));
  // One row only: the replaced main code 777 is not copied into codbars.
  EXPECT_EQ(firm.rows("select artnr, codbar from codbars"), (Rows{{"20", "5941234"}}));
  EXPECT_EQ(firm.one("select codbar from fismat where artnr = 20"), "5941234");
  const auto ww = messages.texts("ww");
  ASSERT_FALSE(ww.empty());
  EXPECT_TRUE(ww.back().starts_with("1 pozitii actualizate in ")) << ww.back();
  EXPECT_EQ(artnr_of_line(), "20");
}

TEST_F(MariaDbOf2ScanCell, ACodeTheServerRefusesStoresNothing) {
  // The article holds the code already: the insert breaks the key and the list stops.
  firm.exec("insert into codbars (artnr, codbar) values (20, '5941234')");
  EXPECT_FALSE(pick());
  EXPECT_EQ(firm.rows("select artnr, codbar from codbars"), (Rows{{"20", "5941234"}}));
  // The insert comes first in the list, so its failure keeps the update of fismat from running.
  EXPECT_EQ(firm.one("select codbar from fismat where artnr = 20"), "777");
  const auto ww = messages.texts("ww");
  ASSERT_FALSE(ww.empty());
  EXPECT_EQ(ww.back(), "nu s-a actualizat.. Apasati o tasta...");
  EXPECT_EQ(artnr_of_line(), "0") << "the line stays unmatched";
}

}  // namespace
}  // namespace flows
