// The table sets on the SQL back end: the data tables open as the firm's remote views on the
// test server, the firm-folder and root tables stay local.
#include <gtest/gtest.h>

#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/sql/views/firm_views.h"
#include "data/table_opening/table_sets.h"
#include "data/table_opening/table_sets_fixture.h"
#include "data/table_opening/view_openers.h"
#include "lib/messages/scripted_messages.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

// Builds a firm on both sides, local DBF folders and a scratch MariaDB database with one remote
// view per data table, and runs the table sets against it. One profile drives the local tables,
// the server DDL, the views and the switches, so key macros and field lists agree between them.
// The first test compares the open areas of each kind with a golden file; the second follows the
// line flags and the line cursor through two changes of kind.
sql::Profile server_profile() {
  sql::Profile p;
  p.server = true;
  return p;
}

// Binds the server profile, because the view catalogue calls its tag source with a table name
// alone.
std::vector<rt::cdx::TagSpec> model_tags(std::string_view table) {
  return sql::test::model_tags(table, server_profile());
}

// Members are built in declaration order and destroyed in reverse: the database precedes its
// connections, and the session precedes the views and openers that refer to it.
class MariaDbTableSets : public tst::TempDirTest {
 protected:
  void SetUp() override {
    // The trailing slash is required, since make_local_firm appends folder names directly to the
    // root.
    root_ = dir().string() + "/";
    make_local_firm(root_, server_profile());
    const sql::MacroLookup macros = sql::test::macros_for(server_profile());
    for (const sql::TableDef* t : sql::test::all_tables()) {
      // What is skipped here exists as a local table at most; the tables that pass exist both in
      // the local date folder and on the server.
      if (t->local_only || t->folder != 'd' || !sql::present(*t, server_profile())) continue;
      auto ddl = sql::create_table_sql(*t, server_profile(), macros);
      ASSERT_TRUE(ddl) << t->name << ": " << ddl.error().message;
      // The table must exist on the server before a view selects from it.
      link_.exec(*ddl);
      auto vt = sql::view_table(*t, server_profile(), macros);
      ASSERT_TRUE(vt) << t->name << ": " << vt.error().message;
      auto made = views_.create_view(*vt);
      ASSERT_TRUE(made) << t->name << ": " << made.error().message;
    }
    folders_.set(FolderRole::dpath, root_ + "date");
    folders_.set(FolderRole::ppath, root_ + "firma");
    folders_.set(FolderRole::vzroot, root_);
    openers_.set_views(&view_openers_);
    // Names that the session itself does not resolve, such as view parameters, are looked up in
    // these variables.
    session_.set_outer(&vars_);
    vars_.vars["fetr"] = rt::Value::character("va");
    vars_.vars["fldo"] = rt::Value::character("FA");
    vars_.vars["nrdo"] = rt::Value::numeric(rt::Decimal(1));
    // The key variables the views of the current key read.
    for (const char* n : {"codi", "artnr", "lp", "prun"}) vars_.vars[n] = rt::Value::numeric(0);
    vars_.vars["tl"] = rt::Value::character("  ");
    vars_.vars["lot"] = rt::Value::character("");
    vars_.vars["data"] = rt::Value::date(rt::Date());
    vars_.vars["dcualldata"] = rt::Value::logical(false);
    vars_.vars["ccod"] = rt::Value::numeric(7);
    vars_.vars["fucod"] = rt::Value::numeric(9);
    sw_ = switches_for(server_profile());
  }

  std::string root_;
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  sql::SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}, true};
  sql::FirmViews views_{session_, sqs_, file("vz.dbc")};
  // The catalogue answers nullopt for a table the data model does not know, which keeps "unknown"
  // apart from "not small".
  ViewOpeners view_openers_{session_, views_,
                            ViewCatalogue{[](std::string_view t) -> std::optional<bool> {
                                            const sql::TableDef* def = sql::find_any_table(t);
                                            if (!def) return std::nullopt;
                                            return def->small;
                                          },
                                          model_tags}};
  FolderRoles folders_;
  TableOpeners openers_{session_, folders_, messages_};
  TableSetSwitches sw_;
};

// With TARVEL_WRITE_GOLDEN=1 this rewrites the golden file and compares nothing.
TEST_F(MariaDbTableSets, TheOpenedSetOfEveryKindMatchesTheGoldenTable) {
  expect_golden(kind_set_table(session_, openers_, messages_, sw_), "table_sets_server.golden");
}

TEST_F(MariaDbTableSets, TheTransactionFormGetsTheLineCursorOfTheKindsView) {
  TableSets t(session_, openers_, messages_, sw_);
  std::vector<std::string> opened;
  LineAdapterHost host;
  host.transaction_form = true;
  host.reind = true;
  // The outer blanks exercise the trimming and the inner one the underscore: " Comenzi clienti "
  // becomes Comenzi_clienti.
  host.detr = [](std::string_view ft) { return ft == "cc" ? " Comenzi clienti " : "Vanzari"; };
  host.open = [&](const std::string& vname, bool reind) {
    opened.push_back(vname + (reind ? "/reind" : ""));
    return rt::Status::ok();
  };
  t.set_line_adapter(host);
  ASSERT_TRUE(t.etr());
  // An open trann must be gone after the change of kind, whatever it holds.
  ASSERT_TRUE(session_.create_cursor("trann", "a N(1)"));
  ASSERT_TRUE(t.chetr("", "cc"));
  EXPECT_FALSE(session_.used("trann"));
  EXPECT_TRUE(t.ectran_flag());
  EXPECT_EQ(t.line_table(), "ctran");
  // Leaving cc drops the ctran flag, and va sets no other.
  ASSERT_TRUE(t.chetr("cc", "va"));
  EXPECT_FALSE(t.ectran_flag());
  // Exactly one call per chetr, in order; etr makes none, and the suffix shows that reind is
  // passed through.
  EXPECT_EQ(opened, (std::vector<std::string>{"Comenzi_clienti/reind", "Vanzari/reind"}));
  // The lines under tran are not reopened on the server.
  EXPECT_EQ(session_.area("tran")->source().type, 2);
}

}  // namespace
}  // namespace data
