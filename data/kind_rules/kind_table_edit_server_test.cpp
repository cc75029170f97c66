/*
 * Runs the two writers of the kinds table against a MariaDB scratch database, with fetr_ as a view
 * of the server and fetr as a local table. The fixture builds the server table and its view from
 * the data model and fills in two rows through a direct link. The tests then read the result back
 * over that same link, so they see what the server holds and not what the view has buffered.
 */
#include <gtest/gtest.h>

#include <map>

#include "data/kind_rules/kind_table_edit.h"
#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/table_fields.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/data_model/test_profiles.h"
#include "data/table_opening/view_openers.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "runtime/value/ascii.h"
#include "testing/mariadb.h"
#include "testing/temp_dir.h"

namespace data {
namespace {

using rt::Value;

sql::Profile server_profile() {
  sql::Profile p;
  p.server = true;
  return p;
}

std::vector<rt::cdx::TagSpec> model_tags(std::string_view table) {
  return sql::test::model_tags(table, server_profile());
}

// The shared kinds table as a view of the firm's server; the firm copy a local table.
class MariaDbKindTableEdit : public tst::TempDirTest {
 protected:
  // The order matters: the server table must exist before rows go in, and table_ must be filled
  // before insert, which walks its fields.
  void SetUp() override {
    session_.set_outer(&vars_);
    const sql::TableDef* def = sql::find_any_table("fetr_");
    ASSERT_NE(def, nullptr);
    auto ddl = sql::create_table_sql(*def, server_profile(), macros_);
    ASSERT_TRUE(ddl) << ddl.error().message;
    link_.exec(*ddl);
    auto vt = sql::view_table(*def, server_profile(), macros_);
    ASSERT_TRUE(vt) << vt.error().message;
    auto made = views_.create_view(*vt);
    ASSERT_TRUE(made) << made.error().message;
    table_ = std::move(vt).value();
    // The first row is unlocked and the second has vlbloc set; both start with vldat 1, so a
    // firm-wide change to 0 must separate them.
    insert({{"cdetr", "'va'"}, {"cdotr", "'FA'"}, {"tipd", "'A'"}, {"vldat", "1"}});
    insert(
        {{"cdetr", "'va'"}, {"cdotr", "'AV'"}, {"tipd", "'A'"}, {"vldat", "1"}, {"vlbloc", "1"}});
    folders_.set(FolderRole::dpath, dir().string() + "/");
    openers_.set_views(&view_openers_);

    auto firm = session_.create_table(
        file("fetr.dbf"),
        {{"cdetr", 'C', 3}, {"cdotr", 'C', 2}, {"tipd", 'C', 1}, {"tampon", 'L', 1}});
    ASSERT_TRUE(firm);
    ASSERT_TRUE(session_.insert_into("fetr", {{"cdetr", Value::character("va")},
                                              {"cdotr", Value::character("FA")},
                                              {"tipd", Value::character("A")},
                                              {"tampon", Value::logical(true)}}));
  }

  // Values are ready SQL literals, so the caller quotes text itself, as in "'va'". Keys must be
  // lower case, because field names are lowered before the lookup.
  void insert(const std::map<std::string, std::string>& values) {
    std::string cols, vals;
    for (const lib::DB_FIELD& f : table_.fields) {
      if (f.autoinc) continue;
      auto it = values.find(rt::ascii_lower(f.name));
      // Columns the caller leaves out get a filler by type: empty text, a fixed date, or 0.
      std::string v = it != values.end()                   ? it->second
                      : (f.ftype == 'C' || f.ftype == 'M') ? "''"
                      : f.ftype == 'D'                     ? "'2026-01-01'"
                                                           : "0";
      cols += (cols.empty() ? "" : ",") + std::string("`") + f.name + "`";
      vals += (vals.empty() ? "" : ",") + v;
    }
    link_.exec("INSERT INTO `fetr_` (" + cols + ") VALUES (" + vals + ")");
  }

  // Gives one character per row for a 0/1 column. Descending cdotr puts FA before AV, so "10"
  // means FA is 1 and AV is 0.
  std::string column(const char* field) {
    std::string out;
    for (const auto& row :
         link_.rows(std::string("select ") + field + " from fetr_ order by cdotr desc"))
      out += row[0];
    return out;
  }

  // Members are built in the order they are declared: the database comes first because the link
  // and sqs_ take its connection string.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  sql::MacroLookup macros_ = sql::test::macros_for(server_profile());
  sql::ViewTable table_;
  sql::Handles handles_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  sql::SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}, true};
  sql::FirmViews views_{session_, sqs_, file("vz.dbc")};
  ViewOpeners view_openers_{session_, views_,
                            ViewCatalogue{[](std::string_view t) -> std::optional<bool> {
                                            const sql::TableDef* def = sql::find_any_table(t);
                                            // A table outside the model is answered with nullopt,
                                            // which keeps it apart from a known table whose small
                                            // flag is false.
                                            if (!def) return std::nullopt;
                                            return def->small;
                                          },
                                          model_tags}};
  FolderRoles folders_;
  TableOpeners openers_{session_, folders_, messages_};
  sql::SqcmdEnv env_{session_, messages_, &sqs_};
  // The non-null env_ makes server_update send its statement in these tests.
  KindTableEdit edit_{session_, messages_, openers_, "fetr", false, &env_};
};

TEST_F(MariaDbKindTableEdit, AnEditIsCommittedOnTheServer) {
  // ftfldv reads the key and the value from the firm copy's current row, so the row is chosen
  // first.
  ASSERT_TRUE(session_.area("fetr")->go(1));
  auto st = ftfldv(edit_, "tampon");
  ASSERT_TRUE(st) << st.error().message;
  EXPECT_EQ(column("tampon"), "10");
}

TEST_F(MariaDbKindTableEdit, TheFirmWideSwitchIsCommittedOnTheServer) {
  auto st = wrvldat(edit_, false);
  ASSERT_TRUE(st) << st.error().message;
  // FA drops to 0; the locked AV keeps its 1.
  EXPECT_EQ(column("vldat"), "01");
}

}  // namespace
}  // namespace data
