/*
 * Tests the choice of target table on its own and the inserts against a MariaDB scratch database.
 * The fixture builds the catalogue, creates the tran table and offers vars_ as the memory
 * variables. The database tests fill vars_, call ifm1 or ifmu, and then compare either the rows
 * the server stored or the messages shown.
 */
#include "data/sql/server_rows/ifm_server.h"

#include <gtest/gtest.h>

#include "data/sql/data_model/server_ddl.h"
#include "data/sql/data_model/table_groups.h"
#include "data/sql/data_model/test_profiles.h"
#include "lib/messages/scripted_messages.h"
#include "runtime/expr/test_resolver.h"
#include "testing/mariadb.h"

namespace sql {
namespace {

using rt::Value;

TEST(IfmServer, TheLineTableFollowsTheKindsMode) {
  struct Row {
    const char* f;
    // An empty context means no mode, so tran stays tran. The TRAN row shows that case is ignored,
    // and the cli row that a mode flag leaves other tables alone.
    IfmContext context;
    const char* target;
  } rows[] = {
      {"tran", {}, "tran"},
      {"tran", {.ectran = true}, "ctran"},
      {"tran", {.eftran = true}, "ftran"},
      {"TRAN", {.etranrx = true}, "tran_rx"},
      {"fmdc", {}, "fismat"},
      {"cli", {.ectran = true}, "cli"},
  };
  for (const Row& r : rows) EXPECT_EQ(ifm_target(r.f, r.context), r.target) << r.f;
}

class MariaDbIfm : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running. Just tran is created, so a test that
  // writes to another table must create that one itself.
  void SetUp() override {
    Profile p;
    p.server = true;
    auto v = Vztru::create({.profile = p, .macros = test::macros_for(p)});
    ASSERT_TRUE(v) << v.error().message;
    vztru_.emplace(std::move(v).value());
    auto ddl = create_table_sql(*find_any_table("tran"), p, test::macros_for(p));
    ASSERT_TRUE(ddl);
    link_.exec(*ddl);
    session_.set_outer(&vars_);
  }

  // Members are built in declaration order: db_ must come before link_ and sqs_, which take its
  // connection string, and session_ and messages_ before env_, which is built from them.
  tst::ScratchDatabase db_;
  tst::OdbcLink link_{db_.connection_string()};
  Handles handles_;
  lib::ScriptedMessages messages_;
  rt::test::MapResolver vars_;
  rt::Session session_;
  SQS sqs_{handles_, messages_, {db_.connection_string(), db_.name()}, true};
  CommandEnv env_{session_, messages_};
  std::optional<Vztru> vztru_;
};

TEST_F(MariaDbIfm, LinesGetTheirNumbersFromTheServerAndValuesTravelBound) {
  // The test server is strict: every column without a default needs a value.
  for (const lib::DB_FIELD& f : vztru_->get("TRAN")->fields.fields()) {
    const std::string name = rt::ascii_lower(f.name);
    // With no variable for tl, ifm1 has to ask the page object for it.
    if (name == "tl") continue;
    vars_.vars[name] = f.ftype == 'C'   ? Value::character("")
                       : f.ftype == 'L' ? Value::logical(false)
                                        : Value::numeric(rt::Decimal(0));
  }
  vars_.vars["fetr"] = Value::character("in");
  vars_.vars["fldo"] = Value::character("01");
  vars_.vars["nrdo"] = Value::numeric(rt::Decimal(5));
  vars_.vars["artnr"] = Value::numeric(rt::Decimal(12));
  // A text that would end the statement if it were pasted in.
  vars_.vars["lot"] = Value::character("a');drop");
  // An offered number has no effect, since ifm1 skips auto-increment columns: the rows below get
  // 1, 2 and 3, not 99.
  vars_.vars["no"] = Value::numeric(rt::Decimal(99));
  // The page object gives what no variable gives.
  IfmContext context;
  context.page_property = [](std::string_view table,
                             std::string_view column) -> std::optional<Value> {
    if (table == "tran" && column == "tl") return Value::character("M");
    return std::nullopt;
  };
  // The null views argument skips the requery. A failed insert would give 0 as well, so the select
  // below is what proves the rows went in.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ifmu(env_, sqs_, *vztru_, nullptr, "tran", false, 0, context), 0);
  EXPECT_EQ(link_.rows("select no, lot, tl, cant from tran order by no"),
            (std::vector<std::vector<std::string>>{{"1", "a');drop", "M", "0.000"},
                                                   {"2", "a');drop", "M", "0.000"},
                                                   {"3", "a');drop", "M", "0.000"}}));
  // With fetraut set, the 7 passed in comes back, whatever number the server gave the row.
  EXPECT_EQ(ifmu(env_, sqs_, *vztru_, nullptr, "tran", true, 7, context), 7);
  EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(MariaDbIfm, ADateBoxLeftEmptyGivesTheEmptyDate) {
  Profile p;
  p.server = true;
  auto ddl = create_table_sql(*find_any_table("ftran"), p, test::macros_for(p));
  ASSERT_TRUE(ddl);
  link_.exec(*ddl);
  for (const char* n : {"fetr", "fldo", "descr"}) vars_.vars[n] = Value::character("");
  vars_.vars["fetr"] = Value::character("fc");
  vars_.vars["fldo"] = Value::character("CD");
  for (const char* n : {"nrdo", "artnr", "cant", "pret", "redu"})
    vars_.vars[n] = Value::numeric(rt::Decimal(1));
  vars_.vars["dflag"] = Value::logical(false);
  // The supplier-order line page's delivery dates, not typed: blank texts.
  IfmContext context;
  // This flag turns the name tran into ftran, the table created above.
  context.eftran = true;
  context.page_property = [](std::string_view, std::string_view column) -> std::optional<Value> {
    // Eight blanks and a text of no length both count as an empty date box.
    if (column == "tlivr") return Value::character("        ");
    if (column == "tlivr1") return Value::character("");
    return std::nullopt;
  };
  EXPECT_EQ(ifm1(env_, sqs_, *vztru_, "tran", context), 1) << messages_.texts("msgbox").size();
  EXPECT_EQ(link_.rows("select cast(tlivr as char), cast(tlivr1 as char) from ftran"),
            (std::vector<std::vector<std::string>>{{"0000-00-00", "0000-00-00"}}));
}

TEST_F(MariaDbIfm, AFailedInsertIsShownAndGivesZero) {
  // Both calls stop before a connection is needed, one for want of values and the other for want
  // of a catalogue entry, and each shows one message.
  EXPECT_EQ(ifm1(env_, sqs_, *vztru_, "tran"), 0) << "no variable at all";
  vars_.vars["fetr"] = Value::character("in");
  EXPECT_EQ(ifm1(env_, sqs_, *vztru_, "nosuchtable"), 0);
  EXPECT_EQ(messages_.shown().size(), 2u);
}

}  // namespace
}  // namespace sql
