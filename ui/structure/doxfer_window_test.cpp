/*
 * Runs a real transfer of one table between a local file and a test server database and checks the
 * rows, colours and log the window shows. The fixture builds both ends from the same table
 * definition; one test lets the transfer succeed, the other removes the server table first.
 */
#include "ui/structure/doxfer_window.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/sql/data_model/local_table.h"
#include "data/sql/routines/test_server_firm.h"
#include "lib/messages/scripted_messages.h"
#include "testing/temp_dir.h"
#include "ui/base/forms/test_app.h"

namespace ui {
namespace {

// The catalogue is given the address of this list, so it is static and outlives every fixture.
const std::vector<sql::TableDef>& one_table() {
  static const std::vector<sql::TableDef> defs = {sql::test::table("fismat")};
  return defs;
}

class DoxferWindowTest : public tst::TempDirTest {
 protected:
  void SetUp() override {
    test::app();
    auto c = rt::odbc::Connection::open(firm_.db().connection_string());
    ASSERT_TRUE(c) << c.error().message;
    connection_ = std::move(*c);
    auto v = sql::Vztru::create({.profile = sql::test::server_profile(),
                                 .macros = sql::test::macros_for(sql::test::server_profile()),
                                 .definitions = &one_table()});
    ASSERT_TRUE(v) << v.error().message;
    vztru_.emplace(std::move(v).value());
    // The catalogue above uses the server profile, while the local file is created with a default
    // one, in the folder the transfer gets as its data folder.
    const sql::Profile local;
    ASSERT_TRUE(sql::create_local_table(session_, one_table()[0], local,
                                        sql::test::macros_for(local), dpath()));
  }
  std::string dpath() const { return dir().string() + "/"; }
  FormEnv env() {
    FormEnv e;
    e.messages = &messages_;
    return e;
  }

  // Declared before connection_, so it is destroyed after it: the connection closes while the
  // database still exists.
  sql::test::ServerFirm firm_;
  std::unique_ptr<rt::odbc::Connection> connection_;
  std::optional<sql::Vztru> vztru_;
  rt::Session session_;
  lib::ScriptedMessages messages_;
};

TEST_F(DoxferWindowTest, TheRowsFollowTheTransferAndTheLogOpensFromTheFile) {
  DoxferWindow w(env(), {.session = session_,
                         .connection = *connection_,
                         .catalogue = *vztru_,
                         .dpath = dpath(),
                         .ppath = dpath()});
  ASSERT_TRUE(test::show_active(w));
  // One table and the total row, both there before start().
  EXPECT_EQ(w.files()->rowCount(), 2);
  EXPECT_EQ(w.files()->item(1, 2)->text().toStdString(), "~ Total:");
  const sql::DoxferResult& r = w.start();
  ASSERT_TRUE(r.status);
  EXPECT_EQ(w.files()->item(0, 2)->text().toStdString(), "fismat");
  // Nine characters, so above 6, which gives the darkest grey checked next.
  EXPECT_EQ(w.files()->item(0, 4)->text().toStdString(), "pcP-sS-ok");
  EXPECT_EQ(w.files()->item(0, 4)->foreground().color(), QColor(44, 44, 44));
  EXPECT_NE(w.run_log()->toPlainText().toStdString().find("-fismat: 0"), std::string::npos);
  EXPECT_EQ(messages_.texts("ww").back(), "Done...");
  w.open_log();
  ASSERT_NE(w.log_window(), nullptr);
  // Read in binary, so that the comparison with log() covers the line ends as well.
  std::ifstream in(dpath() + "acstruxlog.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), w.log());
  w.open_log();  // a second double click closes it
  QTest::mouseClick(w.ok_button(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(DoxferWindowTest, AFailedTableTurnsItsRowRed) {
  // Dropped on the server only; the local file and the catalogue entry stay, so the transfer still
  // tries the table and its log begins with "ERROR".
  firm_.exec("drop table fismat");
  DoxferWindow w(env(), {.session = session_,
                         .connection = *connection_,
                         .catalogue = *vztru_,
                         .dpath = dpath(),
                         .ppath = dpath()});
  ASSERT_TRUE(test::show_active(w));
  w.start();
  EXPECT_EQ(w.files()->item(0, 4)->foreground().color(), QColor(222, 0, 0));
}

}  // namespace
}  // namespace ui
